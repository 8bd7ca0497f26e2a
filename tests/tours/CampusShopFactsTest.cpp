// The takeaway shop tells each fact one way: every list and page of the shop a student reads (the
// takeaway home, the shop lists, the shop pages and menus, the goods lists, searches and pages, the
// comments, the cart and the orders) is read as 小明 and as 小红 through the platform's services,
// and every fact two answers tell of one shop, goods item or order must be the same in both: a
// shop's row against its page, a goods row against its page, an order's row against its page and
// its lines against its totals, a count against the length of the list it stands beside, a goods
// comment's author against their page. Then again after 小红 orders, cancels and comments.
#include "CampusRecordReads.h"
#include "TakeawayPlatform.h"

#include "support/TestSupport.h"
#include "support/TourFixture.h"

#include "ODomainService.h"
#include "OProductListService.h"
#include "OShopListService.h"
#include "OShopService.h"
#include "OTakeawayIndexService.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringList>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

using campus_record_reads::kHong;
using campus_record_reads::kMing;
using campus_record_reads::PersonPages;
using campus_record_reads::text;
using takeaway_platform::Platform;
using takeaway_platform::platformSession;
using takeaway_platform::Takeaway;
using testing_support::tourPeers;

QString money(double value) { return QString::number(value, 'f', 2); }

// What the answers told of each fact: by subject and fact, each value told with where it was told.
class Facts {
public:
    void tell(const QString& subject, const QString& fact, const QString& value, const QString& where) {
        QStringList& places = _told[subject + " " + fact][value];
        if (places.size() < 3) places << where;
    }
    // A difference the answers themselves show (a total against the lines it sums).
    void wrong(const QString& what) { _wrong << what; }

    // Every fact told more than one way, with where each way was told.
    QStringList differences() const {
        QStringList out = _wrong;
        for (const auto& [fact, values] : _told) {
            if (values.size() < 2) continue;
            QStringList ways;
            for (const auto& [value, places] : values)
                ways << "\"" + value + "\" (" + places.join(", ") + ")";
            out << fact + ": " + ways.join(" against ");
        }
        return out;
    }

private:
    std::map<QString, std::map<QString, QStringList>> _told;
    QStringList _wrong;
};

QString shopSubject(int64_t id) { return "shop " + QString::number(id); }
QString goodsSubject(int64_t id) { return "goods " + QString::number(id); }

// A shop as a row or a page tells it.
void tellShop(Facts& facts, const Shop::TShop& shop, const QString& where) {
    const QString s = shopSubject(shop.shopId);
    facts.tell(s, "name", QString::fromStdString(shop.name), where);
    facts.tell(s, "picture", QString::number(shop.logoId), where);
    facts.tell(s, "background", QString::number(shop.bgId), where);
    facts.tell(s, "rating", QString::number(shop.star), where);
    facts.tell(s, "comments", QString::number(shop.commentCount), where);
    facts.tell(s, "minimum", money(shop.deliveryFloorAmount), where);
    facts.tell(s, "minutes", QString::number(shop.deliveryTimeconsuming), where);
    facts.tell(s, "feature", QString::fromStdString(shop.feature), where);
    facts.tell(s, "open", QString::number(shop.status), where);
    facts.tell(s, "hours", QString::fromStdString(shop.detail.businessTime), where);
    facts.tell(s, "address", QString::fromStdString(shop.detail.address), where);
    facts.tell(s, "telephone", QString::fromStdString(shop.detail.telephone), where);
}

// A goods item as a row or a page tells it, with its shop.
void tellGoods(Facts& facts, const Product::TProduct& goods, const QString& where) {
    const QString g = goodsSubject(goods.id);
    facts.tell(g, "name", QString::fromStdString(goods.base.name), where);
    facts.tell(g, "picture", QString::number(goods.base.iconId), where);
    facts.tell(g, "price", money(goods.base.currentPrice), where);
    facts.tell(g, "original price", money(goods.base.originalPrice), where);
    facts.tell(g, "unit", QString::fromStdString(goods.base.unit), where);
    facts.tell(g, "sold", QString::number(goods.base.soldCount), where);
    facts.tell(g, "buyers", QString::number(goods.base.soldOrderCount), where);
    facts.tell(g, "ordered by the reader", QString::number(goods.orderCount), where);
    facts.tell(g, "ratings", QString::number(goods.ratingCount), where);
    facts.tell(g, "stars", QString::number(goods.base.ratingScore), where);
    facts.tell(g, "on sale", QString::number(goods.status), where);
    QStringList limits;
    for (const auto& limit : goods.productLimit)
        limits << QStringLiteral("%1:%2").arg(limit.type).arg(limit.t1);
    facts.tell(g, "limit", limits.join(","), where);
    QStringList fees;
    for (const auto& delivery : goods.productDelivery)
        fees << QStringLiteral("%1:%2").arg(delivery.deliveryType).arg(money(delivery.fee));
    facts.tell(g, "delivery fee", fees.join(","), where);
    facts.tell(g, "shop", QString::number(goods.shop.shopId), where);
    if (goods.shop.shopId != 0) tellShop(facts, goods.shop, where + "'s shop");
}

