#pragma once

#include <QString>

#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace peers::demo {

// Who is on the campus now. Every list that tells whether someone is online (随机在线, a person's
// page with its "N小时前在线", a circle's members online) reads it here, so they all agree.
//
// Someone with an account (a demo student, an account made on the spot) is online while their client
// is connected to the chat server, or their session was heard from lately (any request of their
// client: the chat's people, the feed, a list), and was last online when it was last heard or its
// chat connection ended; kept in memory, so after a restart nobody is online until their client
// asks again or connects. The demo's other people have no client: a third of them
// (by their code) are online, the others were a few hours ago.
class PeoplePresence final {
public:
    // How long a person stays online after their client's last request.
    static constexpr qint64 kOnlineForMs = 10 * 60 * 1000;

    // Notes that a person's client asked something now, or did something at a time (milliseconds
    // since the epoch: a chat message the chat server took); the latest counts.
    void noteActive(const QString& code);
    void noteActive(const QString& code, qint64 at);
    // A person's client connected to the chat server (on) or no longer (off) at a time; every
    // connection ended (the chat server started again).
    void noteConnected(const QString& code, bool on, qint64 at);
    void forgetConnections();
    bool isOnline(const QString& code) const;
    // "N分钟前在线" within the hour, else "N小时前在线", for someone offline who was online before;
    // empty for someone online or never heard from.
    QString lastOnlineText(const QString& code) const;
    // Forgets everybody (the peers start again).
    void forget();
    // The clock (milliseconds since the epoch) the times are read from; none: the wall clock.
    void setClock(std::function<qint64()> now);

private:
    qint64 now() const;

    mutable std::mutex _mutex;
    std::unordered_map<QString, qint64> _lastActive;
    std::unordered_set<QString> _connected;
    std::function<qint64()> _clock;
};

// The presence of the running peers.
PeoplePresence& peoplePresence();

}  // namespace peers::demo
