#pragma once

#include "feeditems/GXDynamic.h"

#include <QList>
#include <QUrl>

// Somebody followed a new friend (104, 204).
class GXDynamicFollow : public GXDynamic {
public:
    static std::shared_ptr<GXDynamicFollow> dynamicFollowFromDic(const QVariant& dic);
    // "city school" with the blank between; a missing part prints nothing.
    QString fromText() const;
    const char* className() const override { return "GXDynamicFollow"; }

    GXUser followed;
    QString city;
    QString school;
    QList<GXUser> arrSameFriends;
    QUrl urlMore;

protected:
    void encodeFields(KeyedArchive& coder) const override;
    void decodeFields(const KeyedArchive& coder) override;
};
