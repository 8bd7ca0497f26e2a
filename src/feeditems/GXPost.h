#pragma once

#include "users/GXUser.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <optional>

class KeyedArchive;

// A post as a feed item shows it.
struct GXPost {
    QString postid;
    QString type;
    QString title;
    QString content;
    // The first picture once loaded (from the file cache when the item was parsed).
    QImage poster;
    std::optional<GXUser> creator;
    // Milliseconds since 1970, as the reply gave it.
    QVariant timestamp;
    int posterNum = 0;
    int commentNum = 0;
    QUrl urlAudio;
    QUrl urlPosterMini;
    QString source;
    QString audioDuration;
    QString videoName;
    QString videourl;
    QString attachName;
    QList<GXUser> arrAT;

    static std::optional<GXPost> postFromDic(const QVariant& dic);
    // "今天HH:mm", "MM-dd HH:mm" or "YYYY-MM-dd HH:mm" of the timestamp.
    QString strDatetime() const;
    // A share text: "#title#" and the content cut to fit 100 units, or a fixed sentence.
    QString stringForSharing() const;

    void encodeWithCoder(KeyedArchive& coder) const;
    static GXPost initWithCoder(const KeyedArchive& coder);
};
