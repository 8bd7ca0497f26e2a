#include "kit/GXActivity.h"

#include "kit/GXProgressIndicator.h"
#include "kit/KitMetrics.h"
#include "kit/KitWindows.h"
#include "platform/ViewController.h"  // completes Window.h
#include "platform/Window.h"

#include <QPointer>

namespace {
QPointer<GXProgressIndicator>& sharedIndicator() {
    static QPointer<GXProgressIndicator> indicator;
    return indicator;
}
int g_counter = 0;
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
    const int before = g_counter;
    ++g_counter;
    if (before == 0) sharedActivity()->show(animated);
}

// Hiding never makes the indicator: one that was never shown, or went with its window, has
// nothing to hide (made while the program ends, it would have no window to belong to).
void GXActivity::hide(bool animated) {
    const int before = g_counter;
    if (g_counter >= 1) --g_counter;
    if (before <= 1 && sharedIndicator()) sharedIndicator()->hide(animated);
}

void GXActivity::hideAll(bool animated) {
    if (g_counter == 0) return;
    g_counter = 0;
    if (sharedIndicator()) sharedIndicator()->hide(animated);
}

int GXActivity::counter() { return g_counter; }

void GXActivity::resetForTesting() {
    g_counter = 0;
    auto& indicator = sharedIndicator();
    if (indicator && !indicator->superview()) delete indicator.data();
    indicator = nullptr;
}
