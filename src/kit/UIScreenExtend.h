#pragma once

// Which screen shape the layouts are chosen for: the taller screen (more than 480 points high) or
// the shorter one.
class UIScreenExtend final {
public:
    static bool isiPhone5Ratio();
    static bool isiPhone4Ratio();
};