// An order as a row or its page tells it; its totals against its lines.
void tellOrder(Facts& facts, const Order::TOrder& order, const QString& where) {
    const QString o = "order " + QString::number(order.id);
    facts.tell(o, "number", QString::fromStdString(order.no), where);
    facts.tell(o, "state", QString::number(order.base.status), where);
    facts.tell(o, "time", QString::number(order.base.createTime), where);
    facts.tell(o, "shop", QString::number(order.shopId), where);
    facts.tell(o, "shop name", QString::fromStdString(order.shop.name), where);
    facts.tell(o, "goods total", money(order.base.itemAmount), where);
    facts.tell(o, "order total", money(order.base.orderAmount), where);
    facts.tell(o, "paid", money(order.base.factAmount), where);
    facts.tell(o, "recipient", QString::fromStdString(order.delivery.recipientName), where);
    QStringList lines;
    double sum = 0;
    for (const auto& line : order.orderItems) {
        lines << QStringLiteral("%1x%2=%3").arg(line.product.id).arg(line.quantity).arg(money(line.subTotal));
        sum += line.subTotal;
        if (money(line.subTotal) != money(line.product.base.currentPrice * line.quantity))
            facts.wrong(o + " " + where + ": the line of goods " + QString::number(line.product.id) +
                        " costs " + money(line.subTotal) + " for " + QString::number(line.quantity) + " at " +
                        money(line.product.base.currentPrice));
        // What the goods were when ordered is the order's; their name and picture are the goods'.
        const QString g = goodsSubject(line.product.id);
        facts.tell(g, "name", QString::fromStdString(line.product.base.name), where + "'s line");
        facts.tell(g, "picture", QString::number(line.product.base.iconId), where + "'s line");
        if (line.product.shop.shopId != order.shopId)
            facts.wrong(o + " " + where + ": a line of goods " + QString::number(line.product.id) +
                        " of shop " + QString::number(line.product.shop.shopId));
    }
    facts.tell(o, "lines", lines.join(" "), where);
    if (money(sum) != money(order.base.itemAmount))
        facts.wrong(o + " " + where + ": its lines sum to " + money(sum) + ", its goods total says " +
                    money(order.base.itemAmount));
    if (order.shopId != 0) {
        facts.tell(shopSubject(order.shopId), "name", QString::fromStdString(order.shop.name), where);
        facts.tell(shopSubject(order.shopId), "picture", QString::number(order.shop.logoId), where);
        facts.tell(shopSubject(order.shopId), "address", QString::fromStdString(order.shop.detail.address),
                   where);
    }
}

// A count against the list it stands beside.
void tellCount(Facts& facts, const QString& what, int64_t count, int64_t length) {
    if (count != length)
        facts.wrong(what + " says " + QString::number(count) + ", its list has " + QString::number(length));
}

// One student's reading of every list and page of the shop.
class ShopReader {
public:
    ShopReader(peers::ThriftTestServer& thrift, const char* student)
        : _platform{thrift, platformSession(thrift, student)}, _student(student) {}

    // Reads everything and tells its facts.
    Facts readAll() {
        Facts facts;
        _shops.clear();
        _goods.clear();
        _lists.clear();
        readHome(facts);
        for (const int64_t shop : std::set<int64_t>(_shops)) readShop(facts, shop);
        for (const auto& [id, key] : std::map<int64_t, std::string>(_lists)) readList(facts, id, key);
        for (const int64_t goods : std::set<int64_t>(_goods)) readGoods(facts, goods);
        readCart(facts);
        readOrders(facts);
        return facts;
    }

