# The open-orders list with 10,000 orders beside a plain QListView (order_list_bench).
add_executable(order_list_bench OrderListBench.cpp)
target_link_libraries(order_list_bench PRIVATE campus_takeaway)
