# Service access: build configuration, endpoint URLs, the reply envelope, the HTTP layer with its
# session check, the file cache, the device identifier, digests, the district and school database
# and push registration.
list(APPEND SERVICES_SOURCES
  ServiceResources.h ServiceResources.cpp
  ServiceAccess.h ServiceAccess.cpp
  ReloginHooks.h
  GXBuildManager.h GXBuildManager.cpp
  GXServiceURLs.h GXServiceURLs.cpp
  WQJSON.h WQJSON.cpp
  GXCrypto.h GXCrypto.cpp
  GXHTTPQueue.h GXHTTPQueue.cpp
  GXHTTPRequest.h GXHTTPRequest.cpp
  GXServiceRequests.h GXServiceRequests.cpp
  GXFileManager.h GXFileManager.cpp
  GXUUIDManager.h GXUUIDManager.cpp
  GXUserCenterSchoolModel.h GXUserCenterSchoolModel.cpp
  GXUserCenterProvinceModel.h GXUserCenterProvinceModel.cpp
  ChatPartnerRecord.h
  ChatStoreAccess.h
  DatabaseManager.h DatabaseManager.cpp
  TARVELPush.h TARVELPush.cpp
)
list(APPEND SERVICES_LIBS OpenSSL::Crypto Qt6::Gui)

# Resources: the source tree's folder and the build tree's one (databases made at build time).
set(CAMPUS_BUILD_RESOURCES_DIR "${PROJECT_BINARY_DIR}/resources")
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/ServiceResources.cpp PROPERTIES
  COMPILE_DEFINITIONS
  "CAMPUS_SOURCE_RESOURCES_DIR=\"${PROJECT_SOURCE_DIR}/resources\";CAMPUS_BUILD_RESOURCES_DIR=\"${CAMPUS_BUILD_RESOURCES_DIR}\"")

# The district and school database, built from the checked-in CSV files with the sqlite3 tool.
find_program(SQLITE3_EXECUTABLE sqlite3 REQUIRED)
set(CAMPUS_CITYS_DB "${CAMPUS_BUILD_RESOURCES_DIR}/citys.sqlite")
add_custom_command(
  OUTPUT ${CAMPUS_CITYS_DB}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CAMPUS_BUILD_RESOURCES_DIR}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${CAMPUS_CITYS_DB}
  COMMAND ${CMAKE_COMMAND} -DSQLITE3=${SQLITE3_EXECUTABLE}
          -DDATA_DIR=${PROJECT_SOURCE_DIR}/resources/data -DOUTPUT=${CAMPUS_CITYS_DB}
          -P ${PROJECT_SOURCE_DIR}/scripts/make-citys-db.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/data/districts.csv
          ${PROJECT_SOURCE_DIR}/resources/data/schools.csv
          ${PROJECT_SOURCE_DIR}/scripts/make-citys-db.cmake
  COMMENT "Building citys.sqlite"
  VERBATIM)
# Listed as a source so that building the library builds the database.
list(APPEND SERVICES_SOURCES ${CAMPUS_CITYS_DB})
