# Tests of the version check, system notices, reports and the screens the link router opens.
list(APPEND APP_TEST_SOURCES
  NoticesTestSupport.h
  GXUpgradeTest.cpp
  GXSysNoticeTest.cpp
  GXAccuseTest.cpp
  GXFeatureScreensTest.cpp
)
list(APPEND APP_TEST_LIBS campus_peers)
