#include "posts/PostsScreens.h"

#include "app/kit/GXScreenRegistry.h"
#include "posts/DynamicDetailController.h"
#include "posts/PostController.h"

void registerPostsScreens() { GXScreenRegistry::registerScreens<DynamicDetailController, PostController>(); }
