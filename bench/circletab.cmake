# The circle tab's recent posts and circle search results beside a plain QListView (circle_tab_bench).
add_executable(circle_tab_bench CircleListBench.cpp)
target_link_libraries(circle_tab_bench PRIVATE campus_circles campus_peers Qt6::Widgets)
