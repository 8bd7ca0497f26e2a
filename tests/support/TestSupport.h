#pragma once

#include <QString>

#include <functional>

namespace testing_support {

// The temporary home the test main made for this process (HOME and the XDG folders live in it).
QString temporaryHome();

// Puts the application clock in manual mode for the lifetime of the guard and clears it after.
class ManualClock final {
public:
    explicit ManualClock(qint64 wallTimeMs = 1700000000000LL);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;
    // Advances the clock, letting posted main-thread work run before and after.
    void advance(qint64 ms);
};

// Runs the Qt event loop until done() is true or timeoutMs of real time passed; returns done().
// For waiting on real peers (sockets, threads), never for the application's own delays.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 10000);
// Processes the events that are already queued.
void spin();

}  // namespace testing_support
