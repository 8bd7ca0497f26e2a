/*
 * One atomic holds the deadline: the first begin() to swap out its 0 fixes it, and the other calls
 * read it without a lock.
 */
#include "platform/EndOfRun.h"

#include <atomic>

namespace pf {

namespace {

// The deadline's time since the clock's epoch; 0 until the end begins.
std::atomic<EndOfRun::Clock::rep> g_deadline{0};

}  // namespace

void EndOfRun::begin() {
    const Clock::time_point at = Clock::now() + std::chrono::milliseconds(kMs);
    Clock::rep none = 0;
    // A late or losing caller returns here, so the property below is written once, from the same
    // moment.
    if (!g_deadline.compare_exchange_strong(none, at.time_since_epoch().count())) return;
    if (QCoreApplication* app = QCoreApplication::instance()) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
        app->setProperty(kDeadlineProperty, qint64(ms));
    }
}

bool EndOfRun::begun() { return g_deadline.load() != 0; }

EndOfRun::Clock::time_point EndOfRun::deadline() {
    begin();
    return Clock::time_point(Clock::duration(g_deadline.load()));
}

int EndOfRun::msLeft() {
    // Checked first because deadline() would itself begin the end.
    if (!begun()) return 0;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline() - Clock::now());
    // Asked 1200 ms after the beginning, this gives 1800; under a millisecond left counts as 0.
    return left.count() > 0 ? int(left.count()) : 0;
}

}  // namespace pf
