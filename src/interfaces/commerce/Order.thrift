// Takeaway orders: the order with its base data, payment record, delivery data and lines; the
// product lines a client sends; order queries and pages; preparing orders per shop and creating
// them in one batch, with the per-shop and per-product batch errors; and the order service. No call
// names a user: the session of the request decides whose orders they are. Money is in yuan, times
// in milliseconds since 1970.
namespace cpp Order

include "../identity/Type.thrift"
include "Shop.thrift"
include "Product.thrift"
include "Coupon.thrift"

// Enumerations whose members the server defines; they travel as i32.
// Order status: 0 closed, 1 awaiting payment, 2 awaiting dispatch (still cancellable), 3 awaiting
// dispatch, 4 dispatched, 5 completed, 6 closed.
typedef i32 TOrderStatus
// Payment type: 1 cash on delivery, the only type the client's orders use.
typedef i32 TPaymentType
typedef i32 TDeliveryStatus
typedef i32 TPaymentGateway
// Sort code of an order query: the client sends 1 for open orders and 4 for finished ones.
typedef i32 TOrderSort
// Kind of batch error: shop errors 0 outside business hours, 1 delivery quota full, 2 outside the
// delivery periods, 3 below the minimum amount, 9 delivery method or fee changed, 11 suspended;
// product errors 5 expired, off sale or deleted, 6 beyond stock, 8 price changed.
typedef i32 TOrderBatchErrorType

// Field id 3 is not used.
struct TOrderBase {
  1: i64 id = 0,
  2: string no,
  4: TOrderStatus status,
  5: i64 createTime = 0,
  6: TPaymentType paymentType,
  7: Product.TDeliveryType deliveryType,
  8: double itemAmount = 0.0,
  9: double deliveryAmount = 0.0,
  10: double orderAmount = 0.0,
  11: double factAmount = 0.0,
  12: i64 paymentDueTime = 0,
  13: i64 shippingDueTime = 0,
  14: i64 receiptDueTime = 0,
  15: string memo,
  16: i32 points = 0,
}

struct TOrderItem {
  1: i64 id = 0,
  2: i64 orderId = 0,
  3: Product.TProduct product,
  4: i32 quantity = 0,
  5: double subTotal = 0.0,
}

struct TProductItem {
  1: i64 productId = 0,
  2: i64 snapshotId = 0,
  3: i32 quantity = 0,
}

struct TOrderDelivery {
  1: i64 orderId = 0,
  2: string no,
  3: string recipientName,
  4: string recipientAddress,
  5: string recipientPostcode,
  6: string recipientTel,
  7: string senderName,
  8: string senderAddress,
  9: string senderPostcode,
  10: string senderTel,
  11: i64 predictedSendTime = 0,
  12: i64 actualSendTime = 0,
  13: i64 predictedArrivedTime = 0,
  14: i64 actualArrivedTime = 0,
  15: TDeliveryStatus deliveryStatus,
}

struct TOrderDeal {
  1: i64 id = 0,
  2: double couponAmount = 0.0,
  3: TPaymentGateway paymentGateway,
  4: double paymentAmount = 0.0,
  5: string dealNo,
}

struct TOrder {
  1: i64 id = 0,
  2: string no,
  3: i64 shopId = 0,
  4: TOrderBase base,
  5: Shop.TShop shop,
  6: TOrderDeal deal,
  7: TOrderDelivery delivery,
  8: list<TOrderItem> orderItems,
}

struct TOrderDataOptions {
  1: bool all = false,
  2: bool base = false,
  3: Shop.TShopDataOptions shopDataOptions,
  4: bool deal = false,
  5: bool delivery = false,
  6: Product.TProductDataOptions productDataOptions,
}

// status, paymentTypes and deliveryTypes are lists of codes to include.
struct TOrderQuery {
  1: i64 shopId = 0,
  2: list<i32> status,
  3: list<i32> paymentTypes,
  4: list<i32> deliveryTypes,
  5: i32 offset = 0,
  6: i32 limit = 0,
  7: TOrderSort sort,
}

