#pragma once

#include "services/PendingCall.h"
#include "services/ServiceFailure.h"
#include "users/GXUserChatFriend.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QObject;

// The chat's requests of the community service: a person's public profile and the chat friends
// changed since a time. `done(result, failure)` runs once on the main thread, never after `owner`
// is destroyed (the request is then cancelled); a null owner is for callers that cancel the
// returned call themselves when they go.
class ChatService final {
public:
    template <class T>
    using Done = std::function<void(T result, const ServiceFailure& failure)>;

    struct Profile {
        QString code;            // "codeUser"
        QString gender;          // "codeSex"
        QString iconUrl;         // "iconUser"
        QString name;            // "nameUser"
        bool certified = false;  // "flagUserCertify" is 1
        QString certifyURL;      // "userCertifyUrl"
    };
    // POST of the person's code; timeoutSeconds unset keeps the request layer's default.
    static PendingCall profile(const QObject* owner, const QString& codeUser,
                               std::optional<double> timeoutSeconds, Done<Profile> done);

    struct Friends {
        std::optional<QString> updateTime;  // the new stamp, when the reply has one
        QList<GXUserChatFriend> entries;    // the entries with a code, in order
    };
    // The chat friends changed since updateTime (all of them when it is empty).
    static PendingCall chatFriends(const QObject* owner, const QString& updateTime, double timeoutSeconds,
                                   Done<Friends> done);
};
