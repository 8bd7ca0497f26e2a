/*
 * Receives an ActionSheet's button press and its finished dismissal; both methods do nothing
 * unless overridden.
 */
#pragma once

namespace pf {

class ActionSheet;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void clickedButtonAtIndex(ActionSheet* sheet, int index) {}
    virtual void didDismissWithButtonIndex(ActionSheet* sheet, int index) {}
};

}  // namespace pf
