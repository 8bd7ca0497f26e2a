// The takeaway's stars are its comments': every row and page that draws a shop's or a goods item's
// stars (the takeaway home, the shop lists in every order, the shop search, the shop pages and
// menus, the goods lists, searches and pages) draws the mean score of the comments it stands for,
// to the nearest whole star, as each student reads it: a goods item's own comments, a shop's the
// comments on its goods as its comments page lists them. The rating orders rank the shops by those
// stars. A student's comment moves them for both students, and they stay so after the peers start
// again from their state file.
#include "CampusRecordReads.h"
#include "TakeawayPlatform.h"

#include "support/TestSupport.h"
#include "support/TourFixture.h"

#include "OProductListService.h"
#include "OShopListService.h"
#include "OShopService.h"
#include "OTakeawayIndexService.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

using campus_record_reads::kHong;
using campus_record_reads::kMing;
using takeaway_platform::Platform;
using takeaway_platform::platformSession;
using testing_support::tourPeers;

constexpr int64_t kMilkTea = 3004;  // 珍珠奶茶: one comment of five stars as the demo starts
constexpr int64_t kTeaShop = 2002;  // 一点点奶茶（南湖店）: the milk tea's the only comment on its goods
constexpr int kShopOrderByRating = 2;  // 评价↓; the next (3) is 评价↑

// The stars a list of comments tells: the mean of their scores, a half up; none without comments.
int starsOf(const std::vector<Product::TProductAssessing>& comments) {
    if (comments.empty()) return 0;
    double sum = 0;
    for (const auto& comment : comments) sum += comment.score;
    return static_cast<int>(std::floor(sum / static_cast<double>(comments.size()) + 0.5));
}

// One student's reading of every star the takeaway draws.
class StarReader {
public:
    StarReader(peers::ThriftTestServer& thrift, const char* student)
        : _platform{thrift, platformSession(thrift, student)}, _student(student) {}

    // Reads every row and page with stars, then each shop's and goods item's comments: one line for
    // every figure that is not its comments' (and every rating order out of order).
    QStringList differences() {
        _shops.clear();
        _goods.clear();
        _sortErrors.clear();
        readHome();
        for (const int64_t shop : keys(_shops)) readShop(shop);
        for (const int64_t goods : keys(_goods)) readGoods(goods);
        QStringList out = _sortErrors;
        for (const auto& [id, shown] : _shops) out << wrong("shop", id, shown, starsOf(shopComments(id)));
        for (const auto& [id, shown] : _goods) out << wrong("goods", id, shown, starsOf(goodsComments(id)));
        out.removeAll(QString());
        return out;
    }

    int shopStars(int64_t id) {
        Shop::TShop shop;
        call<Shop::OShopServiceClient>(
            "oShopService", [&](auto& c) { c.send_getShop(id, {}); }, [&](auto& c) { c.recv_getShop(shop); });
        return shop.star;
    }
    int goodsStars(int64_t id) {
        Product::TProduct goods;
        call<Product::OProductServiceClient>(
            "oProductService", [&](auto& c) { c.send_get(id, {}); }, [&](auto& c) { c.recv_get(goods); });
        return goods.base.ratingScore;
    }
    // A goods comment of this student with a score.
    void comment(int64_t goods, int32_t score, const std::string& words) {
        Product::TProductAssessing out;
        call<Product::OProductServiceClient>(
            "oProductService", [&](auto& c) { c.send_assessing(goods, score, words, {}); },
            [&](auto& c) { c.recv_assessing(out); });
    }
    // The shops of the whole list in an order, each with the stars its row draws.
    std::vector<std::pair<int64_t, int>> shopList(const std::string& key, int order) {
        std::vector<std::pair<int64_t, int>> rows;
        for (int offset = 0; offset < 400; offset += 20) {
            Shop::TShopQuery query;
            query.offset = offset;
            query.limit = 20;
            query.catKey = key;
            query.order = order;
            Shop::TShopPage page;
            call<Shop::OShopServiceClient>(
                "oShopService", [&](auto& c) { c.send_queryShop(query, {}); },
                [&](auto& c) { c.recv_queryShop(page); });
            for (const auto& shop : page.items) rows.emplace_back(shop.shopId, shop.star);
            if (page.items.empty() || int64_t(rows.size()) >= page.total) break;
        }
        return rows;
    }

private:
    struct Shown {
        int stars;
        QString where;
    };

    // A line for the places that draw other stars than the comments tell (the first three of each
    // figure, and how many more); empty when there are none.
    static QString wrong(const char* what, int64_t id, const std::vector<Shown>& shown, int stars) {
        std::map<int, QStringList> places;
        for (const Shown& s : shown)
            if (s.stars != stars && !places[s.stars].contains(s.where)) places[s.stars] << s.where;
        QStringList ways;
        for (const auto& [drawn, where] : places)
            ways << QStringLiteral("%1 on %2%3")
                        .arg(drawn)
                        .arg(where.mid(0, 3).join(", "))
                        .arg(where.size() > 3 ? QStringLiteral(" and %1 more").arg(where.size() - 3)
                                              : QString());
        if (ways.isEmpty()) return {};
        return QStringLiteral("%1 %2: its comments' stars are %3, drawn %4")
            .arg(QLatin1String(what))
            .arg(id)
            .arg(stars)
            .arg(ways.join("; "));
    }

