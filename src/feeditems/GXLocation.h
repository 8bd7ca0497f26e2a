#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class KeyedArchive;

// A place attached to a post or comment.
struct GXLocation {
    QString locid;
    QString name;
    double latitude = 0;
    double longitude = 0;

    static std::optional<GXLocation> locationFromDic(const QVariant& dic);
    // Keys "id", "name", "latitude", "longitude".
    void encodeWithCoder(KeyedArchive& coder) const;
    static GXLocation initWithCoder(const KeyedArchive& coder);
};
