# Loopback peers for the tests: the HTTP, Thrift and chat servers and the shared chat server.
list(APPEND SUPPORT_EXTRA_SOURCES PeersFixture.h PeersFixture.cpp)
list(APPEND SUPPORT_EXTRA_LIBS campus_peers)
# Chat test helpers: the TLS test certificates and a loopback TCP proxy that cuts connections.
list(APPEND SUPPORT_EXTRA_SOURCES TestCertificates.h TestCertificates.cpp TcpProxy.h TcpProxy.cpp)
list(APPEND SUPPORT_EXTRA_LIBS Qt6::Network)
