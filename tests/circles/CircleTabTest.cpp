// The circle tab's pure parts: where a curated tile goes, the badge and relative-time texts, which
// next-page addresses are fetched, and the list caches.
#include "CircleTabFixture.h"
#include "circles/CellForCircleListMine.h"
#include "circles/CircelSquareView.h"
#include "circles/CircleCullingRoute.h"
#include "circles/CircleTabCache.h"
#include "circles/CircleTabService.h"

namespace {

using namespace circle_tab_test;
namespace Route = CircleCullingRoute;

TEST(CircleCullingRouteTest, EachKindOpensItsScreenWithSourceObjectAndHit) {
    struct Case {
        int type;
        const char* itemSource;
        const char* screen;  // "" nothing
        const char* key;
        QVariant value;
        bool statistics;       // source = the tile's, objectid set
        const char* objectId;  // posterid for a poster, itemid otherwise
        bool hit;
    };
    const Case cases[] = {
        {1, "2", "DynamicDetailController", "initpostid", "77", true, "i9", false},
        {2, "1", "GXActivityDetailsViewController", "activityId", "77", true, "p3", false},
        {3, "2", "GXCullingSubjectController", "subjectid", "77", true, "i9", false},
        {4, "2", "GXCullingAlbumController", "cullingid", "77", true, "i9", false},
        {5, "2", "GXCircleDetailsViewController", "circleId", "77", true, "i9", false},
        {6, "2", "GXUserDetailsViewController", "userCode", "77", true, "i9", false},
        {7, "2", "GXDirectDetailController", "idLive", "77", true, "i9", false},
        {8, "1", "GoodsDetaillController", "productId", qlonglong(77), false, "", true},
        {9, "2", "GXWebviewController", "url", "77", true, "i9", false},
        {10, "2", "ShopDetailController", "shopId", qlonglong(77), false, "", true},
        {11, "2", "", "", {}, false, "", false},
        {0, "2", "", "", {}, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const Route::Item item{c.type, QStringLiteral("77"), QString::fromLatin1(c.itemSource), "p3", "i9"};
        const auto route = Route::route(item, QStringLiteral("tile"), QStringLiteral("10001"));
        ASSERT_EQ(route.has_value(), *c.screen != 0);
        if (!route) continue;
        EXPECT_EQ(route->screen, QString::fromLatin1(c.screen));
        EXPECT_EQ(route->values.value(QString::fromLatin1(c.key)), c.value);
        EXPECT_EQ(route->values.contains("source"), c.statistics);
        if (c.statistics) {
            EXPECT_EQ(route->values.value("source").toString(), "tile");
            EXPECT_EQ(route->values.value("objectid").toString(), QString::fromLatin1(c.objectId));
        }
        ASSERT_EQ(route->hit.has_value(), c.hit);
        if (c.hit) {
            // The takeaway report carries the item's own source, not the tile's.
            const QVariantMap expected{{"idObject", QString::fromLatin1(c.itemSource) == "1" ? "p3" : "i9"},
                                       {"type", QString::fromLatin1(c.itemSource)}};
            EXPECT_EQ(*route->hit, expected);
        }
    }
    // A user tile of the current user opens the own centre with a back button and no statistics.
    const auto own = Route::route({6, "10001", "2", "p", "i"}, "tile", "10001");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->screen, "GXUserCenterRootViewController");
    EXPECT_EQ(own->values, (QVariantMap{{"shouldShowBack", true}}));
    // The live page hides the bottom bar.
    EXPECT_TRUE(
        Route::route({7, "1", "2", "p", "i"}, "t", "")->values.value("hidesBottomBarWhenPushed").toBool());
}

TEST(CircleTabTextsTest, BadgesAndRelativeTimes) {
    const std::pair<int, const char*> badges[] = {{-1, ""},   {0, ""},      {1, "1"},
                                                  {99, "99"}, {100, "99+"}, {250, "99+"}};
    for (const auto& [count, text] : badges) {
        SCOPED_TRACE(count);
        EXPECT_EQ(CellForCircleListMine::badgeText(count), QString::fromUtf8(text));
    }
    const double now = 1700000000;
    const std::pair<double, QString> times[] = {
        {-1, QString()},
        {now - 59, QStringLiteral("刚刚")},
        {now - 60, QStringLiteral("1分钟前")},
        {now - 3599, QStringLiteral("60分钟前")},
        {now - 3600, QStringLiteral("1小时前")},
        {now - 86400, QDateTime::fromSecsSinceEpoch(qint64(now - 86400)).toString("MM月dd日")},
    };
    for (const auto& [time, text] : times) {
        SCOPED_TRACE(time);
        EXPECT_EQ(CircelSquareView::timeDiffWithInterval(time, now), text);
    }
}

class CircleTabAddressTest : public CircleTabFixture {};

TEST_F(CircleTabAddressTest, NextPagesStayOnTheMainHostAndOnTheWeb) {
    const QString host = server.baseUrl();
    struct Case {
        QVariant value;
        bool onMainHost;
        QString address;
    };
    const Case cases[] = {
        {QVariant(), true, {}},
        {QString(), true, {}},
        {QStringLiteral("/sid/x?page=2"), true, host + "/sid/x?page=2"},
        {QStringLiteral("?page=2"), true, host + "?page=2"},
        {QStringLiteral("@evil.example/x"), true, {}},
        {QStringLiteral(".evil.example/x"), true, {}},
        {QStringLiteral("http://elsewhere.example/x"), false, "http://elsewhere.example/x"},
        {QStringLiteral("https://elsewhere.example/x"), false, "https://elsewhere.example/x"},
        {QStringLiteral("file:///etc/passwd"), false, {}},
        {QStringLiteral("javascript:alert(1)"), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(CircleTabService::nextPageAddress(c.value, c.onMainHost), c.address);
    }
}

TEST(CircleTabCacheTest, ListsKeepTheirFirstEntriesAndFields) {
    GXCircleList circles;
    for (int i = 0; i < 25; ++i) {
        auto circle =
            std::make_shared<GXCircleModel>(GXCircleModel::modelWithDict(circleJson(i).toVariantMap()));
        circle->hasNewFeed = i == 3;
        circles.append(circle);
    }
    const GXCircleList back = CircleTabCache::unarchiveCircles(CircleTabCache::archiveCircles(circles, 20));
    ASSERT_EQ(back.size(), 20);
    EXPECT_EQ(back.first()->mdlId, "100");
    EXPECT_EQ(back.last()->mdlId, "119");
    EXPECT_TRUE(back.at(3)->hasNewFeed);
    EXPECT_TRUE(CircleTabCache::unarchiveCircles("not an archive").isEmpty());
    EXPECT_TRUE(CircleTabCache::unarchivePosts({}).isEmpty());
}

}  // namespace
