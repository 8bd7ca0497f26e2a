/*
 * Reads a place from a reply dictionary and carries it through an archive, with the coordinates
 * kept as doubles on both ways.
 */
#include "feeditems/GXLocation.h"

#include "feeditems/FeedValues.h"
#include "services/WQJSON.h"

std::optional<GXLocation> GXLocation::locationFromDic(const QVariant& dic) {
    // Anything but a map gives no place, while a map without the expected keys still gives one.
    if (dic.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = dic.toMap();
    GXLocation location;
    location.locid = FeedValues::textOf(WQValueForKey(map, QStringLiteral("idLocation")));
    location.name = FeedValues::textOf(WQValueForKey(map, QStringLiteral("nameLocation")));
    location.latitude = FeedValues::doubleValue(WQValueForKey(map, QStringLiteral("latitude")));
    location.longitude = FeedValues::doubleValue(WQValueForKey(map, QStringLiteral("longitude")));
    return location;
}

void GXLocation::encodeWithCoder(KeyedArchive& coder) const {
    // The archive uses shorter keys than the reply, "id" here against "idLocation" there, so an
    // archive cannot be read by locationFromDic. A key changed here must change in initWithCoder
    // too.
    coder.encodeString("id", locid);
    coder.encodeString("name", name);
    coder.encodeDouble("latitude", latitude);
    coder.encodeDouble("longitude", longitude);
}

GXLocation GXLocation::initWithCoder(const KeyedArchive& coder) {
    GXLocation location;
    location.locid = coder.decodeString("id");
    location.name = coder.decodeString("name");
    location.latitude = coder.decodeDouble("latitude");
    location.longitude = coder.decodeDouble("longitude");
    return location;
}
