#pragma once

namespace pf {

class AlertView;

class AlertViewDelegate {
public:
    // An alert still up forgets a delegate that goes before it.
    virtual ~AlertViewDelegate();
    virtual void clickedButtonAtIndex(AlertView* alert, int index) {}
    virtual void didDismissWithButtonIndex(AlertView* alert, int index) {}
};

}  // namespace pf
