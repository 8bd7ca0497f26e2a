#include "posts/PostsScreens.h"

#include "app/kit/GXScreenRegistry.h"
#include "posts/DynamicDetailController.h"
#include "posts/PostController.h"

void registerPostsScreens() {
    GXScreenRegistry::registerScreen(DynamicDetailController::staticMetaObject.className(),
                                     GXScreenRegistry::propertyFactory<DynamicDetailController>());
    GXScreenRegistry::registerScreen(PostController::staticMetaObject.className(),
                                     GXScreenRegistry::propertyFactory<PostController>());
}
