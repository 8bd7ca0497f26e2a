/*
 * Enters the post composer, original picture and comment screens in the router's registry, along
 * with the big picture view's action.
 */
#include "posts/PostsScreens.h"

#include "posts/IMGBigView.h"
#include "posts/IMGOrigController.h"
#include "posts/PostController.h"
#include "posts/sendCommentController.h"
#include "router/GXScreenRegistry.h"

void registerPostsScreens() {
    GXScreenRegistry::registerScreens<PostController>();
    GXScreenRegistry::registerScreens<IMGOrigController>();
    IMGBigView::registerAction();
    GXScreenRegistry::registerScreens<sendCommentController>();
}
