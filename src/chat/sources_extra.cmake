# The chat session's interface and its stand-in, the chat store, and the messages tab's root.
list(APPEND CHAT_EXTRA_SOURCES
  GXChatSession.h GXChatSession.cpp
  GXNullChatSession.h GXNullChatSession.cpp
  GXChatStore.h GXChatStore.cpp
  FriendViewController.h FriendViewController.cpp
)
list(APPEND CHAT_EXTRA_LIBS campus_kit campus_services Qt6::Sql)
