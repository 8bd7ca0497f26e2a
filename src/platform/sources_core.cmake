# The non-visual platform services: defaults, keychain, notifications and the device stand-ins.
list(APPEND PLATFORM_CORE_SOURCES
  TestMode.h TestMode.cpp
  DataFolder.h DataFolder.cpp
  Keychain.h Keychain.cpp
  UserDefaults.h UserDefaults.cpp
  NotificationCenter.h NotificationCenter.cpp
  Observable.h
  Reachability.h Reachability.cpp
  PushService.h PushService.cpp
  Analytics.h Analytics.cpp
  SystemSound.h SystemSound.cpp
  DeviceInfo.h DeviceInfo.cpp
  URLOpener.h URLOpener.cpp
  LocationManager.h LocationManager.cpp
  Geocoder.h Geocoder.cpp
  ImagePicker.h ImagePicker.cpp
)

# The desktop's Secret Service through QtKeychain, when the package is installed.
if(NOT TARGET qt6keychain)
  find_package(Qt6Keychain QUIET)
endif()
find_package(Qt6 QUIET COMPONENTS DBus)
if(TARGET qt6keychain AND TARGET Qt6::DBus)
  list(APPEND PLATFORM_EXTRA_LIBS qt6keychain Qt6::DBus)
  add_compile_definitions(CAMPUS_HAVE_QTKEYCHAIN)
endif()
