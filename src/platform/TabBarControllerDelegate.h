#pragma once

namespace pf {

class TabBarController;
class ViewController;

// Hears the user's tab choices (not the ones made in code).
class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(TabBarController* tabs, ViewController* vc) { return true; }
    virtual void didSelectViewController(TabBarController* tabs, ViewController* vc) {}
};

}  // namespace pf
