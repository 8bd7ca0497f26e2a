# The link router, the screen registry the feature folders fill, and the web page screen.
list(APPEND KIT_SOURCES
  ObjectLink.h
  GXShortcutLink.h
  GXURLJump.h GXURLJump.cpp
  GXURLJumpSub.h GXURLJumpSub.cpp
  GXObjectJumping.h
  GXURLJumping.h
  GXScreenRegistry.h GXScreenRegistry.cpp
  GXWebviewController.h GXWebviewController.cpp
  GXObjectJumpController.h GXObjectJumpController.cpp
)
