#pragma once

#include "platform/Keyboard.h"

namespace testing_support {

// For its lifetime, the keyboard is one drawn on the screen (a phone's, 216 points high unless told),
// so the room screens make for it can be seen; the desktop's, which covers nothing, comes back after.
class OnScreenKeyboard final {
public:
    explicit OnScreenKeyboard(double height = pf::Keyboard::kOnScreenHeight) {
        pf::Keyboard::shared().setHeight(height);
    }
    ~OnScreenKeyboard() { pf::Keyboard::shared().setHeight(pf::Keyboard::kDesktopHeight); }
    OnScreenKeyboard(const OnScreenKeyboard&) = delete;
    OnScreenKeyboard& operator=(const OnScreenKeyboard&) = delete;
};

}  // namespace testing_support
