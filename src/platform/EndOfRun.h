#pragma once

#include <QCoreApplication>
#include <QVariant>

#include <algorithm>
#include <chrono>

namespace pf {

// The end of the run has one deadline for everything it waits for before the process goes (the
// student's files written, a chat server's answer to the closing of its stream): kMs from the
// moment the end began, so that no step's wait comes on top of another's and a disk or a server
// that does not answer keeps the program kMs at most. The end begins once, at the quit (or at the
// first step of it that asks, for a program without the application's loop).
class EndOfRun final {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kMs = 3000;
    // The application object's property that holds the deadline once the end began (the steady
    // clock's milliseconds): read by a module that links none of our libraries (the chat stream's).
    static constexpr char kDeadlineProperty[] = "campusEndOfRunDeadlineMs";

    // Fixes the deadline kMs from now; later calls change nothing.
    static void begin();
    static bool begun();
    // The deadline (begun now when it was not).
    static Clock::time_point deadline();
    // What is left of it, 0 once it passed or when the end has not begun.
    static int msLeft();

    // For a module: what is left of the deadline as the application object holds it; -1 when the
    // end has not begun (or there is no application object).
    static int msLeftOnTheApplication() {
        const QCoreApplication* app = QCoreApplication::instance();
        const QVariant at = app ? app->property(kDeadlineProperty) : QVariant();
        if (!at.isValid()) return -1;
        const auto now =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
        return int(std::max<qint64>(0, at.toLongLong() - qint64(now)));
    }
};

}  // namespace pf