    // The goods comments of a goods item (top reviewers and the latest, first page).
    std::vector<Product::TProductAssessing> commentsOf(int64_t goods) {
        std::string refused;
        std::vector<Product::TProductAssessing> all =
            takeaway_platform::goodsComments(_platform, goods, refused);
        EXPECT_EQ(refused, std::string()) << _student << " asking for the comments of goods " << goods;
        return all;
    }
    Product::TProduct goods(int64_t id) {
        Product::TProduct out;
        call<Product::OProductServiceClient>(
            "oProductService", [&](auto& c) { c.send_get(id, {}); }, [&](auto& c) { c.recv_get(out); });
        return out;
    }
    Shop::TShop shop(int64_t id) {
        Shop::TShop out;
        call<Shop::OShopServiceClient>(
            "oShopService", [&](auto& c) { c.send_getShop(id, {}); }, [&](auto& c) { c.recv_getShop(out); });
        return out;
    }
    std::vector<Order::TOrder> orders() {
        Order::TOrderQuery query;
        query.limit = 1000;
        Order::TOrderPage page;
        call<Order::OOrderServiceClient>(
            "oOrderService", [&](auto& c) { c.send_query(query, {}); }, [&](auto& c) { c.recv_query(page); });
        return page.items;
    }
    const Platform& platform() const { return _platform; }

private:
    template <typename Client>
    void call(const char* service, const std::function<void(Client&)>& send,
              const std::function<void(Client&)>& receive) {
        const std::string refused = _platform.call<Client>(QString::fromLatin1(service), send, receive);
        EXPECT_EQ(refused, std::string()) << _student << " asking " << service;
    }

    void readHome(Facts& facts) {
        Index::TakeawayIndex home;
        call<Index::OTakeawayIndexServiceClient>(
            "oTakeawayIndexService", [](auto& c) { c.send_getTakeawayIndex({}); },
            [&](auto& c) { c.recv_getTakeawayIndex(home); });
        for (const auto& shop : home.hotShopList.items) see(facts, shop, "the takeaway home's hot shops");
        seeList(facts, home.recommendProductList, "the takeaway home's recommended goods");
        ShopList::TShopList hot;
        call<ShopList::OShopListServiceClient>(
            "oShopListService", [](auto& c) { c.send_getShopList("hot", 20, {}); },
            [&](auto& c) { c.recv_getShopList(hot); });
        for (const auto& shop : hot.items) see(facts, shop, "the hot shop list");
        std::vector<std::string> keys{""};
        for (const auto& category : home.categories) keys.push_back(category.key);
        for (const std::string& key : keys) {
            const QString where = key.empty() ? QStringLiteral("the shop list")
                                              : "the shop list of " + QString::fromStdString(key);
            std::vector<Shop::TShop> rows;
            int64_t total = 0;
            for (int offset = 0; offset < 400; offset += 20) {
                Shop::TShopQuery query;
                query.offset = offset;
                query.limit = 20;
                query.catKey = key;
                Shop::TShopPage page;
                call<Shop::OShopServiceClient>(
                    "oShopService", [&](auto& c) { c.send_queryShop(query, {}); },
                    [&](auto& c) { c.recv_queryShop(page); });
                rows.insert(rows.end(), page.items.begin(), page.items.end());
                total = page.total;
                if (page.items.empty() || int64_t(rows.size()) >= total) break;
            }
            for (const auto& shop : rows) see(facts, shop, where);
            tellCount(facts, where + "'s total", total, int64_t(rows.size()));
        }
    }

