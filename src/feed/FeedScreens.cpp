/*
 * Adds the feed's controller to the screen registry in one call.
 */
#include "feed/FeedScreens.h"

#include "feed/DynamicController.h"
#include "router/GXScreenRegistry.h"

void registerFeedScreens() { GXScreenRegistry::registerScreens<DynamicController>(); }