    template <typename Client>
    void call(const char* service, const std::function<void(Client&)>& send,
              const std::function<void(Client&)>& receive) {
        const std::string refused = _platform.call<Client>(QString::fromLatin1(service), send, receive);
        EXPECT_EQ(refused, std::string()) << _student << " asking " << service;
    }

    static std::set<int64_t> keys(const std::map<int64_t, std::vector<Shown>>& seen) {
        std::set<int64_t> out;
        for (const auto& entry : seen) out.insert(entry.first);
        return out;
    }

    void see(const Shop::TShop& shop, const QString& where) {
        _shops[shop.shopId].push_back({shop.star, where});
    }
    void see(const Product::TProduct& goods, const QString& where) {
        _goods[goods.id].push_back({goods.base.ratingScore, where});
        if (goods.shop.shopId != 0) see(goods.shop, where + "'s shop");
    }

    void readHome() {
        Index::TakeawayIndex home;
        call<Index::OTakeawayIndexServiceClient>(
            "oTakeawayIndexService", [](auto& c) { c.send_getTakeawayIndex({}); },
            [&](auto& c) { c.recv_getTakeawayIndex(home); });
        for (const auto& shop : home.hotShopList.items) see(shop, "the takeaway home's hot shops");
        for (const auto& item : home.recommendProductList.items)
            see(item.product, "the takeaway home's recommended goods");
        ShopList::TShopList hot;
        call<ShopList::OShopListServiceClient>(
            "oShopListService", [](auto& c) { c.send_getShopList("hot", 20, {}); },
            [&](auto& c) { c.recv_getShopList(hot); });
        for (const auto& shop : hot.items) see(shop, "the hot shop list");
        std::vector<std::string> categories{""};
        for (const auto& category : home.categories) categories.push_back(category.key);
        for (const std::string& key : categories) {
            const QString list = key.empty() ? QStringLiteral("the shop list")
                                             : "the shop list of " + QString::fromStdString(key);
            // Every order lists the same rows; the rating orders rank them by the stars they draw.
            for (int order = 0; order < 8; ++order) {
                const QString where = list + " in order " + QString::number(order);
                const auto rows = shopList(key, order);
                for (size_t i = 0; i < rows.size(); ++i) {
                    _shops[rows[i].first].push_back({rows[i].second, where});
                    const bool rising = order == kShopOrderByRating + 1;
                    if ((order == kShopOrderByRating || rising) && i > 0 &&
                        (rising ? rows[i - 1].second > rows[i].second : rows[i - 1].second < rows[i].second))
                        _sortErrors << QStringLiteral("%1: shop %2 (%3 stars) before shop %4 (%5 stars)")
                                           .arg(where)
                                           .arg(rows[i - 1].first)
                                           .arg(rows[i - 1].second)
                                           .arg(rows[i].first)
                                           .arg(rows[i].second);
                }
            }
        }
    }

    void readShop(int64_t id) {
        const QString s = "shop " + QString::number(id);
        Shop::TShop page;
        call<Shop::OShopServiceClient>(
            "oShopService", [&](auto& c) { c.send_getShop(id, {}); }, [&](auto& c) { c.recv_getShop(page); });
        see(page, s + "'s page");
        ShopIndex::TShopIndex index;
        call<ShopIndex::OShopIndexServiceClient>(
            "oShopIndexService", [&](auto& c) { c.send_index(id, {}, {}); },
            [&](auto& c) { c.recv_index(index); });
        see(index.shop, s + "'s menu page");
        for (const auto& category : index.categorys)
            for (const auto& goods : category.products) see(goods, s + "'s menu");
        std::vector<ProductList::TProductListDefinition> lists;
        call<ProductList::OProductListServiceClient>(
            "oProductListService", [&](auto& c) { c.send_getProductListDefinitionByShopId(id, {}); },
            [&](auto& c) { c.recv_getProductListDefinitionByShopId(lists); });
        for (const auto& list : lists) {
            ProductList::TProductListItemQuery query;
            query.definitionId = list.id;
            query.limit = 1000;
            ProductList::TProductListItemPage items;
            call<ProductList::OProductListServiceClient>(
                "oProductListService", [&](auto& c) { c.send_queryProductListItem(query, {}); },
                [&](auto& c) { c.recv_queryProductListItem(items); });
            for (const auto& item : items.items)
                see(item.product, s + "'s goods list " + QString::fromStdString(list.name));
        }
        Product::TProductQuery all;
        all.limit = 1000;
        all.shopIds = {id};
        all.orders = {2};
        Product::TProductPage goods;
        call<Product::OProductServiceClient>(
            "oProductService", [&](auto& c) { c.send_queryProduct(all, {}); },
            [&](auto& c) { c.recv_queryProduct(goods); });
        for (const auto& item : goods.items) see(item, s + "'s goods");
        Shop::TShopQuery byName;
        byName.keyWord = page.name;
        byName.limit = 1000;
        Shop::TShopPage found;
        call<Shop::OShopServiceClient>(
            "oShopService", [&](auto& c) { c.send_queryShop(byName, {}); },
            [&](auto& c) { c.recv_queryShop(found); });
        for (const auto& row : found.items) see(row, "the shop search");
    }

