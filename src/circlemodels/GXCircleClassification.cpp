/*
 * Reads one circle category from a reply value, giving nothing when the value is not a map.
 */
#include "circlemodels/GXCircleClassification.h"

#include "circlemodels/GXCircleValues.h"
#include "services/WQJSON.h"

std::optional<GXCircleClassification> GXCircleClassification::classficationFromDic(const QVariant& dic) {
    // Needed because toMap turns other types into an empty map, which would pass as a blank
    // category.
    if (dic.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = dic.toMap();
    GXCircleClassification category;
    category.code = WQStringForKey(map, QStringLiteral("codeCat"));
    category.name = WQStringForKey(map, QStringLiteral("nameCat"));
    category.count = GXCircleValues::intValue(WQValueForKey(map, QStringLiteral("countCircle")));
    category.desc = WQStringForKey(map, QStringLiteral("descCat"));
    return category;
}
