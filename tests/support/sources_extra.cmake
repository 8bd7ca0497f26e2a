# Loopback peers for the tests: the HTTP, Thrift and chat servers and the shared chat server.
list(APPEND SUPPORT_EXTRA_SOURCES PeersFixture.h PeersFixture.cpp)
list(APPEND SUPPORT_EXTRA_LIBS campus_peers)
