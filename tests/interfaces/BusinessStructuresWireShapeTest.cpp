// The content and commerce structures on the wire, pinned by the field ids and defaults of the
// services' published field tables rather than by the IDL: a structure made with its default initialiser
// writes exactly its defaulted fields, with zero values, in id order. The peers are generated from the same
// IDL as the client, so only a table written apart from it catches a wrong field id or type there.
#include "ThriftTestSupport.h"

#include "interfaces/commerce/Cart.h"
#include "interfaces/commerce/Coupon.h"
#include "interfaces/commerce/Ecom.h"
#include "interfaces/commerce/OTakeawayIndex.h"
#include "interfaces/commerce/Order.h"
#include "interfaces/commerce/Product.h"
#include "interfaces/commerce/ProductList.h"
#include "interfaces/commerce/Receiving.h"
#include "interfaces/commerce/Shop.h"
#include "interfaces/commerce/ShopIndex.h"
#include "interfaces/commerce/ShopList.h"
#include "interfaces/commerce/Waiter.h"
#include "interfaces/content/Announcement.h"
#include "interfaces/content/Category.h"
#include "interfaces/content/FileStore.h"
#include "interfaces/content/ImageList.h"
#include "interfaces/content/News.h"
#include "interfaces/content/OAnnouncement.h"
#include "interfaces/content/ONews.h"
#include "interfaces/content/WordList.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace thrift_test;
using namespace ::apache::thrift::protocol;

namespace {

// One row of a shape table. The two tests below fill rows with fresh<T>() as the writer and a
// hand-written field list, or a bare 00, as the expectation, and pass them all to expectShapes().
struct Case {
    // Used only in the failure trace. It matters there because several structures share one shape:
    // ShopTShopPage, ProductTProductPage and OrderTOrderPage are all expected to write just an i64
    // with id 2, so the bytes alone would not tell which row failed.
    const char* name;
    // A function without arguments hides the structure's type, which lets rows for unrelated
    // classes sit in one vector. It returns hex text in the same spacing as expected, since the
    // two are compared as plain strings.
    std::function<std::string()> written;
    // Hex of the complete structure, stop byte included. In the binary protocol a field is a type
    // byte, a two-byte id and the value, so the list {{1, T_I64}} means 0A 00 01, eight zero bytes
    // and the closing 00, twelve bytes in all. A structure with no defaulted field is the stop
    // byte alone, written as 00.
    std::string expected;
};

// Compares the whole output of each row as text, so an extra field, a missing one, a different id,
// a different type, a non-zero default or another order all show up as a mismatch. An empty list
// of cases passes, so the rows themselves carry the coverage.
void expectShapes(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // The trace lasts for one turn of the loop, so a failure is reported with the name of its
        // own row and not those of earlier ones.
        SCOPED_TRACE(c.name);
        // Not fatal on purpose of coverage: after a mismatch the remaining rows still run, and one
        // test run lists every structure whose shape has changed.
        EXPECT_EQ(c.written(), c.expected);
    }
}

