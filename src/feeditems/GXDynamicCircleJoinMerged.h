/*
 * Holds the circles of a merged join item beside what the base keeps. A static factory builds the
 * item from a reply value, and the two overrides archive the subclass's own fields.
 */
#pragma once

#include "feeditems/GXCircle.h"
#include "feeditems/GXDynamic.h"

#include <QList>

// Several circle joins of one user merged into one item (113).
class GXDynamicCircleJoinMerged : public GXDynamic {
public:
    static std::shared_ptr<GXDynamicCircleJoinMerged> dynamicCircleJoinMergedFromDic(const QVariant& dic);
    QString strDesc() const;
    const char* className() const override { return "GXDynamicCircleJoinMerged"; }

    QList<GXCircle> arrCircles;

protected:
    void encodeFields(KeyedArchive& coder) const override;
    void decodeFields(const KeyedArchive& coder) override;
};
