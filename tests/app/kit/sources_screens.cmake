list(APPEND KIT_TEST_SOURCES
  RefreshTableHeaderViewTest.cpp
  GXCellTest.cpp
  GXPullRefreshTableViewTest.cpp
  GXNavigationBarTest.cpp
  GXControllerTest.cpp
)