    void readShop(Facts& facts, int64_t id) {
        const QString s = shopSubject(id);
        tellShop(facts, shop(id), s + "'s page");
        ShopIndex::TShopIndex index;
        call<ShopIndex::OShopIndexServiceClient>(
            "oShopIndexService", [&](auto& c) { c.send_index(id, {}, {}); },
            [&](auto& c) { c.recv_index(index); });
        tellShop(facts, index.shop, s + "'s menu page");
        for (const auto& category : index.categorys)
            for (const auto& goods : category.products) see(facts, goods, s + "'s menu");
        facts.tell(s, "cart pieces", QString::number(index.quantity), s + "'s menu page");

        ShopIndex::TShopAssessingQuery query;
        query.shopId = id;
        query.limit = 1000;
        ShopIndex::TShopAssessingPage comments;
        call<ShopIndex::OShopIndexServiceClient>(
            "oShopIndexService", [&](auto& c) { c.send_queryShopAssessing(query); },
            [&](auto& c) { c.recv_queryShopAssessing(comments); });
        facts.tell(s, "comments", QString::number(comments.items.size()), s + "'s comments");
        for (const auto& comment : comments.items) tellGoods(facts, comment.product, s + "'s comments");
        tellCount(facts, s + "'s comments' total", comments.total, int64_t(comments.items.size()));

        std::vector<ProductList::TProductListDefinition> lists;
        call<ProductList::OProductListServiceClient>(
            "oProductListService", [&](auto& c) { c.send_getProductListDefinitionByShopId(id, {}); },
            [&](auto& c) { c.recv_getProductListDefinitionByShopId(lists); });
        for (const auto& list : lists)
            seeList(facts, list, s + "'s list " + QString::fromStdString(list.name));

        Product::TProductQuery all;
        all.limit = 1000;
        all.shopIds = {id};
        all.orders = {2};
        Product::TProductPage page;
        call<Product::OProductServiceClient>(
            "oProductService", [&](auto& c) { c.send_queryProduct(all, {}); },
            [&](auto& c) { c.recv_queryProduct(page); });
        for (const auto& goods : page.items) see(facts, goods, s + "'s goods");
        tellCount(facts, s + "'s goods' total", page.total, int64_t(page.items.size()));

        Domain::TSchoolQuery schools;
        schools.shopId = id;
        schools.limit = 1000;
        Domain::TSchoolPage delivered;
        call<Domain::ODomainServiceClient>(
            "oDomainService", [&](auto& c) { c.send_querySchool(schools); },
            [&](auto& c) { c.recv_querySchool(delivered); });
        tellCount(facts, s + "'s schools' total", delivered.total, int64_t(delivered.items.size()));

        Shop::TShopQuery byName;
        byName.keyWord = index.shop.name;
        byName.limit = 1000;
        Shop::TShopPage found;
        call<Shop::OShopServiceClient>(
            "oShopService", [&](auto& c) { c.send_queryShop(byName, {}); },
            [&](auto& c) { c.recv_queryShop(found); });
        for (const auto& row : found.items) see(facts, row, "the shop search");
    }

    void readList(Facts& facts, int64_t id, const std::string& key) {
        const QString where = "the goods list " + QString::fromStdString(key);
        ProductList::TProductListItemQuery query;
        query.definitionId = id;
        query.limit = 1000;
        ProductList::TProductListItemPage page;
        call<ProductList::OProductListServiceClient>(
            "oProductListService", [&](auto& c) { c.send_queryProductListItem(query, {}); },
            [&](auto& c) { c.recv_queryProductListItem(page); });
        for (const auto& item : page.items) see(facts, item.product, where);
        tellCount(facts, where + "'s total", page.total, int64_t(page.items.size()));
        if (key.empty()) return;
        ProductList::TProductListDefinition definition;
        call<ProductList::OProductListServiceClient>(
            "oProductListService", [&](auto& c) { c.send_getTProductListDefinitionByKey(key, {}); },
            [&](auto& c) { c.recv_getTProductListDefinitionByKey(definition); });
        seeList(facts, definition, where + " by its key");
        std::vector<ProductList::TProductListItem> items;
        call<ProductList::OProductListServiceClient>(
            "oProductListService", [&](auto& c) { c.send_getTProductListItemByKey(key, {}); },
            [&](auto& c) { c.recv_getTProductListItemByKey(items); });
        for (const auto& item : items) see(facts, item.product, where + "'s items by its key");
    }

