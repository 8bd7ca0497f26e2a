#pragma once

#include "services/PendingCall.h"
#include "services/ServiceFailure.h"
#include "users/GXUserChatFriend.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// The community calls of the messages tab and the private chat, with typed completions. Every
// completion runs once on the main thread and never after its owner is destroyed (the request is
// cancelled with it).
class GXChatService final {
public:
    // The friends' feed news.
    struct LatestFeed {
        bool hasNew = false;
        QVariantMap feed;  // the feed item, when hasNew
    };
    // The points earned by the login.
    struct Score {
        QString pointState;  // the tip's text; empty when there is nothing to show
        QVariant point;
    };
    // A partner's profile.
    struct UserInfo {
        QString codeUser;
        QString codeSex;
        QString iconUser;
        QString nameUser;
        QString userCertifyUrl;
        bool certified = false;
    };
    // One entry of the chat history, oldest first.
    struct HistoryEntry {
        QString type;
        QString content;
        qint64 timeSendMs = 0;
        QString codeSender;
        QString audioTime;
        bool isHello = false;
    };

    template <class T>
    using Done = std::function<void(const T& result, const ServiceFailure& failure)>;

    // A reply with news stores its item (storedLatestFeed) before `done` runs.
    static void latestFriendFeed(const QObject* owner, Done<LatestFeed> done);
    // The item the last news brought, kept across launches until the logout; nullopt when none is
    // stored.
    static std::optional<QVariantMap> storedLatestFeed();
    static void score(const QObject* owner, Done<Score> done);
    static void deleteChatFriend(const QObject* owner, const QString& codeUser, Done<bool> done);
    static void userInfo(const QObject* owner, const QString& codeUser, Done<UserInfo> done);
    static void chatRecords(const QObject* owner, const QString& codeUser, Done<QList<HistoryEntry>> done);

    // The inbox's and a chatter's look-up of a partner: a null owner is for a caller that cancels
    // the returned call itself when it goes; timeoutSeconds unset keeps the request layer's
    // default. A reply without data gives an empty profile.
    static PendingCall partnerProfile(const QObject* owner, const QString& codeUser,
                                      std::optional<double> timeoutSeconds, Done<UserInfo> done);
    // The chat friends changed since updateTime (all of them when it is empty).
    struct ChatFriends {
        std::optional<QString> updateTime;  // the new stamp, when the reply has one
        QList<GXUserChatFriend> entries;    // the entries with a code, in order
    };
    static PendingCall chatFriends(const QObject* owner, const QString& updateTime, double timeoutSeconds,
                                   Done<ChatFriends> done);

    // Parsers (the reply's data).
    static std::optional<UserInfo> userInfoFromData(const QVariant& data);
    static QList<HistoryEntry> historyFromData(const QVariant& data);
    // "timeSend" as milliseconds (text or number); 0 when it is neither.
    static qint64 millis(const QVariant& value);
};
