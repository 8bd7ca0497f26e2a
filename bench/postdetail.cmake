# The post detail body with 500 comment rows beside a plain QListView (postdetail_bench).
add_executable(postdetail_bench PostDetailBench.cpp)
target_link_libraries(postdetail_bench PRIVATE campus_postdetail Qt6::Widgets)
