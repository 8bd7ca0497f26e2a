# The fans list of 10,000 people beside a plain QListView (usercenter_bench).
add_executable(usercenter_bench UserCenterPersonsBench.cpp)
target_link_libraries(usercenter_bench PRIVATE campus_usercenter campus_peers Qt6::Widgets)
