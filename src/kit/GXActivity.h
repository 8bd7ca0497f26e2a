#pragma once

class GXProgressIndicator;
class PendingCall;

// The one progress indicator of the application, on the key window, with counted shows: nested
// show/hide pairs keep it up until the outermost hide. Whatever the count, it comes down at its
// bound (on the clock), so a hide that never comes cannot keep the window from the student's taps:
// kit::kActivityMaxShowTime after a show, a little past the deadline of the requests and calls it
// covers; for a show that covers a request given, at that request's deadline. The bound is the
// latest of the shows'. Calls from another thread are carried out on the main thread.
class GXActivity final {
public:
    // Made on first use over the key window of that moment (minimum show time 0.3 s); the same
    // indicator afterwards (made again only if its window went away).
    static GXProgressIndicator* sharedActivity();
    // Adds one to the counter; shows the indicator when the counter was 0. The bound is at least
    // kit::kActivityMaxShowTime from now.
    static void show(bool animated);
    // The same for the request covered (a download's deadline is longer than the default bound):
    // the bound is at least the request's deadline. One that does not run covers the default.
    static void show(bool animated, const PendingCall& covered);
    // Takes one from the counter (never below 0); hides the indicator when it was 1 or less.
    static void hide(bool animated);
    // Hides the indicator whatever the count (the calls that would have hidden it ended with the
    // session they belonged to).
    static void hideAll(bool animated);
    static int counter();
    // Drops the indicator and zeroes the counter (between tests).
    static void resetForTesting();

private:
    GXActivity() = delete;
};