    void readGoods(Facts& facts, int64_t id) {
        const QString g = goodsSubject(id);
        const Product::TProduct page = goods(id);
        tellGoods(facts, page, g + "'s page");
        const auto comments = commentsOf(id);
        facts.tell(g, "ratings", QString::number(comments.size()), g + "'s comments");
        for (const auto& comment : comments) tellGoods(facts, comment.product, g + "'s comments");
        for (const auto& comment : comments)
            if (comment.product.id != id)
                facts.wrong(g + "'s comments: one is of goods " + QString::number(comment.product.id));
        if (page.status != 1) return;
        Order::TProductItem item;
        item.productId = id;
        item.quantity = 1;
        // As the client asks: a batch error (sold out, the shop closed) comes with the preparation.
        Order::TOrderPrepareReturn prepared;
        call<Order::OOrderServiceClient>(
            "oOrderService", [&](auto& c) { c.send_getOrderPreparesWithEx({item}, {}, {}); },
            [&](auto& c) { c.recv_getOrderPreparesWithEx(prepared); });
        for (const auto& prepare : prepared.orderPrepares) {
            tellShop(facts, prepare.shop, g + "'s order confirmation");
            for (const auto& line : prepare.orderItems)
                tellGoods(facts, line.product, g + "'s order confirmation");
        }
        Product::TProductQuery query;
        query.keyWord = page.base.name;
        query.limit = 1000;
        Product::TProductPage found;
        call<Product::OProductServiceClient>(
            "oProductService", [&](auto& c) { c.send_searchProduct(query, {}); },
            [&](auto& c) { c.recv_searchProduct(found); });
        for (const auto& row : found.items) tellGoods(facts, row, "the goods search");
        tellCount(facts, "the goods search for " + QString::fromStdString(page.base.name) + "'s total",
                  found.total, int64_t(found.items.size()));
    }

    void readCart(Facts& facts) {
        Cart::TCart cart;
        call<Cart::OCartServiceClient>(
            "oCartService", [](auto& c) { c.send_getCart({}, {}); }, [&](auto& c) { c.recv_getCart(cart); });
        int32_t count = 0;
        call<Cart::OCartServiceClient>(
            "oCartService", [](auto& c) { c.send_total(); }, [&](auto& c) { count = c.recv_total(); });
        int64_t pieces = 0;
        double sum = 0;
        for (const auto& group : cart.shopItems) {
            int64_t ofShop = 0;
            tellShop(facts, group.shop, "the cart");
            for (const auto& line : group.items) {
                tellGoods(facts, line.product, "the cart");
                ofShop += line.quantity;
                sum += line.product.base.currentPrice * line.quantity;
            }
            pieces += ofShop;
            // A shop whose menu page was not read is read for its count of the cart's pieces.
            if (!_shops.count(group.shop.shopId)) readShop(facts, group.shop.shopId);
            facts.tell(shopSubject(group.shop.shopId), "cart pieces", QString::number(ofShop), "the cart");
        }
        tellCount(facts, "the cart button's count", count, pieces);
        if (money(sum) != money(cart.total))
            facts.wrong("the cart's total says " + money(cart.total) + ", its lines sum to " + money(sum));
    }

    void readOrders(Facts& facts) {
        const std::vector<Order::TOrder> all = orders();
        std::map<int64_t, int64_t> held;
        for (const auto& order : all) {
            tellOrder(facts, order, "the order list");
            Order::TOrder page;
            call<Order::OOrderServiceClient>(
                "oOrderService", [&](auto& c) { c.send_getOrder(order.id, {}); },
                [&](auto& c) { c.recv_getOrder(page); });
            tellOrder(facts, page, "its page");
            Order::TOrder byNo;
            call<Order::OOrderServiceClient>(
                "oOrderService", [&](auto& c) { c.send_getOrderByNo(order.no, {}); },
                [&](auto& c) { c.recv_getOrderByNo(byNo); });
            tellOrder(facts, byNo, "its page by number");
            for (const auto& line : order.orderItems)
                held[line.product.id] += order.base.status == 6 || order.base.status == 0 ? 0 : line.quantity;
        }
        // The tabs split the list: each order in one of them.
        int64_t inTabs = 0;
        for (const auto& tab : {Takeaway::openTab(), Takeaway::finishedTab()}) {
            Order::TOrderQuery query;
            query.status = tab;
            query.limit = 1000;
            Order::TOrderPage page;
            call<Order::OOrderServiceClient>(
                "oOrderService", [&](auto& c) { c.send_query(query, {}); },
                [&](auto& c) { c.recv_query(page); });
            for (const auto& order : page.items) tellOrder(facts, order, "an order tab");
            tellCount(facts, "an order tab's total", page.total, int64_t(page.items.size()));
            inTabs += int64_t(page.items.size());
        }
        tellCount(facts, "the order list", int64_t(all.size()), inTabs);
        // What the goods say the reader ordered is what their orders hold.
        for (const auto& [id, pieces] : held) {
            facts.tell(goodsSubject(id), "ordered by the reader", QString::number(pieces), "the orders");
            if (!_goods.count(id)) readGoods(facts, id);
        }
    }

