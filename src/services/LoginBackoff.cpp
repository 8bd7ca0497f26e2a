/*
 * Failures set an end time on the shared clock, and both queries compare it with now.
 */
#include "services/LoginBackoff.h"

#include "platform/Clock.h"

#include <algorithm>

bool LoginBackoff::isPaused() const { return _waiting && pf::Clock::shared().now() < _until; }

qint64 LoginBackoff::remainingMs() const { return isPaused() ? _until - pf::Clock::shared().now() : 0; }

qint64 LoginBackoff::failed() {
    const qint64 length = _next;
    _until = pf::Clock::shared().now() + length;
    _waiting = true;
    // From 60000 the pauses run 120000, 240000, 480000, then stay at 600000.
    _next = std::min(length * 2, kLongestPauseMs);
    return length;
}

void LoginBackoff::reset() {
    _waiting = false;
    _until = 0;
    _next = _first;
}
