#pragma once

namespace pf {

class NavigationController;
class ViewController;

// Hears which controller a navigation controller is about to show and has shown.
class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController* nav, ViewController* vc, bool animated) {}
    virtual void didShowViewController(NavigationController* nav, ViewController* vc, bool animated) {}
};

}  // namespace pf
