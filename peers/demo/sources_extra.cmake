# Extra demo modules of campus-peers and what they link. Included from peers/CMakeLists.txt, after
# business.cmake.

# The campus platform's identity service as an independent peer: Apache's own C++ generator run on
# the same IDL into the build folder (never committed) by peers_apache_thrift() of business.cmake,
# next to the shared identity types made there (peers_thrift_identity_types: Type, Standard,
# Identity). Tests use its processor.
set(apache_identity_idl ${PROJECT_SOURCE_DIR}/src/interfaces/identity)
peers_apache_thrift(apache_identity_service
  ${apache_identity_idl}/Session.thrift ${apache_identity_idl}/IdentityService.thrift)
add_library(peers_thrift_identity_service STATIC ${apache_identity_service})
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
