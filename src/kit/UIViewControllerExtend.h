#pragma once

namespace pf {
class ViewController;
}

// Operations on every view controller.
class UIViewControllerExtend final {
public:
    // A new plain controller; the caller owns it.
    static pf::ViewController* controller();
    // Whether vc is the first controller of its navigation controller's stack.
    static bool isRootOfNavigation(const pf::ViewController* vc);
    // Pops to the controller third from the top when the stack holds at least three, else pops one
    // (animated); nothing outside a navigation controller.
    static void navigateBackToControllerBeforePrevious(pf::ViewController* vc);
};
