# Controllers, the application object, windows, animations, the web view and system dialogs.
list(APPEND PLATFORM_UI_SOURCES
  Animation.h Animation.cpp
  Screen.h Screen.cpp
  ContainerView.h
  ViewController.h ViewController.cpp
  NavigationControllerDelegate.h
  NavigationController.h NavigationController.cpp
  TabBarControllerDelegate.h
  TabBarController.h TabBarController.cpp
  ApplicationDelegate.h
  Application.h Application.cpp
  Window.h Window.cpp
  WindowCapture.h WindowCapture.cpp
  WebViewDelegate.h
  WebView.h WebView.cpp
  AlertViewDelegate.h
  AlertView.h AlertView.cpp
  ActionSheetDelegate.h
  ActionSheet.h ActionSheet.cpp
)
