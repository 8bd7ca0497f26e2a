# The chat spine next to its floors: raw SQLite inserts and bare gloox clients (chat_bench).
add_executable(chat_bench ChatBench.cpp)
target_link_libraries(chat_bench PRIVATE campus_chat campus_peers Qt6::Sql)
