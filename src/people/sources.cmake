# Screens of this folder registered for the link router.
list(APPEND FEATURE_SOURCES
  PeopleScreens.h PeopleScreens.cpp
  FriendSearch3Controller.h FriendSearch3Controller.cpp
  GXDarenController.h GXDarenController.cpp
  GXUserDetailsViewController.h GXUserDetailsViewController.cpp
)
