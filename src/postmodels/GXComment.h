#pragma once

#include "users/GXUser.h"
#include "users/GXUserSocial.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <optional>

// One comment of a post, an activity or a subject. Lists hold comments shared: the rows show them
// and their owners empty and refill the lists in place.
class GXComment final {
public:
    // None for anything that is not a dictionary.
    static std::shared_ptr<GXComment> commentFromDic(const QVariant& dic);

    // The id of the post (activity, subject) the comment belongs to; set by whoever parses it.
    QString parentid;
    QString cmtid;
    GXUserSocial replier;
    QString content;
    // Milliseconds since 1970, as the reply carried it.
    QVariant timestamp;
    int floor = 0;
    QUrl urlPosterMin;
    QUrl urlPosterBig;
    QUrl urlAudio;
    QVariant audioDuration;
    // The user this comment answers; none for a comment on the post itself.
    std::optional<GXUser> userReplied;
    QList<GXUser> arrAT;

    // Written by the current user (the stored "username").
    bool isMine() const;
    // The relative time text; null for a time of 0 or less.
    QString strDatetime() const;
};
