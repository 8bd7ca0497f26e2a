#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

// One picture of a user's photo wall.
class GXUserCenterPhotoWallModel final {
public:
    // The entry of a reply's "photoList" ("photoId", "photoUrl", "largePhotoUrl"); null for a
    // missing or null entry and for anything but a dictionary.
    static std::shared_ptr<GXUserCenterPhotoWallModel> photoFromDic(const QVariant& dic);

    // The photo as one entry of the picture viewer's list: "small", "imgsmall", "big", "imgbig",
    // each present only when its value is (the pictures only when the bytes decode).
    QVariantMap generateDictionary() const;

    // The photo's id on the server; empty for a photo still being added.
    QString mdlPhotoId;
    QString mdlPhotoUrl;
    QString mdlLargePhotoUrl;
    // The small and the large picture's bytes once known.
    QByteArray mdlPhoto;
    QByteArray mdlLargePhoto;
    // The file id of a freshly uploaded picture until the service confirms it.
    QString photoidNew;
};
