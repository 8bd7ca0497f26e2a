list(APPEND PLATFORM_UI_TEST_SOURCES
  FontTest.cpp
  ImageTest.cpp
  ButtonTest.cpp
  RenderTest.cpp
  ScrollViewTest.cpp
  TableViewTest.cpp
  ViewTest.cpp
  GestureRecognizerTest.cpp
  TextFieldTest.cpp
)
