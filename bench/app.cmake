# Cold start of the application shell to its first painted main screen (app_start_bench).
add_executable(app_start_bench AppShellStartBench.cpp)
target_link_libraries(app_start_bench PRIVATE campus_app benchmark::benchmark)

# Start-up as whole processes: the application beside a bare Qt window program
# (process_start_bench; bare_window is its floor).
add_executable(bare_window BareWindow.cpp)
target_link_libraries(bare_window PRIVATE Qt6::Widgets)
add_executable(process_start_bench ProcessStartBench.cpp)
target_link_libraries(process_start_bench PRIVATE Qt6::Core)
add_dependencies(process_start_bench bare_window campus campus-peers)
