# The hub's business calls (takeaway, content and campus, orders and receiving) and the takeaway
# order-form texts.
list(APPEND SERVICES_SOURCES
  ServiceAPIManagerShop.cpp
  ServiceAPIManagerContent.cpp
  ServiceAPIManagerOrder.cpp
  TakeawayOrderText.h TakeawayOrderText.cpp
)
