#pragma once

#include "platform/TabBarController.h"

// The main screen: four tabs under the application's own tab bar, portrait only.
class GXTabBarController final : public pf::TabBarController {
    Q_OBJECT
public:
    explicit GXTabBarController(QObject* parent = nullptr) : pf::TabBarController(parent) {}

    bool shouldAutorotate() const override { return false; }
    // Only portrait (orientation 1).
    bool shouldAutorotateToInterfaceOrientation(int orientation) const { return orientation == 1; }
};
