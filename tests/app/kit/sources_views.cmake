# Tests of the kit's helpers, controls, feedback views and image helpers.
list(APPEND KIT_TEST_SOURCES
  KitHelpersTest.cpp
  KitControlsTest.cpp
  KitFeedbackTest.cpp
  KitImagesTest.cpp
)
list(APPEND KIT_TEST_LIBS campus_peers)
