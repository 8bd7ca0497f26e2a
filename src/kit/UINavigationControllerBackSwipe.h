#pragma once

namespace pf {
class NavigationController;
}

// The application's begin test for the back swipe of its navigation controllers: the swipe starts
// only with more than one screen on the stack and when the top screen neither holds a multi-line
// text entry (haveTextView) nor is editing a one-line entry (isTextFieldEditing). Screens that do
// not answer a question do not stop the swipe.
class UINavigationControllerBackSwipe final {
public:
    static bool gestureShouldBegin(const pf::NavigationController* nav);
    // Makes gestureShouldBegin the controller's begin test.
    static void install(pf::NavigationController* nav);
};
