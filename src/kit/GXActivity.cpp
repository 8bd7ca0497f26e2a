#include "kit/GXActivity.h"

#include "kit/GXProgressIndicator.h"
#include "kit/KitMetrics.h"
#include "kit/KitWindows.h"
#include "platform/Clock.h"
#include "platform/Dispatcher.h"
#include "platform/ViewController.h"  // completes Window.h
#include "platform/Window.h"
#include "services/PendingCall.h"

#include <QPointer>

namespace {
QPointer<GXProgressIndicator>& sharedIndicator() {
    static QPointer<GXProgressIndicator> indicator;
    return indicator;
}
int g_counter = 0;
// The bound of the shown indicator (0: none running) and when it falls due on the clock.
pf::Clock::TimerId g_bound = 0;
qint64 g_boundAt = 0;

void stopBound() {
    if (g_bound) pf::Clock::shared().cancel(g_bound);
    g_bound = 0;
}

// The indicator comes down no earlier than ms from now.
void extendBound(qint64 ms, bool animated) {
    pf::Clock& clock = pf::Clock::shared();
    const qint64 at = clock.now() + ms;
    if (g_bound && g_boundAt >= at) return;
    stopBound();
    g_boundAt = at;
    g_bound = clock.schedule(ms, [animated] {
        g_bound = 0;
        GXActivity::hideAll(animated);
    });
}

qint64 defaultBoundMs() { return qint64(kit::kActivityMaxShowTime * 1000); }

// Shows once more with a bound of at least boundMs.
void showFor(bool animated, qint64 boundMs) {
    const int before = g_counter;
    ++g_counter;
    if (before == 0) GXActivity::sharedActivity()->show(animated);
    extendBound(boundMs, animated);
}
}  // namespace

GXProgressIndicator* GXActivity::sharedActivity() {
    auto& indicator = sharedIndicator();
    if (!indicator) {
        indicator = new GXProgressIndicator(KitWindows::keyWindow());
        indicator->setMinShowTime(kit::kActivityMinShowTime);
    }
    return indicator;
}

void GXActivity::show(bool animated) {
    if (!pf::Dispatcher::isMainThread()) {
        pf::Dispatcher::main([animated] { show(animated); });
        return;
    }
    showFor(animated, defaultBoundMs());
}

void GXActivity::show(bool animated, const PendingCall& covered) {
    // The request's deadline is read on the main thread, where it runs.
    if (!pf::Dispatcher::isMainThread()) {
        pf::Dispatcher::main([animated, covered] { show(animated, covered); });
        return;
    }
    const qint64 left = covered.msUntilDeadline();
    showFor(animated, left >= 0 ? left : defaultBoundMs());
}

// Hiding never makes the indicator: one that was never shown, or went with its window, has
// nothing to hide (made while the program ends, it would have no window to belong to).
void GXActivity::hide(bool animated) {
    // A hold can end on a worker (with the last copy of a call's callback): the indicator and its
    // bound are the main thread's.
    if (!pf::Dispatcher::isMainThread()) {
        pf::Dispatcher::main([animated] { hide(animated); });
        return;
    }
    const int before = g_counter;
    if (g_counter >= 1) --g_counter;
    if (before <= 1) {
        stopBound();
        if (sharedIndicator()) sharedIndicator()->hide(animated);
    }
}

void GXActivity::hideAll(bool animated) {
    if (!pf::Dispatcher::isMainThread()) {
        pf::Dispatcher::main([animated] { hideAll(animated); });
        return;
    }
    stopBound();
    if (g_counter == 0) return;
    g_counter = 0;
    if (sharedIndicator()) sharedIndicator()->hide(animated);
}

int GXActivity::counter() { return g_counter; }

void GXActivity::resetForTesting() {
    stopBound();
    g_counter = 0;
    auto& indicator = sharedIndicator();
    if (indicator && !indicator->superview()) delete indicator.data();
    indicator = nullptr;
}
