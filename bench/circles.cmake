# The circle tab's recent posts and circle search results beside a plain QListView (circles_bench).
add_executable(circles_bench CircleListBench.cpp)
target_link_libraries(circles_bench PRIVATE campus_circles campus_peers Qt6::Widgets)