// An id left out of a list must not reach the wire from a fresh object: AnnouncementTAdminTime
// writes 1, 3 and 5 and nothing between them. Types count as much as ids. Field 8 is an i32 in
// AnnouncementTSubscribeSource, 08 00 08 and four zero bytes, but an i16 in NewsTSubscribeSource,
// 06 00 08 and two zero bytes, so a row copied from one module to the other would fail.
TEST(BusinessStructuresWireShapeTest, FreshContentStructuresWriteExactlyTheirDefaultedFields) {
    // The order of the rows is free, but the ids within a row are listed in ascending order, the
    // order in which a structure writes them. FsTFile shows the sum: three i64 fields of 11 bytes,
    // two i32 fields of 7 and the stop byte make 48 bytes. When a row fails, check it against the
    // published field table before editing it; copying the new output into the row would remove
    // the independent check.
    expectShapes({
        {"AnnouncementTAdminTime", fresh<AnnouncementTAdminTime>(),
         zeroFieldsHex({{1, T_I64}, {3, T_I64}, {5, T_I64}})},
        {"AnnouncementTCrawlTemplate", fresh<AnnouncementTCrawlTemplate>(), zeroFieldsHex({{1, T_I64}})},
        {"AnnouncementTSubscribeSource", fresh<AnnouncementTSubscribeSource>(),
         zeroFieldsHex({{1, T_I64}, {8, T_I32}})},
        {"AnnouncementTSubscribeSourceDataOptions", fresh<AnnouncementTSubscribeSourceDataOptions>(),
         zeroFieldsHex({{1, T_BOOL}, {2, T_BOOL}, {3, T_BOOL}, {4, T_BOOL}})},
        {"AnnouncementTSubscribeSourceQuery", fresh<AnnouncementTSubscribeSourceQuery>(),
         zeroFieldsHex({{2, T_I64}, {3, T_I64}, {5, T_I64}, {7, T_I64}})},
        {"AnnouncementTAnnouncementBase", fresh<AnnouncementTAnnouncementBase>(),
         zeroFieldsHex({{1, T_I64}})},
        {"AnnouncementTAnnouncementDetail", fresh<AnnouncementTAnnouncementDetail>(),
         zeroFieldsHex({{1, T_I64}, {6, T_I64}, {7, T_I64}})},
        {"AnnouncementTAnnouncement", fresh<AnnouncementTAnnouncement>(), zeroFieldsHex({{1, T_I64}})},
        {"AnnouncementTAnnouncementDataOptions", fresh<AnnouncementTAnnouncementDataOptions>(),
         zeroFieldsHex({{1, T_BOOL}, {2, T_BOOL}, {3, T_BOOL}, {4, T_BOOL}, {5, T_BOOL}})},
        {"AnnouncementTAnnouncementPage", fresh<AnnouncementTAnnouncementPage>(),
         zeroFieldsHex({{2, T_I64}, {3, T_I64}})},
        {"AnnouncementTAnnouncementQuery", fresh<AnnouncementTAnnouncementQuery>(),
         zeroFieldsHex({{4, T_I64}, {5, T_I64}})},
        {"AnnouncementTAnnouncementUnreadCount", fresh<AnnouncementTAnnouncementUnreadCount>(),
         zeroFieldsHex({{1, T_I64}, {2, T_I64}})},
        {"AnnouncementAnnouncementIndex", fresh<AnnouncementAnnouncementIndex>(), "00"},
        {"NewsTAdminInfo", fresh<NewsTAdminInfo>(),
         zeroFieldsHex({{1, T_I64}, {2, T_I64}, {3, T_I64}, {4, T_I64}})},
        {"NewsTCrawlTemplate", fresh<NewsTCrawlTemplate>(), zeroFieldsHex({{1, T_I64}})},
        {"NewsTSubscribeSource", fresh<NewsTSubscribeSource>(), zeroFieldsHex({{1, T_I64}, {8, T_I16}})},
        {"NewsTSubscribeSourceDataOptions", fresh<NewsTSubscribeSourceDataOptions>(),
         zeroFieldsHex({{1, T_BOOL}, {2, T_BOOL}, {3, T_BOOL}, {4, T_BOOL}})},
        {"NewsTNewsBasic", fresh<NewsTNewsBasic>(), zeroFieldsHex({{4, T_I64}, {7, T_I64}, {8, T_I64}})},
        {"NewsTNewsStat", fresh<NewsTNewsStat>(), zeroFieldsHex({{1, T_I64}, {2, T_I64}})},
        {"NewsTNews", fresh<NewsTNews>(), zeroFieldsHex({{1, T_I64}})},
        {"NewsTNewsDataOptions", fresh<NewsTNewsDataOptions>(),
         zeroFieldsHex(
             {{1, T_BOOL}, {2, T_BOOL}, {3, T_BOOL}, {4, T_BOOL}, {5, T_BOOL}, {6, T_BOOL}, {7, T_BOOL}})},
        {"NewsTNewsPage", fresh<NewsTNewsPage>(), zeroFieldsHex({{2, T_I64}, {3, T_I64}})},
        {"NewsTNewsUnreadCount", fresh<NewsTNewsUnreadCount>(), zeroFieldsHex({{1, T_I64}, {2, T_I64}})},
        {"NewsIndexNews", fresh<NewsIndexNews>(), "00"},
        {"FsTFile", fresh<FsTFile>(),
         zeroFieldsHex({{1, T_I64}, {5, T_I32}, {6, T_I64}, {9, T_I32}, {10, T_I64}})},
        {"ImageListTImageItem", fresh<ImageListTImageItem>(),
         zeroFieldsHex({{1, T_I64}, {2, T_I64}, {3, T_I64}, {5, T_I32}, {6, T_I64}, {9, T_I64}})},
        {"ImageListTImageItemPage", fresh<ImageListTImageItemPage>(), zeroFieldsHex({{2, T_I64}})},
        {"ImageListTImageItemQuery", fresh<ImageListTImageItemQuery>(),
         zeroFieldsHex({{1, T_I64}, {6, T_I32}, {7, T_I64}, {8, T_I64}, {9, T_I32}, {10, T_I32}})},
        {"CategoryTCategory", fresh<CategoryTCategory>(),
         zeroFieldsHex({{1, T_I64}, {2, T_I64}, {5, T_I16}, {6, T_I32}})},
        {"WordListTWordItem", fresh<WordListTWordItem>(), zeroFieldsHex({{1, T_I64}, {5, T_I64}})},
    });
}

