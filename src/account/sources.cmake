# The login chooser screen.
list(APPEND FEATURE_SOURCES
  loginViewController.h loginViewController.cpp
)
