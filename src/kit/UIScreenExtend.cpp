/*
 * Sorts the main screen by its height in points; exactly 480 counts as short.
 */
#include "kit/UIScreenExtend.h"

#include "platform/Screen.h"

namespace {
constexpr double kShortScreenHeight = 480;
}

bool UIScreenExtend::isiPhone5Ratio() {
    return pf::Screen::mainScreen().bounds().height() > kShortScreenHeight;
}

bool UIScreenExtend::isiPhone4Ratio() { return !isiPhone5Ratio(); }
