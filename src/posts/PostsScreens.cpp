#include "posts/PostsScreens.h"

#include "app/kit/GXScreenRegistry.h"
#include "posts/DynamicDetailController.h"

void registerPostsScreens() {
    GXScreenRegistry::registerScreen(DynamicDetailController::staticMetaObject.className(),
                                     GXScreenRegistry::propertyFactory<DynamicDetailController>());
}
