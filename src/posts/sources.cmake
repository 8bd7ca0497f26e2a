# Screens of this folder registered for the link router.
list(APPEND FEATURE_SOURCES
  PostsScreens.h PostsScreens.cpp
  DynamicDetailController.h DynamicDetailController.cpp
  PostController.h PostController.cpp
)
