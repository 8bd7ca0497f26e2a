/*
 * Builds a photo wall item by reading two text fields out of a variant map.
 */
#include "people/GXUserPhotoWallItem.h"

#include "services/WQJSON.h"

std::optional<GXUserPhotoWallItem> GXUserPhotoWallItem::photoItemFromDic(const QVariant& dic) {
    if (dic.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = dic.toMap();
    GXUserPhotoWallItem item;
    item.string = WQStringForKey(map, QStringLiteral("photoUrl"));
    item.largeString = WQStringForKey(map, QStringLiteral("largePhotoUrl"));
    // Null is turned into an empty string, so a caller never has to tell the two apart.
    if (item.string.isNull()) item.string = QStringLiteral("");
    if (item.largeString.isNull()) item.largeString = QStringLiteral("");
    return item;
}
