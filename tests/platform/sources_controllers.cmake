# Tests of the controllers, the application object, animations and the web view.
list(APPEND PLATFORM_UI_TEST_SOURCES
  NavigationControllerTest.cpp
  TabBarControllerTest.cpp
  ViewControllerTest.cpp
  AnimationTest.cpp
  ApplicationTest.cpp
  WebViewTest.cpp
)
