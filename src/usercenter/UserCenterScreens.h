#pragma once

// Registers the screens of this folder that other folders open by class name (GXScreenRegistry).
// Called once at start-up.
void registerUserCenterScreens();
