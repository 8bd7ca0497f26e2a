#pragma once

// The screens of the feature folders that the kit's link router opens by class name.
class GXFeatureScreens final {
public:
    // Registers every folder's screens; the application calls it once at start-up, before any
    // link is opened. Calling it again changes nothing.
    static void registerAll();
};
