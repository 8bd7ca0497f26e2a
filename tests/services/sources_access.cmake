# Tests of service access: offline readers and tables, and the HTTP layer against the local
# HTTP test server.
list(APPEND SERVICES_TEST_SOURCES
  AccessTestConfig.h
  GXBuildManagerTest.cpp
  GXServiceURLsTest.cpp
  WQJSONTest.cpp
  GXHTTPRequestTest.cpp
  GXFileManagerTest.cpp
  DatabaseManagerTest.cpp
  TARVELPushTest.cpp
)
list(APPEND SERVICES_TEST_LIBS campus_peers)
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/GXServiceURLsTest.cpp PROPERTIES
  COMPILE_DEFINITIONS "CAMPUS_SERVICES_TEST_DIR=\"${CMAKE_CURRENT_SOURCE_DIR}\"")
