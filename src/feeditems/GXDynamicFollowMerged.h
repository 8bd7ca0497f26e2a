/*
 * Declares a feed item that adds a list of social users to the common dynamic fields, filled by
 * its static factory or by decoding an archive.
 */
#pragma once

#include "feeditems/GXDynamic.h"
#include "users/GXUserSocial.h"

#include <QList>

// Several follows of one user merged into one item (112).
class GXDynamicFollowMerged : public GXDynamic {
public:
    static std::shared_ptr<GXDynamicFollowMerged> dynamicFollowMergedFromDic(const QVariant& dic);
    const char* className() const override { return "GXDynamicFollowMerged"; }

    QList<GXUserSocial> arrUsers;

protected:
    void encodeFields(KeyedArchive& coder) const override;
    void decodeFields(const KeyedArchive& coder) override;
};
