#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

// One picture of the current user's photo wall.
class GXUserCenterPhotoWallModel final {
public:
    // The entry of a reply's "photoList"; null for anything but a dictionary.
    static std::shared_ptr<GXUserCenterPhotoWallModel> photoFromDic(const QVariant& dic);

    QString photoId;
    QString photoUrl;
    QVariantMap raw;
};
