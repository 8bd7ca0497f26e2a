# Cold start of the application shell to its first painted main screen (app_start_bench).
add_executable(app_start_bench AppShellStartBench.cpp)
target_link_libraries(app_start_bench PRIVATE campus_app benchmark::benchmark)
