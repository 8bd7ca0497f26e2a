#pragma once

#include "services/CommunityCall.h"
#include "userrows/GXUserInfo.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

// The community requests of another user's page and its profile details, typed. Every call is
// tied to its owner: when the owner goes first the request is cancelled and `done` never runs.
// Each answers an accepted envelope ("state" 1); the refusal's text is the failure's message.
class PeopleDetailService final {
public:
    // An accepted action: the envelope's message and data as they came.
    struct Reply {
        QString message;
        QVariant data;
    };

    // "/getUserInfo4New?" of codeUser; objectId and source go along only when not empty.
    static void userInfo(const QObject* owner, const QString& codeUser, const QString& objectId,
                         const QString& source, CommunityCall::Done<Reply> done);
    // "/getUserFeedList?": the feed page of codeUser older than the time stamp.
    static void userFeeds(const QObject* owner, const QString& codeUser, const QString& timestamp,
                          CommunityCall::Done<Reply> done);

    // The actions on a user; each answers the envelope's message.
    static void follow(const QObject* owner, const QString& codeUser, bool recommend,
                       CommunityCall::Done<Reply> done);
    static void unfollow(const QObject* owner, const QString& codeUser, CommunityCall::Done<Reply> done);
    static void sayHello(const QObject* owner, const QString& codeUser, CommunityCall::Done<Reply> done);
    // Puts codeUser on the blacklist (on) or takes it off.
    static void pullBlack(const QObject* owner, const QString& codeUser, bool on,
                          CommunityCall::Done<Reply> done);

    // The full profile of codeUser ("/getUserDetail"), completed from the keys this reply uses;
    // codeUser empty: the current user's own profile ("/getUserInfo"). None when the data holds
    // no profile.
    static void profile(const QObject* owner, const QString& codeUser,
                        CommunityCall::Done<std::optional<GXUserInfo>> done);
    // The profile of another user's detail reply (see profile()).
    static std::optional<GXUserInfo> profileFromDetail(const QVariant& data, const QString& codeUser);
};
