# The view layer of the platform: views, controls, tables, text input, gestures, keyboard, fonts.
list(APPEND PLATFORM_UI_SOURCES
  EdgeInsets.h
  Font.h Font.cpp
  Image.h Image.cpp
  Label.h Label.cpp
  ImageView.h ImageView.cpp
  Control.h Control.cpp
  Button.h Button.cpp
  Switch.h Switch.cpp
  ActivityIndicatorView.h ActivityIndicatorView.cpp
  PageControl.h PageControl.cpp
  DatePicker.h DatePicker.cpp
  ScrollViewDelegate.h
  ScrollView.h ScrollView.cpp
  IndexPath.h
  TableViewCell.h TableViewCell.cpp
  TableViewDataSource.h
  TableViewDelegate.h
  TableView.h TableView.cpp
  TextRange.h
  TextFieldDelegate.h
  TextField.h TextField.cpp
  TextViewDelegate.h
  TextView.h TextView.cpp
  Keyboard.h Keyboard.cpp
  GestureRecognizer.h GestureRecognizer.cpp
  TapGestureRecognizer.h TapGestureRecognizer.cpp
  SwipeGestureRecognizer.h SwipeGestureRecognizer.cpp
  LongPressGestureRecognizer.h LongPressGestureRecognizer.cpp
  PanGestureRecognizer.h PanGestureRecognizer.cpp
  Render.h Render.cpp
)

# The source tree's resources, the last place images are looked up (see Image::resourcesPath).
add_compile_definitions(CAMPUS_SOURCE_RESOURCES="${PROJECT_SOURCE_DIR}/resources")
