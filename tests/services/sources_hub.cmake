# Tests of the Thrift call hub against the local Thrift server, with Apache's generated identity
# processor as the independent peer.
list(APPEND SERVICES_TEST_SOURCES
  HubTestPeer.h
  ThriftHTTPClientTest.cpp
  ServiceAPIManagerTest.cpp
)
list(APPEND SERVICES_TEST_LIBS campus_peers peers_thrift_identity_service)
