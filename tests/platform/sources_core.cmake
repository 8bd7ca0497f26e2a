list(APPEND PLATFORM_CORE_TEST_SOURCES
  UserDefaultsTest.cpp
  KeychainTest.cpp
  NotificationCenterTest.cpp
  ReachabilityTest.cpp
  StandInsTest.cpp
)
