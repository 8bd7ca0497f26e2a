/*
 * Turns a vote option from a service dictionary or an archive into a bounded value. Both routes
 * pass the share and the count through setPercent() and setCount(), so the limits are kept in one
 * place.
 */
#include "feeditems/GXVoteItem.h"

#include "feeditems/FeedValues.h"
#include "interfaces/KeyedArchive.h"
#include "services/WQJSON.h"

#include <cmath>

GXVoteItem GXVoteItem::voteItemFromDic(const QVariant& dic) {
    GXVoteItem item;
    if (dic.typeId() != QMetaType::QVariantMap) return item;
    const QVariantMap map = dic.toMap();
    item._voteItemid = FeedValues::textOf(WQValueForKey(map, QStringLiteral("idVoteItem")));
    item._desc = FeedValues::textOf(WQValueForKey(map, QStringLiteral("voteItem")));
    // The service counts in hundredths: 45 is held as 0.45, and 120 becomes 1.2, which
    // setPercent() cuts to 1.
    item.setPercent(float(FeedValues::doubleValue(WQValueForKey(map, QStringLiteral("votePercent")))) /
                    100.0f);
    item.setCount(GXUserValues::integerValue(WQValueForKey(map, QStringLiteral("voteNum"))));
    return item;
}

GXVoteItem GXVoteItem::withId(const QString& voteItemid) {
    GXVoteItem item;
    item._voteItemid = voteItemid;
    return item;
}

void GXVoteItem::setPercent(float percent) {
    // NaN needs its own test: its comparisons are false, so it would otherwise reach the other
    // branch and be stored.
    if (std::isnan(percent) || percent < 0) {
        _percent = 0;
    } else {
        _percent = percent >= 1 ? 1 : percent;
    }
}

void GXVoteItem::encodeWithCoder(KeyedArchive& coder) const {
    coder.encodeString("voteitemid", _voteItemid);
    coder.encodeString("desc", _desc);
    coder.encodeDouble("percent", _percent);
    coder.encodeInt32("count", _count);
}

GXVoteItem GXVoteItem::initWithCoder(const KeyedArchive& coder) {
    GXVoteItem item;
    item._voteItemid = coder.decodeString("voteitemid");
    item._desc = coder.decodeString("desc");
    item.setPercent(float(coder.decodeDouble("percent")));
    item.setCount(coder.decodeInt32("count"));
    return item;
}
