# The feed list of 10,000 items beside a plain QListView (feed_bench).
add_executable(feed_bench FeedListBench.cpp)
target_link_libraries(feed_bench PRIVATE campus_feed campus_peers Qt6::Widgets)
