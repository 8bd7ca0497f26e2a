// The stars of the commerce peer built without the demo: a goods item's are the mean score of its
// comments and a shop's that of the comments on its goods, each to the nearest whole star (a half
// up), none without comments, whatever the data set held; the rating orders of the shop list rank
// by them. Asked through the services' own Thrift interfaces, as the client asks.
#include "peers/BusinessData.h"
#include "peers/BusinessPeer.h"
#include "peers/ThriftTestServer.h"

#include "OProductService.h"
#include "OShopService.h"

#include <gtest/gtest.h>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/THttpClient.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::transport::THttpClient;

constexpr int64_t kShopA = 1;  // goods 11 and 12
constexpr int64_t kShopB = 2;  // goods 21
constexpr int64_t kShopC = 3;  // goods 31, never commented on

// Three shops, each with stars of the data set's own that no comment tells (the first fewest), and
// their goods, each with five.
peers::BusinessData threeShops() {
    peers::BusinessData d;
    d.userId = 10001;
    for (const auto& [id, stars] :
         std::vector<std::pair<int64_t, int16_t>>{{kShopA, 1}, {kShopB, 5}, {kShopC, 3}}) {
        Shop::TShop shop;
        shop.shopId = id;
        shop.name = "shop " + std::to_string(id);
        shop.star = stars;
        d.shops.push_back(shop);
    }
    for (const auto& [id, shopId] :
         std::vector<std::pair<int64_t, int64_t>>{{11, kShopA}, {12, kShopA}, {21, kShopB}, {31, kShopC}}) {
        Product::TProduct goods;
        goods.id = id;
        goods.shop = *d.shop(shopId);
        goods.base.name = "goods " + std::to_string(id);
        goods.base.ratingScore = 5;
        goods.status = 1;
        d.products.push_back(goods);
    }
    return d;
}

struct Case {
    const char* name;
    std::vector<std::pair<int64_t, int32_t>> comments;  // goods id, score
    int goods11, goods12, goods21;
    int shopA, shopB;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Case kCases[] = {
    {"no comment, no star", {}, 0, 0, 0, 0, 0},
    {"one comment: its score", {{11, 4}}, 4, 0, 0, 4, 0},
    {"a half rounds up", {{11, 5}, {11, 4}}, 5, 0, 0, 5, 0},
    {"less than a half rounds down", {{11, 4}, {11, 3}, {11, 3}}, 3, 0, 0, 3, 0},
    {"a shop's are its goods' together", {{11, 5}, {12, 1}, {12, 2}}, 5, 2, 0, 3, 0},
    {"another shop's comments are not its", {{21, 1}, {21, 2}, {21, 2}}, 0, 0, 2, 0, 2},
};

class BusinessPeerStarsTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        peers::BusinessData data = threeShops();
        int64_t id = 500;
        for (const auto& [goods, score] : GetParam().comments) {
            Product::TProductAssessing comment;
            comment.id = ++id;
            comment.product = *data.product(goods);
            comment.score = score;
            data.assessments.push_back(comment);
        }
        _peer = std::make_unique<peers::BusinessPeer>(std::move(data));
        _peer->install(_server);
        ASSERT_TRUE(_server.start());
    }

    template <class Client>
    std::unique_ptr<Client> client(const std::string& service) {
        auto transport = std::make_shared<THttpClient>("127.0.0.1", _server.port(), "/service/" + service);
        transport->open();
        return std::make_unique<Client>(std::make_shared<TBinaryProtocol>(transport));
    }
    int goodsStars(int64_t id) {
        Product::TProduct goods;
        client<Product::OProductServiceClient>("oProductService")->get(goods, id, {});
        return goods.base.ratingScore;
    }
    int shopStars(int64_t id) {
        Shop::TShop shop;
        client<Shop::OShopServiceClient>("oShopService")->getShop(shop, id, {});
        return shop.star;
    }
    // The shop list in an order: each shop with the stars of its row.
    std::vector<std::pair<int64_t, int>> shopList(int32_t order) {
        Shop::TShopQuery query;
        query.limit = 10;
        query.order = order;
        Shop::TShopPage page;
        client<Shop::OShopServiceClient>("oShopService")->queryShop(page, query, {});
        std::vector<std::pair<int64_t, int>> rows;
        for (const auto& shop : page.items) rows.emplace_back(shop.shopId, shop.star);
        return rows;
    }

    peers::ThriftTestServer _server;
    std::unique_ptr<peers::BusinessPeer> _peer;
};

// Failed before, every case: the peer answered the data set's stars (five for every goods item, the
// shops' one, five and three) whatever the comments were.
TEST_P(BusinessPeerStarsTest, StarsAreTheCommentsMeanAndTheRatingOrdersRankByThem) {
    const Case& c = GetParam();
    EXPECT_EQ(goodsStars(11), c.goods11);
    EXPECT_EQ(goodsStars(12), c.goods12);
    EXPECT_EQ(goodsStars(21), c.goods21);
    EXPECT_EQ(goodsStars(31), 0);
    EXPECT_EQ(shopStars(kShopA), c.shopA);
    EXPECT_EQ(shopStars(kShopB), c.shopB);
    EXPECT_EQ(shopStars(kShopC), 0);
    // 评价↓ and 评价↑: by the stars the rows draw, equal stars in the data set's order.
    const auto down = shopList(2);
    const auto up = shopList(3);
    ASSERT_EQ(down.size(), 3u);
    ASSERT_EQ(up.size(), 3u);
    for (size_t i = 1; i < down.size(); ++i) {
        EXPECT_GE(down[i - 1].second, down[i].second) << "评价↓ row " << i;
        EXPECT_LE(up[i - 1].second, up[i].second) << "评价↑ row " << i;
    }
    EXPECT_EQ(down.front().second, std::max(c.shopA, c.shopB));
}

INSTANTIATE_TEST_SUITE_P(Comments, BusinessPeerStarsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

}  // namespace CAMPUS_TEST_FILE
}  // namespace
