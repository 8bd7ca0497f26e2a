#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// One entry of another user's photo wall as the user-information reply sends it: the small and
// the large picture's address.
class GXUserPhotoWallItem final {
public:
    // None for anything but a dictionary; "photoUrl" and "largePhotoUrl" (empty when missing).
    static std::optional<GXUserPhotoWallItem> photoItemFromDic(const QVariant& dic);

    QString string;
    QString largeString;
};
