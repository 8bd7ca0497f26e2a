# Tests of the launch, the tab shell, notices, push and the automatic login.
list(APPEND APP_TEST_SOURCES
  ShellTestSupport.h
  AppDelegateLaunchTest.cpp
  GXTabBarTest.cpp
  AppDelegateNoticesTest.cpp
  AppDelegatePushTest.cpp
  AppDelegateLoginTest.cpp
)
list(APPEND APP_TEST_LIBS campus_peers)
