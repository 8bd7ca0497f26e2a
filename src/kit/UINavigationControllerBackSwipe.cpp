/*
 * Decides whether a back swipe may begin by asking the top screen of the navigation stack, through
 * its class where known and through dynamic properties otherwise.
 */
#include "kit/UINavigationControllerBackSwipe.h"

#include "kit/GXController.h"
#include "kit/YouMengController.h"
#include "platform/NavigationController.h"

namespace {
// Written by setBackSwipeOff and read by gestureShouldBegin, so both must use this one key.
constexpr char kBackSwipeOff[] = "backSwipeOff";
}  // namespace

bool UINavigationControllerBackSwipe::gestureShouldBegin(const pf::NavigationController* nav) {
    const QList<pf::ViewController*> stack = nav->viewControllers();
    // Also keeps last() below from being called on an empty list.
    if (stack.size() <= 1) return false;
    const pf::ViewController* top = stack.last();
    if (const auto* screen = qobject_cast<const YouMengController*>(top); screen && screen->haveTextView())
        return false;
    if (const auto* screen = qobject_cast<const GXController*>(top); screen && screen->isTextFieldEditing())
        return false;
    // Screens with a bar of their own answer the same question as a property.
    if (top->property("isTextFieldEditing").toBool()) return false;
    // A property that was never set reads as false, which leaves the swipe on.
    return !top->property(kBackSwipeOff).toBool();
}

void UINavigationControllerBackSwipe::setBackSwipeOff(pf::ViewController* screen, bool off) {
    if (screen) screen->setProperty(kBackSwipeOff, off);
}

void UINavigationControllerBackSwipe::install(pf::NavigationController* nav) {
    nav->gestureShouldBegin = [](pf::NavigationController* n) { return gestureShouldBegin(n); };
}
