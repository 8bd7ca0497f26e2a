#pragma once

namespace pf {
class NavigationController;
class ViewController;
}  // namespace pf

// The application's begin test for the back swipe of its navigation controllers: the swipe starts
// only with more than one screen on the stack and when the top screen neither holds a multi-line
// text entry (haveTextView) nor is editing a one-line entry (isTextFieldEditing), and the screen has
// not switched the swipe off (setBackSwipeOff: sideways drags of its own). Screens that do not
// answer a question do not stop the swipe.
class UINavigationControllerBackSwipe final {
public:
    static bool gestureShouldBegin(const pf::NavigationController* nav);
    // The swipe never starts while `screen` is on top.
    static void setBackSwipeOff(pf::ViewController* screen, bool off);
    // Makes gestureShouldBegin the controller's begin test.
    static void install(pf::NavigationController* nav);
};
