# The tab bar's item (the tab roots set its badge).
list(APPEND KIT_SOURCES
  GXTabBarItem.h GXTabBarItem.cpp
  GXAppContext.h GXAppContext.cpp
)
