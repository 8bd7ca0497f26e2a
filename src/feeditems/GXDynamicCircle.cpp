/*
 * Builds, describes and archives feed items about a circle; the circle is read from the same
 * dictionary as the common fields.
 */
#include "feeditems/GXDynamicCircle.h"

#include "feeditems/FeedValues.h"
#include "interfaces/KeyedArchive.h"

std::shared_ptr<GXDynamicCircle> GXDynamicCircle::dynamicCircleFromDic(const QVariant& dic) {
    const GXDynamicPtr common = dynamicFromDic(dic);
    if (!common) return nullptr;
    auto item = std::make_shared<GXDynamicCircle>();
    item->synWithDynamic(*common);
    // An unreadable circle becomes an empty one, so the item is kept.
    item->circle = GXCircle::circleFromDic(dic).value_or(GXCircle{});
    return item;
}

QString GXDynamicCircle::strDesc() const {
    const QString circleWord = QStringLiteral("圈子");
    switch (type) {
        case 101:
        case 201:
            return QStringLiteral("创建了%1").arg(circleWord);
        case 102:
        case 202:
            return QStringLiteral("加入了%1").arg(circleWord);
        case 103:
            // Only the recommendation is worded differently for the two series: 103 speaks to the
            // reader, 203 does not.
            return QStringLiteral("向您推荐了%1").arg(circleWord);
        case 203:
            return QStringLiteral("推荐了%1").arg(circleWord);
        default:
            return QString("");
    }
}

void GXDynamicCircle::encodeFields(KeyedArchive& coder) const {
    coder.encodeObject("circle", FeedValues::archiveOf(circle));
}

void GXDynamicCircle::decodeFields(const KeyedArchive& coder) {
    // As in parsing, a circle that cannot be decoded becomes an empty one.
    circle = FeedValues::decodeNested<GXCircle>(coder, "circle").value_or(GXCircle{});
}
