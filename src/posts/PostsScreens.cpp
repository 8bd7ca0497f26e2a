#include "posts/PostsScreens.h"

#include "posts/DynamicDetailController.h"
#include "posts/IMGOrigController.h"
#include "posts/ParticipantController.h"
#include "posts/PostController.h"
#include "router/GXScreenRegistry.h"

void registerPostsScreens() {
    GXScreenRegistry::registerScreens<DynamicDetailController, PostController>();
    GXScreenRegistry::registerScreens<ParticipantController, IMGOrigController>();
}
