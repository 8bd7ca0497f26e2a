#pragma once

#include "home/MPShortcutNew.h"
#include "posters/MainAd.h"

// The home page's cache between runs, in the user defaults: the posters ("main_ad"), the shortcuts
// with their badge flags ("main_shortcut") and the build that wrote them ("main_version"). Shared by
// every user of the installation; replaced wholesale at each save.
class MainManager final {
public:
    // Drops the cached posters and shortcuts when they were stored by another build of the
    // application, and remembers this build under "main_version".
    static void checkDataVersion();
    static void saveVersion();

    // The cached posters; empty when there are none.
    static MainAdList ads();
    // An empty list removes the entry (and leaves the version alone).
    static void saveAds(const MainAdList& ads);
    static void clearAds();

    static MPShortcutList shorcuts();
    static void saveShorcuts(const MPShortcutList& shortcuts);
    static void clearShorcuts();
};
