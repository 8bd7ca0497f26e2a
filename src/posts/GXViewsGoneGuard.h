#pragma once

#include "platform/View.h"

#include <functional>

// An empty view that a screen adds before the views it watches: views go in the order they were
// added, so its call comes before any later view is destroyed (a text view that lets the keyboard
// go while it is destroyed, for instance), and the screen stops touching its views.
class GXViewsGoneGuard final : public pf::View {
    Q_OBJECT
public:
    explicit GXViewsGoneGuard(std::function<void()> gone) : pf::View(QRectF()), _gone(std::move(gone)) {
        setHidden(true);
    }
    // The screen is going first: nobody to tell.
    void disarm() { _gone = nullptr; }
    ~GXViewsGoneGuard() override {
        if (_gone) _gone();
    }

private:
    std::function<void()> _gone;
};
