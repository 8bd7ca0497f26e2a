# Screens of this folder registered for the link router.
list(APPEND FEATURE_SOURCES
  CampusScreens.h CampusScreens.cpp
  GXHeraldController.h GXHeraldController.cpp
  UCABookController.h UCABookController.cpp
  UCATimeTableController.h UCATimeTableController.cpp
)
list(APPEND FEATURE_SOURCES GradeDelegate.h GradeManager.h GradeManager.cpp)
