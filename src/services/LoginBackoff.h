#pragma once

#include <QtGlobal>

// The wait between automatic login attempts that failed: after the first failure the next attempt
// may go the first pause later (60 s unless given), each further failure doubles the wait up to 10
// minutes, and a success (or a refusal that ends the automatic attempts) starts it afresh. Times
// are the shared clock's (pf::Clock), so tests drive them.
class LoginBackoff final {
public:
    static constexpr qint64 kFirstPauseMs = 60000;
    static constexpr qint64 kLongestPauseMs = 600000;
    // The first pause of a login the student waits for on screen (the launch's): seconds.
    static constexpr qint64 kQuickFirstPauseMs = 2000;

    LoginBackoff() : LoginBackoff(kFirstPauseMs) {}
    explicit LoginBackoff(qint64 firstPauseMs) : _first(firstPauseMs), _next(firstPauseMs) {}

    // No attempt may go now.
    bool isPaused() const;
    qint64 remainingMs() const;
    // An attempt failed: the wait before the next one, which the next failure doubles.
    qint64 failed();
    // The attempts are over (a success): no wait, and the next failure waits the first length again.
    void reset();

private:
    qint64 _first;
    qint64 _until = 0;
    qint64 _next;
    bool _waiting = false;
};
