#include "support/TestSupport.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

namespace testing_support {

ManualClock::ManualClock(qint64 wallTimeMs) {
    auto& clock = pf::Clock::shared();
    clock.reset();
    clock.setManual(true);
    clock.setWallTime(wallTimeMs);
}

ManualClock::~ManualClock() {
    auto& clock = pf::Clock::shared();
    clock.reset();
    clock.setManual(false);
}

void ManualClock::advance(qint64 ms) {
    spin();
    pf::Clock::shared().advance(ms);
    spin();
}

void spin() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

}  // namespace testing_support
