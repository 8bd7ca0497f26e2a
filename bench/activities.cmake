# The activity list of 10,000 activities beside a plain QListView (activities_bench).
add_executable(activities_bench ActivityListBench.cpp)
target_link_libraries(activities_bench PRIVATE campus_activities campus_peers Qt6::Widgets)
