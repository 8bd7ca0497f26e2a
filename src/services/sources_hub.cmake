# The Thrift call hub: the HTTP transport, the result types and ServiceAPIManager with its
# identity and session calls (business calls add their own ServiceAPIManager<Area>.cpp here).
list(APPEND SERVICES_SOURCES
  ThriftHTTPClient.h ThriftHTTPClient.cpp
  ServiceError.h ServiceError.cpp
  ServiceObject.h ServiceObject.cpp
  ServiceHubHooks.h
  ServiceAPIManager.h ServiceAPIManager.cpp
  ServiceAPIManagerClients.cpp
  ServiceAPIManagerIdentity.cpp
)
list(APPEND SERVICES_LIBS campus_interfaces_identity campus_interfaces_content campus_interfaces_commerce
  PkgConfig::THRIFT)
