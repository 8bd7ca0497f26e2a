# The news list's table of one 10,000-item source beside a plain QListView (home_list_bench).
add_executable(home_list_bench HomeNewsListBench.cpp)
target_link_libraries(home_list_bench PRIVATE campus_home)
