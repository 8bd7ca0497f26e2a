/*
 * Turns a reply's entry into a photo and a photo into the picture viewer's entry; the reply gives
 * only the id and addresses, so both byte fields start out empty.
 */
#include "session/GXUserCenterPhotoWallModel.h"

#include "services/WQJSON.h"

#include <QImage>

std::shared_ptr<GXUserCenterPhotoWallModel> GXUserCenterPhotoWallModel::photoFromDic(const QVariant& dic) {
    if (dic.typeId() != QMetaType::QVariantMap) return nullptr;
    const QVariantMap map = dic.toMap();
    auto photo = std::make_shared<GXUserCenterPhotoWallModel>();
    photo->mdlPhotoId = WQStringForKey(map, "photoId");
    photo->mdlPhotoUrl = WQStringForKey(map, "photoUrl");
    photo->mdlLargePhotoUrl = WQStringForKey(map, "largePhotoUrl");
    return photo;
}

QVariantMap GXUserCenterPhotoWallModel::generateDictionary() const {
    QVariantMap entry;
    if (!mdlPhotoUrl.isNull()) entry.insert(QStringLiteral("small"), mdlPhotoUrl);
    // Empty or undecodable bytes give a null QImage, and the key is then left out rather than
    // inserted with a null picture.
    const QImage small = QImage::fromData(mdlPhoto);
    if (!small.isNull()) entry.insert(QStringLiteral("imgsmall"), small);
    if (!mdlLargePhotoUrl.isNull()) entry.insert(QStringLiteral("big"), mdlLargePhotoUrl);
    const QImage big = QImage::fromData(mdlLargePhoto);
    if (!big.isNull()) entry.insert(QStringLiteral("imgbig"), big);
    return entry;
}