struct TOrderPage {
  1: list<TOrder> items,
  2: i64 total = 0,
}

// The prepared order of one shop, with the receiving person and address the user last used.
struct TOrderPrepare {
  1: i64 shopId = 0,
  2: Shop.TShop shop,
  3: list<i32> deliveryTypes,
  4: list<i32> paymentTypes,
  5: list<TOrderItem> orderItems,
  6: double total = 0.0,
  7: double valueSocial = 0.0,
  8: double valueCampus = 0.0,
  9: i32 points = 0,
  10: string lastContacter,
  11: string lastAddress,
  12: string lastTel,
  13: i64 lastContacterId,
  14: i64 lastAddressId,
}

// The request to create the order of one shop.
struct TOrderCreate {
  1: i64 shopId = 0,
  2: list<TProductItem> productItems,
  3: TPaymentType paymentType,
  4: Product.TDeliveryType deliveryType,
  5: list<Coupon.TCoupon> coupons,
  6: string memo,
  7: string recipientName,
  8: string recipientAddress,
  9: string recipientPostcode,
  10: string recipientTel,
  11: i64 predictedSendTime = 0,
  12: i64 predictedArrivedTime = 0,
  13: i64 recipientUserId,
  14: i64 recipientAddressId,
}

// A shop or product concerned by a batch error.
struct TOrderErrorObject {
  1: i64 shopId = 0,
  2: string shopName,
  3: i64 productId = 0,
  4: string productName,
}

struct TOrderBatchError {
  1: TOrderBatchErrorType type,
  2: list<TOrderErrorObject> objs,
}

exception TOrderBatchException {
  1: list<TOrderBatchError> shopErrors,
  2: list<TOrderBatchError> productErrors,
}

// When isHaveException is true the preparation failed and bex holds the failures.
struct TOrderPrepareReturn {
  1: list<TOrderPrepare> orderPrepares,
  2: bool isHaveException = false,
  3: TOrderBatchException bex,
}

// When isHaveException is true the creation failed and bex holds the failures.
struct TOrderReturn {
  1: list<TOrder> orders,
  2: bool isHaveException = false,
  3: TOrderBatchException bex,
}

// The plain getOrderPrepares and batchCreateOrder raise batch errors as bex; the WithEx variants
// return them inside their result instead.
service OOrderService {
  TOrder getOrder(1: i64 id, 2: TOrderDataOptions options) throws (1: Type.TZulException ex),
  TOrder getOrderByNo(1: string no, 2: TOrderDataOptions options) throws (1: Type.TZulException ex),
  TOrderDelivery getDeliveryByOrder(1: i64 id) throws (1: Type.TZulException ex),
  TOrderPage query(1: TOrderQuery orderQuery, 2: TOrderDataOptions options) throws (1: Type.TZulException ex),
  list<TOrderPrepare> getOrderPrepares(1: list<TProductItem> products, 2: Shop.TShopDataOptions shopDataOptions, 3: Product.TProductDataOptions productDataOptions) throws (1: Type.TZulException ex, 2: TOrderBatchException bex),
  TOrderPrepareReturn getOrderPreparesWithEx(1: list<TProductItem> products, 2: Shop.TShopDataOptions shopDataOptions, 3: Product.TProductDataOptions productDataOptions) throws (1: Type.TZulException ex),
  list<TOrder> batchCreateOrder(1: list<TOrderCreate> orderCreates, 2: TOrderDataOptions options) throws (1: Type.TZulException ex, 2: TOrderBatchException bex),
  TOrderReturn batchCreateOrderWithEx(1: list<TOrderCreate> orderCreates, 2: TOrderDataOptions options) throws (1: Type.TZulException ex),
  void cancelOrder(1: i64 orderId, 2: string memo) throws (1: Type.TZulException ex),
}
