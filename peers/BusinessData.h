#pragma once

// The records behind the local content and commerce peers, in the wire types of Apache's C++
// generator (made from our IDL in the build folder). Money is in yuan, times in milliseconds since
// 1970.

#include "Announcement_types.h"
#include "Cart_types.h"
#include "Category_types.h"
#include "Domain_types.h"
#include "ImageList_types.h"
#include "News_types.h"
#include "Order_types.h"
#include "ProductList_types.h"
#include "Product_types.h"
#include "Receiving_types.h"
#include "Shop_types.h"
#include "WordList_types.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace peers {

struct BusinessData {
    int64_t now = 0;         // the data set's present
    int64_t userId = 0;      // the shop user of every session
    int64_t nextId = 90000;  // ids of new carts lines, orders, addresses, persons, assessments
    // How the session user signs a goods comment (name, department, sex, head); its id is userId.
    Ecom::TEcomUser shopper;

    // Takeaway home, shops and goods.
    std::vector<Category::TCategory> categories;
    std::vector<ImageList::TImageItem> posters;
    std::map<int64_t, int64_t> posterHits;  // image item id -> hits
    // With their detail. A shop's `commentCount` here ranks it among the popular shops (人气); an
    // answer tells the number of its comments in its place, and their stars in place of its `star`.
    std::vector<Shop::TShop> shops;
    std::map<int64_t, std::set<std::string>> shopCategoryKeys;  // shop id -> category keys
    // shop id -> days ("HH:mm" slots by the day's distance from the present's date, in local time)
    std::map<int64_t, Shop::TDeliveryTime> deliveryTimes;
    // Each with its shop and category; the pieces sold and the buyers (`soldCount`,
    // `soldOrderCount`) are the shop's, moved by every order, whoever ordered. An answer tells the
    // number of its comments and their stars in place of its `ratingCount` and `ratingScore`.
    std::vector<Product::TProduct> products;
    std::map<int64_t, int64_t> stock;                               // product id -> pieces left
    std::vector<ProductList::TProductListDefinition> productLists;  // with their items
    std::vector<Product::TProductAssessing> assessments;
    std::vector<WordList::TWordItem> shopWords;
    std::vector<WordList::TWordItem> goodsWords;

    // The session user's cart, orders, addresses and receiving persons. What their orders hold of a
    // goods item counts against the goods' limit: a goods item tells its caller what they ordered of
    // it (its `orderCount`), never what others did.
    std::vector<Cart::TCartItem> cart;
    std::vector<Order::TOrder> orders;
    std::vector<Receiving::TReceivingAddress> addresses;
    std::vector<Receiving::TReceivingPerson> persons;
    std::map<std::string, std::string> sentCodes;  // mobile -> verification code sent
    std::set<int64_t> shopsWithoutLastChoice;  // shops whose prepared order names no last person or address

    // Schools with their campuses that shops deliver to: a shop's own list, else `schools`.
    std::vector<Domain::TSchool> schools;
    std::map<int64_t, std::vector<Domain::TSchool>> shopSchools;

    // News and announcements.
    std::vector<News::TSubscribeSource> newsSources;
    std::vector<News::TNews> news;
    std::vector<Announcement::TSubscribeSource> announceSources;
    std::map<int64_t, int64_t> announceSourceApp;  // source id -> application id
    std::vector<Announcement::TAnnouncement> announcements;

    const Shop::TShop* shop(int64_t shopId) const;
    const Product::TProduct* product(int64_t productId) const;
};

// The demo data set: shops around one campus with goods, categories and delivery days counted from
// `nowMs`, a cart, orders, addresses and receiving persons of the user `userId`, news and
// announcement sources with their items, and the takeaway home's posters.
BusinessData businessDemoData(int64_t nowMs, int64_t userId);
// The takeaway home's shops of a category long enough to page (peers/demo/TakeawayTkbaseDemo.cpp).
void addTakeawayHomeDemo(BusinessData& d);
// The shop pages' canteen of forty goods with its comments, and a new shop without goods.
void addShopPageDemo(BusinessData& d, int64_t nowMs);
// The demo's schools, more receiving persons and addresses, and a cart over three shops with goods
// off sale and a purchase limit.
void addTakeawayTkcartDemo(BusinessData& d, int64_t nowMs, int64_t userId);
// The order lists' demo orders: a screenful and more of open orders, every status, an order of two
// goods, and a shop the user has never ordered from.
void addTakeawayOrderDemo(BusinessData& data);
// The goods pages' part of the demo: goods off sale, bare or sold out, and a goods item's comments.
void addTakeawayGoodsDemo(BusinessData& d);

}  // namespace peers
