#pragma once

namespace pf {

class AlertView;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void clickedButtonAtIndex(AlertView* alert, int index) {}
    virtual void didDismissWithButtonIndex(AlertView* alert, int index) {}
};

}  // namespace pf
