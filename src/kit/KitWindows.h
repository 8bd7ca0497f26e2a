#pragma once

namespace pf {
class Window;
}

// The windows kit views place themselves on.
class KitWindows final {
public:
    // The application's first window (toasts and dialogs); null without one.
    static pf::Window* firstWindow();
    // The key window (progress indicator and notice banner); null without one.
    static pf::Window* keyWindow();
};