    void see(Facts& facts, const Shop::TShop& shop, const QString& where) {
        _shops.insert(shop.shopId);
        tellShop(facts, shop, where);
    }
    void see(Facts& facts, const Product::TProduct& goods, const QString& where) {
        _goods.insert(goods.id);
        if (goods.shop.shopId != 0) _shops.insert(goods.shop.shopId);
        tellGoods(facts, goods, where);
    }
    void seeList(Facts& facts, const ProductList::TProductListDefinition& list, const QString& where) {
        _lists.emplace(list.id, list.key);
        for (const auto& item : list.items) see(facts, item.product, where);
        tellCount(facts, where + "'s count", list.count, int64_t(list.items.size()));
    }

    Platform _platform;
    std::string _student;
    std::set<int64_t> _shops;
    std::set<int64_t> _goods;
    std::map<int64_t, std::string> _lists;
};

// Every difference both students' readings show, each line naming the reader.
QStringList differencesOf(ShopReader& ming, ShopReader& hong) {
    QStringList out;
    for (const QString& d : ming.readAll().differences()) out << "小明: " + d;
    for (const QString& d : hong.readAll().differences()) out << "小红: " + d;
    return out;
}

QByteArray pictureAt(QNetworkAccessManager& manager, const QString& url) {
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(url)));
    if (!testing_support::spinUntil([reply] { return reply->isFinished(); })) return {};
    const QByteArray body = reply->readAll();
    delete reply;
    return body.isEmpty() ? QByteArray() : QCryptographicHash::hash(body, QCryptographicHash::Sha1);
}

// The author of a goods comment against their page: name, department and head.
QStringList authorDifferences(QNetworkAccessManager& manager, PersonPages& pages,
                              const Product::TProductAssessing& comment) {
    QStringList out;
    const QString code = QString::number(comment.user.id);
    const QJsonObject& page = pages.of(code);
    if (page.isEmpty()) return {"comment " + QString::number(comment.id) + ": " + code + " has no page"};
    const auto same = [&](const char* what, const QString& row, const QString& onPage) {
        if (row != onPage)
            out << QStringLiteral("comment %1 by %2: %3 \"%4\", the page's \"%5\"")
                       .arg(comment.id)
                       .arg(code, QLatin1String(what), row, onPage);
    };
    same("name", QString::fromStdString(comment.user.nickname), text(page.value("nameUser")));
    same("department", QString::fromStdString(comment.user.departmentName),
         text(page.value("nameDepartment")));
    const QString head =
        tourPeers()->http.url("/fs/user-avatar/" + QString::number(comment.user.avatar)).toString();
    const QByteArray headPicture = pictureAt(manager, head);
    if (headPicture.isEmpty() || headPicture != pictureAt(manager, text(page.value("photoUser"))))
        out << QStringLiteral("comment %1 by %2: the head is not the page's photo").arg(comment.id).arg(code);
    return out;
}

// Failed before: a goods row carried a copy of its shop made with the data set, so the takeaway
// home's recommended goods, a menu, a goods list and a goods page told a shop's comment count the
// shop's rows and page did not (小明: "shop 2001 comments: \"326\" (the takeaway home's recommended
// goods's shop, shop 2001's menu's shop, ...) against \"42\" (the takeaway home's hot shops, the hot
// shop list, the shop list)"), and every goods row its number of ratings as a figure of its own beside
// its comments ("goods 3004 ratings: \"1\" (goods 3004's comments) against \"192\" (the takeaway
// home's recommended goods, shop 2002's menu, ...)"). Then a goods comment's goods were the copy the
// comment was made with ("goods 3004 limit: \"1:200\" (shop 2002's comments, goods 3004's comments)
// against \"1:9\" (the takeaway home's recommended goods, ...)"), and an order confirmation's shop
// the data set's ("shop 2002 comments: \"1\" (the takeaway home's hot shops, ...) against \"518\"
// (goods 3004's order confirmation, ...)").
TEST(CampusShopFacts, EveryListAndPageOfTheShopTellsEachFactOneWay) {
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    ShopReader ming(tourPeers()->thrift, kMing);
    ShopReader hong(tourPeers()->thrift, kHong);
    EXPECT_EQ(differencesOf(ming, hong).join("\n").toStdString(), std::string());
}

