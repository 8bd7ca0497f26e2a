#pragma once

#include <functional>

namespace pf {
class View;
}

// The fades the kit's dialogs and toasts use to come and go.
class ViewFading final {
public:
    // Sets the view's alpha to from, then animates it to fully opaque.
    static void fadeIn(pf::View* view, double from, double duration);
    // Animates the view's alpha to to, then takes it out of its superview and deletes it; done
    // runs after that (also when the view went away in the meantime).
    static void fadeOutAndDelete(pf::View* view, double duration, double to = 0,
                                 std::function<void()> done = {});
};
