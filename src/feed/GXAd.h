#pragma once

#include <QImage>
#include <QString>
#include <QVariant>

#include <optional>

class KeyedArchive;

// The feed's ad banner: its picture and what a tap opens ("9" web page, "1" post, "2" activity,
// "3" circle, with the target in strurl).
struct GXAd {
    QString imgurl;
    QImage image;
    QString desc;
    QString type;
    QString strurl;

    static std::optional<GXAd> adFromDic(const QVariant& dic);
    // Keys "imgurl", "image" (PNG data), "desc", "type", "strurl".
    void encodeWithCoder(KeyedArchive& coder) const;
    static GXAd initWithCoder(const KeyedArchive& coder);
    QByteArray archivedData() const;
    static std::optional<GXAd> fromArchivedData(const QByteArray& data);
};
