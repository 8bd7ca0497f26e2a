# The chat session's interface and its stand-in, the chat store, and the messages tab's root.
list(APPEND CHAT_EXTRA_SOURCES
  GXChatSession.h GXChatSession.cpp
  GXNullChatSession.h GXNullChatSession.cpp
  GXChatStore.h GXChatStore.cpp
  FriendViewController.h FriendViewController.cpp
)
list(APPEND CHAT_EXTRA_LIBS campus_kit campus_services Qt6::Sql)

# The chat spine: store entities, the XMPP session with its receive router, message bodies and the
# incoming-message store with the conversation sync. None of these use widgets.
list(APPEND CHAT_EXTRA_SOURCES
  Chatter.h Chatter.cpp
  ChatMsg.h
  LatterstMsg.h
  GXChatBody.h GXChatBody.cpp
  GXUserChatFriend.h GXUserChatFriend.cpp
  GXChatInbox.h GXChatInbox.cpp
  GXXMPPChatSession.h GXXMPPChatSession.cpp
  GXChatOutbox.h GXChatOutbox.cpp
)
