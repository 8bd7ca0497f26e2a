#pragma once

namespace pf {

// Process-wide switch for automated tests.
//
// When on, the platform never reaches outside the process on its own: the keychain keeps to its
// private file, opened web addresses stay recorded instead of going to the desktop, sounds stay
// silent and network reachability comes only from what the test sets. The test main turns it on
// before any test runs.
class TestMode final {
public:
    static bool isOn();
    static void setOn(bool on);
};

}  // namespace pf
