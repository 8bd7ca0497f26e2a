# The share module's registration at launch and the hand-over of opened addresses.
list(APPEND FEATURE_SOURCES
  ShareManagerDelegate.h
  ShareManager.h ShareManager.cpp
  ShareHandler.h ShareHandler.cpp
)
