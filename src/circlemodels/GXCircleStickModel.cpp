/*
 * Reads a stick post from a reply and compares two of them by content, id, title and essence mark.
 * Missing texts stay null, and the comparison relies on that.
 */
#include "circlemodels/GXCircleStickModel.h"

#include "services/WQJSON.h"
#include "users/GXUser.h"

GXCircleStickModel GXCircleStickModel::stickPostFromDic(const QVariant& dic) {
    // Data that is not a map is read as an empty one.
    const QVariantMap map = dic.typeId() == QMetaType::QVariantMap ? dic.toMap() : QVariantMap();
    GXCircleStickModel stick;
    stick.isEssence = GXUserValues::boolValue(WQValueForKey(map, QStringLiteral("isEssence")));
    stick.content = WQStringForKey(map, QStringLiteral("contentPost"));
    stick.postId = WQStringForKey(map, QStringLiteral("idPost"));
    stick.title = WQStringForKey(map, QStringLiteral("titlePost"));
    return stick;
}

bool GXCircleStickModel::isEqualToStickModel(const GXCircleStickModel& other) const {
    if (this == &other) return true;
    // QString treats null and empty as equal, so null is tested apart: a post lacking a text
    // equals only itself.
    if (content.isNull() || postId.isNull() || title.isNull()) return false;
    if (other.content.isNull() || other.postId.isNull() || other.title.isNull()) return false;
    return content == other.content && postId == other.postId && title == other.title &&
           isEssence == other.isEssence;
}
