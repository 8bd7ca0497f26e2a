#pragma once

// The home tab's cached data.
class MainManager final {
public:
    // Drops the cached posters and shortcuts ("main_ad", "main_shortcut") when they were stored by
    // another version of the application, and remembers this version under "main_version".
    static void checkDataVersion();
};
