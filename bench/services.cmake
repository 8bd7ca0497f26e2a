# Reading a large reply envelope next to a bare JSON parse of the same bytes.
add_executable(envelope_bench EnvelopeBench.cpp)
target_link_libraries(envelope_bench PRIVATE campus_services benchmark::benchmark)