    void readGoods(int64_t id) {
        Product::TProduct page;
        call<Product::OProductServiceClient>(
            "oProductService", [&](auto& c) { c.send_get(id, {}); }, [&](auto& c) { c.recv_get(page); });
        see(page, "goods " + QString::number(id) + "'s page");
        Product::TProductQuery query;
        query.keyWord = page.base.name;
        query.limit = 1000;
        Product::TProductPage found;
        call<Product::OProductServiceClient>(
            "oProductService", [&](auto& c) { c.send_searchProduct(query, {}); },
            [&](auto& c) { c.recv_searchProduct(found); });
        for (const auto& row : found.items) see(row, "the goods search");
    }

    // A goods item's comments as its comments tab lists them: the top reviewers and the latest.
    std::vector<Product::TProductAssessing> goodsComments(int64_t id) {
        std::string refused;
        std::vector<Product::TProductAssessing> all =
            takeaway_platform::goodsComments(_platform, id, refused);
        EXPECT_EQ(refused, std::string()) << _student << " asking for the comments of goods " << id;
        return all;
    }
    // A shop's comments as its comments page lists them.
    std::vector<Product::TProductAssessing> shopComments(int64_t id) {
        ShopIndex::TShopAssessingQuery query;
        query.shopId = id;
        query.limit = 1000;
        ShopIndex::TShopAssessingPage page;
        call<ShopIndex::OShopIndexServiceClient>(
            "oShopIndexService", [&](auto& c) { c.send_queryShopAssessing(query); },
            [&](auto& c) { c.recv_queryShopAssessing(page); });
        EXPECT_EQ(int64_t(page.items.size()), page.total) << "shop " << id << "'s comments";
        return page.items;
    }

    Platform _platform;
    std::string _student;
    std::map<int64_t, std::vector<Shown>> _shops;
    std::map<int64_t, std::vector<Shown>> _goods;
    QStringList _sortErrors;
};

// Every figure both students read that is not its comments', each line naming the reader.
std::string differencesOf(StarReader& ming, StarReader& hong) {
    QStringList out;
    for (const QString& d : ming.differences()) out << "小明: " + d;
    for (const QString& d : hong.differences()) out << "小红: " + d;
    return out.join("\n").toStdString();
}

// Failed before: every row and page drew the data set's own stars whatever the comments said: the
// shops nobody commented on had one to five stars, the milk tea shop drew four for its one comment of
// five, and 小红's one-star comment moved nothing (the milk tea kept its five stars for both students).
TEST(CampusShopStars, EveryStarDrawnIsItsCommentsAfterACommentAndARestart) {
    // On peers of their own from the seeds, with a state file to start again from.
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    {
        StarReader ming(tourPeers()->thrift, kMing);
        StarReader hong(tourPeers()->thrift, kHong);
        EXPECT_EQ(differencesOf(ming, hong), std::string()) << "as the demo starts";
        EXPECT_EQ(ming.goodsStars(kMilkTea), 5);
        EXPECT_EQ(ming.shopStars(kTeaShop), 5);

        hong.comment(kMilkTea, 1, "小红：今天的珍珠煮硬了");
        EXPECT_EQ(differencesOf(ming, hong), std::string()) << "after 小红's one-star comment";
        for (StarReader* reader : {&ming, &hong}) {
            // (5 + 1) / 2: the goods item's and its shop's, for both students.
            EXPECT_EQ(reader->goodsStars(kMilkTea), 3);
            EXPECT_EQ(reader->shopStars(kTeaShop), 3);
        }
        // 评价↓ ranks the milk tea shop among the shops of three stars now, behind those of more.
        const auto ranked = ming.shopList("", kShopOrderByRating);
        const auto at =
            std::find_if(ranked.begin(), ranked.end(), [](const auto& r) { return r.first == kTeaShop; });
        ASSERT_NE(at, ranked.end());
        EXPECT_EQ(at->second, 3);
        EXPECT_TRUE(std::all_of(ranked.begin(), at, [](const auto& r) { return r.second >= 3; }));
    }

    ASSERT_TRUE(testing_support::restartTourPeers()) << "the demo peers did not start again";
    StarReader ming(tourPeers()->thrift, kMing);
    StarReader hong(tourPeers()->thrift, kHong);
    EXPECT_EQ(differencesOf(ming, hong), std::string()) << "after the peers started again";
    for (StarReader* reader : {&ming, &hong}) {
        EXPECT_EQ(reader->goodsStars(kMilkTea), 3);
        EXPECT_EQ(reader->shopStars(kTeaShop), 3);
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
