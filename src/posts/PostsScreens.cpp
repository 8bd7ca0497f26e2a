#include "posts/PostsScreens.h"

#include "posts/DynamicDetailController.h"
#include "posts/PostController.h"
#include "router/GXScreenRegistry.h"

void registerPostsScreens() { GXScreenRegistry::registerScreens<DynamicDetailController, PostController>(); }