// Doubles appear here beside 64-bit integers, and a zero of either is eight zero bytes, so the
// type byte, 04 against 0A, is all that separates them. Gaps in the ids are deliberate parts of
// the expectation: ProductTProductDataOptions goes from 2 to 4, and its ten booleans of 4 bytes
// each plus the stop byte make 41 bytes. Closing the gap by renumbering would break the row.
TEST(BusinessStructuresWireShapeTest, FreshCommerceStructuresWriteExactlyTheirDefaultedFields) {
    // A list need not begin at 1: ProductTProductBase starts at 3, and OrderTOrderPrepareReturn
    // holds just a boolean with id 2, giving 02 00 02 00 00. The widest spread is in
    // OrderTOrderBase, where nine eight-byte fields of 11 bytes, one i32 of 7 and the stop byte
    // add up to 107 bytes. A field added with a default value changes its row, while one without a
    // default leaves the fresh bytes as they are.
    expectShapes({
        {"WaiterTWaiter", fresh<WaiterTWaiter>(), zeroFieldsHex({{1, T_I64}, {2, T_I64}, {4, T_I64}})},
        {"EcomTEcomUser", fresh<EcomTEcomUser>(), zeroFieldsHex({{1, T_I64}, {5, T_I16}, {6, T_I64}})},
        {"ShopTShop", fresh<ShopTShop>(),
         zeroFieldsHex(
             {{1, T_I64}, {3, T_I64}, {4, T_I64}, {5, T_I16}, {6, T_I32}, {7, T_DOUBLE}, {8, T_I32}})},
        {"ShopTShopDetail", fresh<ShopTShopDetail>(),
         zeroFieldsHex({{1, T_I64}, {7, T_DOUBLE}, {8, T_DOUBLE}})},
        {"ShopTShopDataOptions", fresh<ShopTShopDataOptions>(),
         zeroFieldsHex({{1, T_BOOL}, {2, T_BOOL}, {3, T_BOOL}, {4, T_BOOL}})},
        {"ShopTShopQuery", fresh<ShopTShopQuery>(),
         zeroFieldsHex({{1, T_I64}, {2, T_I64}, {6, T_DOUBLE}, {7, T_DOUBLE}})},
        {"ShopTShopPage", fresh<ShopTShopPage>(), zeroFieldsHex({{2, T_I64}})},
        {"ShopTDeliveryTime", fresh<ShopTDeliveryTime>(), "00"},
        {"ShopTDeliveryTimeAssist", fresh<ShopTDeliveryTimeAssist>(), "00"},
        {"ProductTProductDelivery", fresh<ProductTProductDelivery>(),
         zeroFieldsHex({{1, T_I64}, {3, T_DOUBLE}})},
        {"ProductTProductLimit", fresh<ProductTProductLimit>(),
         zeroFieldsHex({{1, T_I64}, {3, T_I64}, {4, T_I64}})},
        {"ProductTProductBase", fresh<ProductTProductBase>(),
         zeroFieldsHex({{3, T_I64},
                        {5, T_I16},
                        {7, T_DOUBLE},
                        {8, T_DOUBLE},
                        {9, T_I64},
                        {10, T_I64},
                        {11, T_I32},
                        {12, T_I32}})},
        {"ProductTProduct", fresh<ProductTProduct>(),
         zeroFieldsHex({{1, T_I64}, {7, T_I64}, {8, T_I32}, {14, T_I64}})},
        {"ProductTProductDataOptions", fresh<ProductTProductDataOptions>(),
         zeroFieldsHex({{1, T_BOOL},
                        {2, T_BOOL},
                        {4, T_BOOL},
                        {5, T_BOOL},
                        {6, T_BOOL},
                        {7, T_BOOL},
                        {8, T_BOOL},
                        {9, T_BOOL},
                        {10, T_BOOL},
                        {11, T_BOOL}})},
        {"ProductTProductQuery", fresh<ProductTProductQuery>(), zeroFieldsHex({{1, T_I64}, {2, T_I64}})},
        {"ProductTProductPage", fresh<ProductTProductPage>(), zeroFieldsHex({{2, T_I64}})},
        {"ProductTProductAssessing", fresh<ProductTProductAssessing>(),
         zeroFieldsHex({{1, T_I64}, {3, T_I32}, {5, T_I64}})},
        {"ProductTProductAssessingQuery", fresh<ProductTProductAssessingQuery>(),
         zeroFieldsHex({{1, T_I64}, {2, T_I64}, {3, T_I64}})},
        {"ProductTProductAssessingPage", fresh<ProductTProductAssessingPage>(), zeroFieldsHex({{3, T_I64}})},
        {"ProductListTProductListItem", fresh<ProductListTProductListItem>(),
         zeroFieldsHex({{1, T_I64}, {4, T_I64}, {5, T_I32}})},
        {"ProductListTProductListItemDataOptions", fresh<ProductListTProductListItemDataOptions>(),
         zeroFieldsHex({{1, T_BOOL}})},
        {"ProductListTProductListDefinition", fresh<ProductListTProductListDefinition>(),
         zeroFieldsHex({{1, T_I64}, {3, T_I64}, {6, T_I32}, {8, T_I32}, {9, T_I32}})},
        {"ProductListTProductListDefinitionOptions", fresh<ProductListTProductListDefinitionOptions>(),
         zeroFieldsHex({{1, T_BOOL}, {2, T_BOOL}})},
        {"ProductListTProductListItemQuery", fresh<ProductListTProductListItemQuery>(),
         zeroFieldsHex({{1, T_I64}, {2, T_I64}, {3, T_I64}})},
        {"ProductListTProductListItemPage", fresh<ProductListTProductListItemPage>(),
         zeroFieldsHex({{2, T_I64}})},
        {"CartTCartItem", fresh<CartTCartItem>(), zeroFieldsHex({{1, T_I64}, {3, T_I32}})},
        {"CartTCartShopItem", fresh<CartTCartShopItem>(), "00"},
        {"CartTCart", fresh<CartTCart>(), zeroFieldsHex({{1, T_I64}, {3, T_DOUBLE}, {4, T_I32}})},
        {"OrderTOrderItem", fresh<OrderTOrderItem>(),
         zeroFieldsHex({{1, T_I64}, {2, T_I64}, {4, T_I32}, {5, T_DOUBLE}})},
        {"OrderTProductItem", fresh<OrderTProductItem>(),
         zeroFieldsHex({{1, T_I64}, {2, T_I64}, {3, T_I32}})},
        {"OrderTOrderDelivery", fresh<OrderTOrderDelivery>(),
         zeroFieldsHex({{1, T_I64}, {11, T_I64}, {12, T_I64}, {13, T_I64}, {14, T_I64}})},
        {"OrderTOrderBase", fresh<OrderTOrderBase>(),
         zeroFieldsHex({{1, T_I64},
                        {5, T_I64},
                        {8, T_DOUBLE},
                        {9, T_DOUBLE},
                        {10, T_DOUBLE},
                        {11, T_DOUBLE},
                        {12, T_I64},
                        {13, T_I64},
                        {14, T_I64},
                        {16, T_I32}})},
        {"OrderTOrderDeal", fresh<OrderTOrderDeal>(),
         zeroFieldsHex({{1, T_I64}, {2, T_DOUBLE}, {4, T_DOUBLE}})},
        {"OrderTOrder", fresh<OrderTOrder>(), zeroFieldsHex({{1, T_I64}, {3, T_I64}})},
        {"OrderTOrderDataOptions", fresh<OrderTOrderDataOptions>(),
         zeroFieldsHex({{1, T_BOOL}, {2, T_BOOL}, {4, T_BOOL}, {5, T_BOOL}})},
        {"OrderTOrderQuery", fresh<OrderTOrderQuery>(), zeroFieldsHex({{1, T_I64}, {5, T_I32}, {6, T_I32}})},
        {"OrderTOrderPage", fresh<OrderTOrderPage>(), zeroFieldsHex({{2, T_I64}})},
        {"OrderTOrderPrepare", fresh<OrderTOrderPrepare>(),
         zeroFieldsHex({{1, T_I64}, {6, T_DOUBLE}, {7, T_DOUBLE}, {8, T_DOUBLE}, {9, T_I32}})},
        {"OrderTOrderCreate", fresh<OrderTOrderCreate>(),
         zeroFieldsHex({{1, T_I64}, {11, T_I64}, {12, T_I64}})},
        {"OrderTOrderErrorObject", fresh<OrderTOrderErrorObject>(), zeroFieldsHex({{1, T_I64}, {3, T_I64}})},
        {"OrderTOrderBatchError", fresh<OrderTOrderBatchError>(), "00"},
        {"OrderTOrderBatchException", fresh<OrderTOrderBatchException>(), "00"},
        {"OrderTOrderPrepareReturn", fresh<OrderTOrderPrepareReturn>(), zeroFieldsHex({{2, T_BOOL}})},
        {"OrderTOrderReturn", fresh<OrderTOrderReturn>(), zeroFieldsHex({{2, T_BOOL}})},
        {"ReceivingTReceivingAddress", fresh<ReceivingTReceivingAddress>(),
         zeroFieldsHex({{1, T_I64}, {2, T_I64}, {3, T_I64}, {4, T_I64}})},
        {"ReceivingTReceivingPerson", fresh<ReceivingTReceivingPerson>(),
         zeroFieldsHex({{1, T_I64}, {2, T_I64}})},
        {"ReceivingTAddressPage", fresh<ReceivingTAddressPage>(), zeroFieldsHex({{2, T_I64}})},
        {"ReceivingTPersonPage", fresh<ReceivingTPersonPage>(), zeroFieldsHex({{2, T_I64}})},
        {"ReceivingTReceivingQuery", fresh<ReceivingTReceivingQuery>(),
         zeroFieldsHex({{1, T_I32}, {2, T_I32}})},
        {"ShopIndexTShopIndex", fresh<ShopIndexTShopIndex>(), zeroFieldsHex({{3, T_I32}})},
        {"ShopIndexTShopIndexCategory", fresh<ShopIndexTShopIndexCategory>(), zeroFieldsHex({{1, T_I64}})},
        {"ShopIndexTShopAssessingQuery", fresh<ShopIndexTShopAssessingQuery>(),
         zeroFieldsHex({{1, T_I64}, {2, T_I64}, {3, T_I64}})},
        {"ShopIndexTShopAssessingPage", fresh<ShopIndexTShopAssessingPage>(), zeroFieldsHex({{2, T_I64}})},
        {"IndexTakeawayIndex", fresh<IndexTakeawayIndex>(), "00"},
        {"IndexTakeawayIndexDataOptions", fresh<IndexTakeawayIndexDataOptions>(), "00"},
        {"ShopListTShopList", fresh<ShopListTShopList>(), "00"},
    });
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
