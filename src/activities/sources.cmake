# Screens of this folder registered for the link router.
list(APPEND FEATURE_SOURCES
  ActivitiesScreens.h ActivitiesScreens.cpp
  GXActivityDetailsViewController.h GXActivityDetailsViewController.cpp
  GXActivityListController.h GXActivityListController.cpp
  GXDirectDetailController.h GXDirectDetailController.cpp
)
