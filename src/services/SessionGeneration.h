#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

// One generation of the signed-in user's work: every call a screen, the shell or a service starts
// (community requests, Thrift hub calls, file downloads, the chat's requests) carries the ticket of
// the generation it started in. When the generation ends, its running calls are stopped on the
// wire and any answer that still arrives is dropped before it reaches a callback, so nothing of an
// old user's session can write the session state, the current user, the cookies, the token or a
// tab's cached list after a logout.
//
// A ticket is shared with the workers that carry its calls (the Thrift hub's background queue):
// isEnded() and the end actions are thread-safe. It is ended on the main thread only.
class SessionTicket final {
public:
    explicit SessionTicket(std::uint64_t number) : _number(number) {}
    SessionTicket(const SessionTicket&) = delete;
    SessionTicket& operator=(const SessionTicket&) = delete;

    std::uint64_t number() const { return _number; }
    bool isEnded() const { return _ended.load(std::memory_order_acquire); }

    // Registers what stops one running call when the generation ends. `stop` runs on the main
    // thread while the generation ends, under the ticket's lock: it only posts (it never waits
    // for a worker). Answers 0 and keeps nothing when the generation has ended already.
    std::uint64_t onEnd(std::function<void()> stop);
    // Forgets a registration; once it returns, its function no longer runs.
    void forget(std::uint64_t id);

private:
    friend class SessionGeneration;
    void end();

    const std::uint64_t _number;
    std::atomic<bool> _ended{false};
    std::mutex _mutex;
    std::map<std::uint64_t, std::function<void()>> _stops;
    std::uint64_t _nextId = 1;
};

// The generations of one application context. A login begins a user's generation (the one running
// is adopted while no user holds it, or kept when the same user logs in again); a login as another
// user, or a logout, ends the running generation before anything else happens and starts the next.
class SessionGeneration final {
public:
    SessionGeneration();

    // The ticket new calls carry (main thread, or any thread through current()).
    std::shared_ptr<SessionTicket> ticket() const;
    std::uint64_t number() const;
    // A user is logged in in the running generation.
    bool hasUser() const;
    QString userCode() const;

    // A login as `userCode`. Answers the ticket that ended, or null when the running generation
    // went on.
    std::shared_ptr<SessionTicket> begin(const QString& userCode);
    // A logout: ends the running generation (its stop actions run) and starts one without a user.
    // Answers the ticket that ended.
    std::shared_ptr<SessionTicket> end();

    // The ticket of the installed application context's running generation; null when no context
    // was made (calls then belong to no generation and are never dropped).
    static std::shared_ptr<SessionTicket> currentTicket();

private:
    std::shared_ptr<SessionTicket> startNext(bool hasUser, const QString& userCode);

    mutable std::mutex _mutex;
    std::shared_ptr<SessionTicket> _ticket;
    QString _userCode;
    bool _hasUser = false;
};
