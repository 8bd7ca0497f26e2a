#pragma once

#include <QString>

namespace pf {
class NavigationController;
}

// Registers the screens of this folder that other folders open by class name (GXScreenRegistry).
// Called once at start-up.
void registerUserCenterScreens();

// Opens a user from a list: the current user's own home, anybody else's page. Nothing without a
// navigation controller or a code.
void openUserPage(pf::NavigationController* nav, const QString& code);
