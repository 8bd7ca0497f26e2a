# Reading a large reply envelope next to a bare JSON parse of the same bytes.
add_executable(envelope_bench EnvelopeBench.cpp)
target_link_libraries(envelope_bench PRIVATE campus_services benchmark::benchmark)
# 200 Thrift calls in a row: a bare network manager kept for them (the floor), a new manager for
# each call, and the application's transport, whose calls on a thread share one manager.
add_executable(thrift_calls_bench ThriftCallsBench.cpp BenchShop.cpp)
target_link_libraries(thrift_calls_bench PRIVATE campus_services campus_peers_business Qt6::Network)
