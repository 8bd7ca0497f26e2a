# Tests of the link router and the web page screen.
list(APPEND KIT_TEST_SOURCES
  GXURLJumpTest.cpp
  GXObjectJumpControllerTest.cpp
  GXWebviewControllerTest.cpp
)
