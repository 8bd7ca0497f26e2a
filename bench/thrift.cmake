# thrift_codec_bench: encoding and decoding a large identity user with our generated classes next
# to the classes of Apache's C++ generator, made from the same IDL into the build folder (they serve
# only as the yardstick here; the application never uses them).
find_package(benchmark REQUIRED)
find_program(CAMPUS_THRIFT_COMPILER thrift)
if(CAMPUS_THRIFT_COMPILER)
  set(apache_dir ${CMAKE_CURRENT_BINARY_DIR}/apache-thrift)
  set(idl_dir ${PROJECT_SOURCE_DIR}/src/interfaces/identity)
  set(apache_sources)
  foreach(module Standard Identity)
    add_custom_command(
      OUTPUT ${apache_dir}/${module}_types.h ${apache_dir}/${module}_types.cpp
      COMMAND ${CMAKE_COMMAND} -E make_directory ${apache_dir}
      COMMAND ${CAMPUS_THRIFT_COMPILER} --gen cpp -out ${apache_dir} ${idl_dir}/${module}.thrift
      DEPENDS ${idl_dir}/${module}.thrift
      COMMENT "thrift --gen cpp ${module}.thrift (benchmark yardstick)"
      VERBATIM)
    list(APPEND apache_sources ${apache_dir}/${module}_types.cpp)
  endforeach()
  add_executable(thrift_codec_bench ThriftCodecBench.cpp ${apache_sources})
  target_include_directories(thrift_codec_bench PRIVATE ${apache_dir})
  target_link_libraries(thrift_codec_bench PRIVATE campus_interfaces_identity benchmark::benchmark)
endif()
