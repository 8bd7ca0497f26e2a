#include "postdetail/PostDetailScreens.h"

#include "postdetail/DynamicDetailController.h"
#include "router/GXScreenRegistry.h"

void registerPostDetailScreens() { GXScreenRegistry::registerScreens<DynamicDetailController>(); }
