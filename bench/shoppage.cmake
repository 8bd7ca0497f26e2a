# A shop page of 10,000 goods beside a plain QListView (shop_page_bench).
add_executable(shop_page_bench ShopPageBench.cpp BenchShop.cpp)
target_link_libraries(shop_page_bench PRIVATE campus_takeaway campus_peers_business Qt6::Widgets Qt6::Network)
