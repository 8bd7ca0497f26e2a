# Tests of the hub's business calls against the local content and commerce peers, and of the
# takeaway order-form texts.
list(APPEND SERVICES_TEST_SOURCES
  ServiceAPIManagerBusinessTest.cpp
  TakeawayOrderTextTest.cpp
)
list(APPEND SERVICES_TEST_LIBS campus_peers campus_peers_business)
