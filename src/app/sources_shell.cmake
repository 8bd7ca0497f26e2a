# The launch and splash screen, the tab shell, notices and badges, push and the life cycle, the
# automatic login and the hooks the service layers call.
list(APPEND APP_SOURCES
  SplashDelegate.h
  GXSplashController.h GXSplashController.cpp
  GXTabBarDelegate.h
  GXTabBar.h GXTabBar.cpp
  GXTabBarController.h
  GXServiceHooks.h GXServiceHooks.cpp
  AppDelegate.h AppDelegate.cpp
  AppDelegateTabs.cpp
  AppDelegateNotices.cpp
  AppDelegatePush.cpp
  AppDelegateLogin.cpp
)
