# Extra demo modules of campus-peers and what they link. Included from peers/CMakeLists.txt.

# The campus platform's identity service as an independent peer: Apache's own C++ generator run on
# the same IDL into the build folder (never committed), next to the shared identity types of
# business.cmake (peers_thrift_identity_types: Type, Standard, Identity). Tests use its processor.
set(apache_identity_dir ${CMAKE_CURRENT_BINARY_DIR}/apache-thrift)
set(apache_identity_idl ${PROJECT_SOURCE_DIR}/src/interfaces/identity)
add_custom_command(
  OUTPUT ${apache_identity_dir}/Session_types.h ${apache_identity_dir}/Session_types.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${apache_identity_dir}
  COMMAND thrift --gen cpp:no_skeleton -out ${apache_identity_dir} ${apache_identity_idl}/Session.thrift
  DEPENDS ${apache_identity_idl}/Session.thrift ${apache_identity_idl}/Identity.thrift
  COMMENT "thrift --gen cpp Session.thrift (local peers)"
  VERBATIM)
add_custom_command(
  OUTPUT ${apache_identity_dir}/IdentityService_types.h ${apache_identity_dir}/OIdentityService.h
         ${apache_identity_dir}/OIdentityService.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${apache_identity_dir}
  COMMAND thrift --gen cpp:no_skeleton -out ${apache_identity_dir} ${apache_identity_idl}/IdentityService.thrift
  DEPENDS ${apache_identity_idl}/IdentityService.thrift ${apache_identity_idl}/Session.thrift
          ${apache_identity_idl}/Identity.thrift ${apache_identity_idl}/Type.thrift
  COMMENT "thrift --gen cpp IdentityService.thrift (local peers)"
  VERBATIM)
add_library(peers_thrift_identity_service STATIC
  ${apache_identity_dir}/Session_types.cpp ${apache_identity_dir}/OIdentityService.cpp)
target_link_libraries(peers_thrift_identity_service PUBLIC peers_thrift_identity_types)
target_compile_options(peers_thrift_identity_service PRIVATE -w)

list(APPEND PEERS_DEMO_EXTRA_SOURCES demo/IdentityDemo.cpp)
list(APPEND PEERS_DEMO_EXTRA_LIBS peers_thrift_identity_service)

# Service-access endpoints (session-checked envelope replies).
list(APPEND PEERS_DEMO_EXTRA_SOURCES demo/AccessDemo.cpp)

# The shell's version check, system notices, reports, poster hits and binding state.
list(APPEND PEERS_DEMO_EXTRA_SOURCES demo/ShellNoticesDemo.cpp)

# The shell's launch: splash picture, terminal registration, device report, current user.
list(APPEND PEERS_DEMO_EXTRA_SOURCES demo/ShellDemo.cpp)
