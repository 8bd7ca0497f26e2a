# Screens of this folder registered for the link router.
list(APPEND FEATURE_SOURCES
  HomeScreens.h HomeScreens.cpp
  GXAnnounceController.h GXAnnounceController.cpp
  GXAnnounceDetailController.h GXAnnounceDetailController.cpp
  GXCullingAlbumController.h GXCullingAlbumController.cpp
  GXCullingSubjectController.h GXCullingSubjectController.cpp
  GXNewsController.h GXNewsController.cpp
  GXNewsDetailController.h GXNewsDetailController.cpp
  GXCullingItem.h
)
list(APPEND FEATURE_SOURCES MainManager.h MainManager.cpp)
list(APPEND FEATURE_SOURCES GXMainPageController.h GXMainPageController.cpp)
list(APPEND FEATURE_SOURCES GXShortCutView.h GXShortCutView.cpp)
