# thrift_codec_bench: encoding and decoding a large identity user with our generated classes next
# to the classes of Apache's C++ generator, made from the same IDL into the build folder (they serve
# only as the yardstick here and in the local peers; the application never uses them).
find_package(benchmark REQUIRED)
# The yardstick's classes are the local peers' (peers/business.cmake: Apache's generator on the same
# identity IDL, compiled at the same optimisation), so the build makes them once.
if(TARGET peers_thrift_identity_types)
  add_executable(thrift_codec_bench ThriftCodecBench.cpp)
  target_link_libraries(thrift_codec_bench PRIVATE campus_interfaces_identity peers_thrift_identity_types
                        benchmark::benchmark)
endif()
