# Screens of this folder registered for the link router.
list(APPEND FEATURE_SOURCES
  UserCenterScreens.h UserCenterScreens.cpp
  GXUserCenterRootViewController.h GXUserCenterRootViewController.cpp
)
list(APPEND FEATURE_SOURCES GXAcademy.h GXUserCenterVisitorModel.h GXUserCenterPhotoWallModel.h GXUserCenterPhotoWallModel.cpp GXUserCenterModel.h)
# The current user's model as read from the user-centre reply.
list(APPEND FEATURE_SOURCES GXUserCenterModel.cpp)
