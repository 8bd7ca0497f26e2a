#pragma once

// Registers the account folder's screens and its action for the link router: the recommended-
// users screen finishes a login through "finishLoginFromRecommended".
void registerAccountScreens();
