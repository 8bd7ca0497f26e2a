/*
 * Turns one photo entry of a reply into a shared model: id and address are read by key, and the
 * whole map is kept in raw.
 */
#include "usercenter/GXUserCenterPhotoWallModel.h"

#include "services/WQJSON.h"

std::shared_ptr<GXUserCenterPhotoWallModel> GXUserCenterPhotoWallModel::photoFromDic(const QVariant& dic) {
    if (dic.typeId() != QMetaType::QVariantMap) return nullptr;
    const QVariantMap map = dic.toMap();
    auto photo = std::make_shared<GXUserCenterPhotoWallModel>();
    photo->photoId = WQStringForKey(map, "codePhoto");
    photo->photoUrl = WQStringForKey(map, "urlPhoto");
    photo->raw = map;
    return photo;
}
