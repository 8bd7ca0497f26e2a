# Screens of this folder registered for the link router.
list(APPEND FEATURE_SOURCES
  CirclesScreens.h CirclesScreens.cpp
  GXCircleDetailsViewController.h GXCircleDetailsViewController.cpp
  GXHotCircleController.h GXHotCircleController.cpp
)
list(APPEND FEATURE_SOURCES GXCircleRoot2Controller.h GXCircleRoot2Controller.cpp)