// Failed before: the same differences after each move, and her comment did not count among the
// goods' ratings (ratingCount stayed where it was).
// After 小红 orders, cancels and comments, both students' shop still tells each fact one way, and
// what she did shows: the pieces sold and the buyers move for both, what she ordered for her alone,
// her order in her list and not in his, her comment in the goods' and the shop's comments, signed
// as her page shows her.
TEST(CampusShopFacts, WhatAStudentDoesInTheShopShowsOneWayToBoth) {
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    constexpr int64_t kShop = 2002;
    constexpr int64_t kGoods = 3004;  // 珍珠奶茶
    ShopReader ming(tourPeers()->thrift, kMing);
    ShopReader hong(tourPeers()->thrift, kHong);
    const Product::TProduct before = hong.goods(kGoods);
    const int64_t hisOrdered = ming.goods(kGoods).orderCount;
    const int64_t shopComments = ming.shop(kShop).commentCount;
    const size_t hisOrders = ming.orders().size();

    Takeaway takeaway;
    ASSERT_EQ(takeaway.submitLines(kShop, {{kGoods, 2}}, "小红")(hong.platform()).value("state").toInt(), 1);
    const int64_t order = takeaway.made().value("{order}").toLongLong();
    EXPECT_EQ(differencesOf(ming, hong).join("\n").toStdString(), std::string()) << "after her order";
    for (ShopReader* reader : {&ming, &hong}) {
        const Product::TProduct now = reader->goods(kGoods);
        EXPECT_EQ(now.base.soldCount, before.base.soldCount + 2);
        EXPECT_EQ(now.base.soldOrderCount, before.base.soldOrderCount + 1);
    }
    EXPECT_EQ(hong.goods(kGoods).orderCount, before.orderCount + 2);
    EXPECT_EQ(ming.goods(kGoods).orderCount, hisOrdered);
    const auto isHers = [order](const Order::TOrder& o) { return o.id == order; };
    const auto hers = hong.orders();
    ASSERT_EQ(std::count_if(hers.begin(), hers.end(), isHers), 1);
    EXPECT_EQ(std::find_if(hers.begin(), hers.end(), isHers)->base.status, 2);
    const auto his = ming.orders();
    EXPECT_EQ(std::count_if(his.begin(), his.end(), isHers), 0);
    EXPECT_EQ(his.size(), hisOrders);

    ASSERT_EQ(takeaway.cancelOrder()(hong.platform()).value("state").toInt(), 1);
    EXPECT_EQ(differencesOf(ming, hong).join("\n").toStdString(), std::string()) << "after she cancelled";
    for (ShopReader* reader : {&ming, &hong}) {
        const Product::TProduct now = reader->goods(kGoods);
        EXPECT_EQ(now.base.soldCount, before.base.soldCount);
        EXPECT_EQ(now.base.soldOrderCount, before.base.soldOrderCount);
    }
    EXPECT_EQ(hong.goods(kGoods).orderCount, before.orderCount);
    const auto cancelled = hong.orders();
    ASSERT_EQ(std::count_if(cancelled.begin(), cancelled.end(), isHers), 1);
    EXPECT_EQ(std::find_if(cancelled.begin(), cancelled.end(), isHers)->base.status, 6);

    const std::string words = "小红说：珍珠很有嚼劲";
    ASSERT_EQ(Takeaway::comment(kGoods, words)(hong.platform()).value("state").toInt(), 1);
    EXPECT_EQ(differencesOf(ming, hong).join("\n").toStdString(), std::string()) << "after her comment";
    QNetworkAccessManager manager;
    for (ShopReader* reader : {&ming, &hong}) {
        EXPECT_EQ(reader->shop(kShop).commentCount, shopComments + 1);
        EXPECT_EQ(reader->goods(kGoods).ratingCount, before.ratingCount + 1);
        PersonPages pages(manager, reader == &ming ? kMing : kHong);
        int found = 0;
        for (const auto& comment : reader->commentsOf(kGoods)) {
            if (comment.comment != words) continue;
            ++found;
            EXPECT_EQ(comment.user.id, QByteArray(kHong).toLongLong());
            EXPECT_EQ(authorDifferences(manager, pages, comment).join("\n").toStdString(), std::string());
        }
        EXPECT_EQ(found, 1);
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
