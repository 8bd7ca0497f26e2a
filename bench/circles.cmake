# The circle page with 5,000 posts and member management with 5,000 members, each beside a plain
# QListView (circles_bench).
add_executable(circles_bench CirclesListsBench.cpp)
target_link_libraries(circles_bench PRIVATE campus_circles campus_peers Qt6::Widgets)
