#pragma once

#include "feeditems/GXDynamic.h"
#include "usercomments/GXMyCmt.h"

#include <QList>

// The comments one user wrote and shares, gathered into one feed item of another user's page.
// No feed type makes it; the page builds it from its own reply. Archived with the common fields
// only.
class GXDynamicCmtMerged : public GXDynamic {
public:
    static constexpr int kType = 11111;
    GXDynamicCmtMerged() { type = kType; }

    // The common fields and every element of "attentList" that parses as a comment.
    static std::shared_ptr<GXDynamicCmtMerged> dynamicCmtMergedFromDic(const QVariant& dic);
    const char* className() const override { return "GXDynamicCmtMerged"; }
    // Lets archives name this class (decoding gives the common fields and no comments).
    static void registerArchivedClass();

    QList<GXMyCmtPtr> arrCmts;
};
