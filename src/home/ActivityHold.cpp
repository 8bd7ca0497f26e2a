/*
 * Pairs one GXActivity::show with one hide; _held turns a second release(), such as the
 * destructor's, into a no-op.
 */
#include "home/ActivityHold.h"

#include "kit/GXActivity.h"

std::shared_ptr<ActivityHold> ActivityHold::show() {
    GXActivity::show(true);
    return std::shared_ptr<ActivityHold>(new ActivityHold());
}

ActivityHold::~ActivityHold() { release(); }

void ActivityHold::release() {
    if (!_held) return;
    _held = false;
    GXActivity::hide(true);
}
