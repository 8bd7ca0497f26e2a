# The chat spine next to its floors: raw SQLite inserts and bare gloox clients (chat_bench).
add_executable(chat_bench ChatBench.cpp StreamFloodServer.cpp StreamFloodServer.h)
target_link_libraries(chat_bench PRIVATE campus_chat campus_chat_gloox campus_peers Qt6::Sql)

# Opening a conversation of 5,000 stored messages against a plain list view (chat_screen_bench).
add_executable(chat_screen_bench ChatConversationBench.cpp)
target_link_libraries(chat_screen_bench PRIVATE campus_chat_screens benchmark::benchmark)
