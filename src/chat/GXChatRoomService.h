#pragma once

#include "chat/GXChatRoomNotice.h"
#include "services/ServiceFailure.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// The community calls of a circle's chat room and its notice editor, with typed completions. Every
// completion runs once on the main thread and never after its owner is destroyed.
//
// A completion's failure is set only when no reply came (the transport failed, or a status other
// than 2xx); a reply, even one without an envelope, arrives as a Reply.
class GXChatRoomService final {
public:
    struct Reply {
        bool hasEnvelope = false;  // false for an empty body or one without the envelope
        bool accepted = false;     // the envelope's "state" is 1
        QString msg;
        QVariant data;
    };
    using Done = std::function<void(const Reply& reply, const ServiceFailure& failure)>;

    // Mutes (mute true, "flagShutup" "1") or unmutes ("0") a member of the circle.
    static void shutup(const QObject* owner, const QString& circleId, const QString& codeUser, bool mute,
                       Done done);
    // The codes of the circle's muted members, as the record's muted list names them now (its first
    // page). A refusal comes as a failure with the peer's words.
    static void mutedMembers(
        const QObject* owner, const QString& circleId,
        std::function<void(const QStringList& codes, const ServiceFailure& failure)> done);
    // Puts a member on the circle's blacklist ("state" "1").
    static void blacklist(const QObject* owner, const QString& circleId, const QString& codeUser, Done done);
    // Joins the circle ("action" "join").
    static void joinCircle(const QObject* owner, const QString& circleId, Done done);
    // The circle's room notice; the reply's data is the notice object.
    static void loadNotice(const QObject* owner, const QString& circleId, Done done);
    // Saves the notice (times as whole milliseconds).
    static void saveNotice(const QObject* owner, const GXChatRoomNotice& notice, Done done);
};
