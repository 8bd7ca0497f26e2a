/*
 * Moves a circle between the dictionary of a feed item, the struct and a keyed archive. A parsed
 * circle has texts and perhaps an address, while an archived one also brings back its picture.
 */
#include "feeditems/GXCircle.h"

#include "feeditems/FeedValues.h"
#include "services/WQJSON.h"

std::optional<GXCircle> GXCircle::circleFromDic(const QVariant& dic) {
    // The type must match exactly, so even a QVariantHash gives none, while an empty map still
    // gives a circle.
    if (dic.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = dic.toMap();
    GXCircle circle;
    circle.circleid = WQStringForKey(map, QStringLiteral("idCircle"));
    circle.name = WQStringForKey(map, QStringLiteral("nameCircle"));
    const QString icon = WQStringForKey(map, QStringLiteral("iconCircle"));
    if (!icon.isEmpty()) circle.urlHead = QUrl(icon);
    return circle;
}

void GXCircle::encodeWithCoder(KeyedArchive& coder) const {
    coder.encodeString("circleid", circleid);
    coder.encodeString("name", name);
    FeedValues::encodeImage(coder, "head", head);
    FeedValues::encodeUrl(coder, "urlhead", urlHead);
}

GXCircle GXCircle::initWithCoder(const KeyedArchive& coder) {
    // Each key here must stay the same as in encodeWithCoder.
    GXCircle circle;
    circle.circleid = coder.decodeString("circleid");
    circle.name = coder.decodeString("name");
    circle.head = FeedValues::decodeImage(coder, "head");
    circle.urlHead = FeedValues::decodeUrl(coder, "urlhead");
    return circle;
}
