#pragma once

#include "platform/UserDefaults.h"

// The standard user defaults, which the shell's files read and write throughout.
inline pf::UserDefaults& defaults() { return pf::UserDefaults::standardUserDefaults(); }
