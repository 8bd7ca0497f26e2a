#pragma once

#include "feeditems/GXLocation.h"
#include "users/GXUser.h"

#include <QImage>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>

// One comment a user wrote on a post ("1"), an activity ("2") or a subject ("3"), as the comment
// lists of the user centre and the merged comments of another user's page show it.
class GXMyCmt final {
public:
    // None for anything that is not a dictionary.
    static std::shared_ptr<GXMyCmt> myCmtFromDic(const QVariant& dic);
    // The shorter form: owner name, text, voice note and the two picture addresses.
    static std::shared_ptr<GXMyCmt> sampleMyCmtFromDic(const QVariant& dic);

    QString strDatetime() const;

    QString cmtid;
    // The owner of the commented post, activity or subject (code and name only).
    GXUser userCmted;
    QString content;
    // Milliseconds since 1970 as the reply gave it; also the lists' paging key.
    QVariant timestamp;
    // No address: the comment has no picture (no voice note).
    QUrl urlPicMin;
    // The small picture once the cell has read or downloaded it.
    QImage picMin;
    QUrl urlPicBig;
    QUrl urlAudio;
    QVariant audioDuration;
    GXLocation location;
    QString type;
    QString linkid;
};

using GXMyCmtPtr = std::shared_ptr<GXMyCmt>;
