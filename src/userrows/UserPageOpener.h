#pragma once

#include <QString>

namespace pf {
class NavigationController;
}

// Opens a user from a list: the current user's own home (with its back button), anybody else's
// page, which is told where the user was found (source and objectid, when the opener knows). Both
// are screens of features, opened by name. Nothing without a navigation controller or a code.
void openUserPage(pf::NavigationController* nav, const QString& code, const QString& source = {},
                  const QString& objectid = {});
