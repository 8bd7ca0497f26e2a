// The circle tab's pure parts: where a curated tile goes, the badge and relative-time texts, which
// next-page addresses are fetched, and the list caches.
#include "CircleTabFixture.h"
#include "circles/CellForCircleListMine.h"
#include "circles/CircelSquareView.h"
#include "circles/CircleCullingRoute.h"
#include "circles/CircleTabCache.h"
#include "circles/CircleTabService.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "services/ChatStoreAccess.h"
#include "services/DatabaseManager.h"

#include <QBuffer>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace circle_tab_test;
namespace Route = CircleCullingRoute;

// Routes one item of each type, all pointing at id 77, and compares screen, key, statistics and
// hit with the table. Only the rows for 8 and 10 expect a qlonglong id and a hit; the other rows
// that open a screen expect a string id plus source and objectid. Types 11 and 0 expect no route
// at all.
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
        // "p3" and "i9" differ so that objectid shows which one was picked: the row of type 2 has
        // item source "1" and expects p3, the row of type 1 has source "2" and expects i9.
        const Route::Item item{c.type, QStringLiteral("77"), QString::fromLatin1(c.itemSource), "p3", "i9"};
        const auto route = Route::route(item, QStringLiteral("tile"), QStringLiteral("10001"));
        ASSERT_EQ(route.has_value(), *c.screen != 0);
        // Rows without a screen are finished here, because everything below dereferences the
        // route.
        if (!route) continue;
        EXPECT_EQ(route->screen, QString::fromLatin1(c.screen));
        EXPECT_EQ(route->values.value(QString::fromLatin1(c.key)), c.value);
        // Presence is checked in both directions, so a route that gains statistics it should not
        // have fails as well as one that loses them.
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
    // The item's id equals the current user id in the last argument. In the table above the id is
    // 77 against 10001, which is why type 6 opens the other screen there.
    ASSERT_TRUE(own);
    EXPECT_EQ(own->screen, "GXUserCenterRootViewController");
    // Comparing the whole map also proves that neither source nor objectid is in it.
    EXPECT_EQ(own->values, (QVariantMap{{"shouldShowBack", true}}));
    // The live page hides the bottom bar.
    EXPECT_TRUE(
        Route::route({7, "1", "2", "p", "i"}, "t", "")->values.value("hidesBottomBarWhenPushed").toBool());
}

// Both tables sit on the edges of their ranges. Counts of zero or less show nothing, 99 is the
// last number shown as it is, and 100 already becomes "99+".
TEST(CircleTabTextsTest, BadgesAndRelativeTimes) {
    const std::pair<int, const char*> badges[] = {{-1, ""},   {0, ""},      {1, "1"},
                                                  {99, "99"}, {100, "99+"}, {250, "99+"}};
    for (const auto& [count, text] : badges) {
        SCOPED_TRACE(count);
        EXPECT_EQ(CellForCircleListMine::badgeText(count), QString::fromUtf8(text));
    }
    // A fixed "now" is passed in, so the results don't depend on when the test runs.
    const double now = 1700000000;
    // Minutes are not cut down: 3599 seconds are 59.98 minutes and read as 60, while one second
    // more reads as one hour. A negative time gives an empty text. From 86400 seconds on the text
    // is a date, and the expected one is built in local time too, so the row holds in any time
    // zone.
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

// The flag says whether the value belongs to the main host, where it is a relative part to be
// appended, or must be a full address of its own. An empty result stands for a value that is not
// accepted.
TEST_F(CircleTabAddressTest, NextPagesStayOnTheMainHostAndOnTheWeb) {
    const QString host = server.baseUrl();
    struct Case {
        QVariant value;
        bool onMainHost;
        QString address;
    };
    // On the main host only text starting with "/" or "?" is joined on. Appended directly to a
    // host, a leading "@" would turn that host into user info and a leading "." would lengthen its
    // name, so both would lead to another host. Off the main host, http and https pass unchanged
    // and other schemes give an empty address.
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

// Archives 25 circles with a limit of 20 and reads them back. The ids run from 100, so the first
// 20 end at 119, which shows that the tail is cut and the order kept.
TEST(CircleTabCacheTest, ListsKeepTheirFirstEntriesAndFields) {
    GXCircleList circles;
    for (int i = 0; i < 25; ++i) {
        auto circle =
            std::make_shared<GXCircleModel>(GXCircleModel::modelWithDict(circleJson(i).toVariantMap()));
        // Only index 3 gets the flag, set after the dictionary was read, so the check at index 3
        // below covers a field that was changed on the finished model.
        circle->hasNewFeed = i == 3;
        circles.append(circle);
    }
    const GXCircleList back = CircleTabCache::unarchiveCircles(CircleTabCache::archiveCircles(circles, 20));
    ASSERT_EQ(back.size(), 20);
    EXPECT_EQ(back.first()->mdlId, "100");
    EXPECT_EQ(back.last()->mdlId, "119");
    EXPECT_TRUE(back.at(3)->hasNewFeed);
    // Bytes that can't be read as an archive, and no bytes at all, both come back as an empty
    // list, so a caller needs no separate error path.
    EXPECT_TRUE(CircleTabCache::unarchiveCircles("not an archive").isEmpty());
    EXPECT_TRUE(CircleTabCache::unarchivePosts({}).isEmpty());
}

namespace {

using namespace circle_tab_test;

// A chat store that answers with a settable unread count and records how often it was asked. The
// timer checks below read the asked counter to tell exactly when a check happened.
class UnreadStore final : public ChatStoreAccess {
public:
    std::optional<QList<std::shared_ptr<ChatPartnerRecord>>> fetchChatters(const QString&) override {
        // The braces make an optional without a value, which is not the same as an optional
        // holding an empty list.
        return {};
    }
    std::shared_ptr<ChatPartnerRecord> insertChatter() override { return nullptr; }
    bool save() override { return true; }
    int countUnreadCircleMessages(const QString&) override {
        ++asked;
        return unread;
    }
    int unread = 0;
    int asked = 0;
};

class CircelSquareViewTest : public CircleTabFixture {};

// Goes through the tile's parts one after another: titles and strip per view type, the unread
// timer, the press mask with its tap, picture cropping and the download. The fake clock drives the
// timer and the fades, while the download goes through the loopback server and needs the event
// loop.
TEST_F(CircelSquareViewTest, TileKindsAndTheUnreadTimerAtOneThenOneAndAHalfSeconds) {
    struct Kind {
        int type;
        const char* title;  // "" hidden
        bool strip;
    };
    // Type 1 is the only one with the strip, and it has no title. Type 7 has neither, so it covers
    // a tile where both stay hidden.
    const Kind kinds[] = {{0, "串门", false},     {1, "", true},        {2, "发现圈子", false},
                          {3, "创建圈子", false}, {4, "黑板报", false}, {7, "", false}};
    auto circle = std::make_shared<GXCircleModel>(GXCircleModel::modelWithDict(circleJson(1).toVariantMap()));
    circle->type = 3;
    circle->hasChatRoom = true;
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.type);
        // A new tile for each type, so that nothing shown for one type can carry over to the next.
        CircelSquareView tile(QRectF(0, 0, 100, 100));
        tile.setCircle(circle);
        tile.setViewType(k.type);
        EXPECT_EQ(tile.labTitle()->isHidden(), *k.title == 0);
        if (*k.title) {
            EXPECT_EQ(tile.labTitle()->text(), QString::fromUtf8(k.title));
        }
        EXPECT_EQ(!tile.ivMine()->isHidden(), k.strip);  // a type-3 circle wears the badge
        if (k.strip) {
            EXPECT_EQ(tile.labName()->text(), circle->mdlName);
        }
    }

    UnreadStore store;
    // The store is a local handed over by pointer, so it must be taken out again before the test
    // returns. The checks up to that reset are all EXPECTs; an ASSERT among them could return
    // early and leave the pointer behind.
    DatabaseManager::setChatStore(&store);
    CircelSquareView tile(QRectF(0, 0, 100, 100));
    tile.setCircle(circle);
    tile.setViewType(1);
    EXPECT_EQ(tile.chatMark(), "circle_ic_chat2");
    tile.startTimer();
    store.unread = 1;
    // Taken after startTimer(), so questions asked while the tile was set up or the timer started
    // don't count.
    const int before = store.asked;
    // Stops one millisecond short of the first check; the next single millisecond must trigger
    // exactly one question and switch the mark.
    clock.advance(CircelSquareView::kFirstCheckMs - 1);
    EXPECT_EQ(store.asked, before);
    clock.advance(1);
    EXPECT_EQ(store.asked, before + 1);
    EXPECT_EQ(tile.chatMark(), "circle_ic_chat1");
    // The second wait is measured from the first check, not from startTimer(), and has its own
    // length.
    clock.advance(CircelSquareView::kCheckIntervalMs - 1);
    EXPECT_EQ(store.asked, before + 1);
    clock.advance(1);
    EXPECT_EQ(store.asked, before + 2);
    tile.stopTimer();
    // Ten further intervals without a question show that the timer is really stopped and not just
    // late.
    clock.advance(10 * CircelSquareView::kCheckIntervalMs);
    EXPECT_EQ(store.asked, before + 2);
    DatabaseManager::setChatStore(nullptr);

    // The press mask fades in on touch and out when the touch ends; the tap reaches the delegate.
    struct Clicks final : CircleClicking {
        void circelSquareViewDidSelectCircel(CircelSquareView*, const GXCirclePtr&, int type) override {
            types << type;
        }
        QList<int> types;
    } clicks;
    tile.setDelegate(&clicks);
    EXPECT_EQ(tile.pressMask()->alpha(), 0);
    // The first touch ends outside and must not count as a tap. The second goes down and up with
    // no time between, so the mask has to end at 0 even when the release comes before the fade in
    // is over.
    tile.button()->sendActions(pf::Control::TouchDown);
    clock.advance(100);
    EXPECT_EQ(tile.pressMask()->alpha(), 1);
    tile.button()->sendActions(pf::Control::TouchUpOutside);
    clock.advance(100);
    EXPECT_EQ(tile.pressMask()->alpha(), 0);
    tile.button()->sendActions(pf::Control::TouchDown);
    tile.button()->sendActions(pf::Control::TouchUpInside);
    clock.advance(100);
    EXPECT_EQ(tile.pressMask()->alpha(), 0);
    // Two touches give one entry, and its value is the view type set above.
    EXPECT_EQ(clicks.types, QList<int>{1});

    // Pictures larger than the tile keep the centred square of their shorter side; others are
    // scaled and centre-cropped to the tile.
    struct Picture {
        QSize size;
        QSizeF shown;
    };
    // The tile is 100 by 100. 400x200 exceeds it on both sides and keeps a 200 square. 50x80 is
    // smaller on both, and 300x60 is wider but too low, so both end up at the tile's size.
    for (const Picture& p :
         {Picture{QSize(400, 200), QSizeF(200, 200)}, Picture{QSize(50, 80), QSizeF(100, 100)},
          Picture{QSize(300, 60), QSizeF(100, 100)}}) {
        QImage image(p.size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        tile.showCircleHead(pf::Image(image));
        EXPECT_EQ(tile.ivHead()->image().size(), p.shown) << p.size.width() << "x" << p.size.height();
    }

    // The spinner turns while the picture downloads.
    QImage icon(120, 120, QImage::Format_RGB32);
    icon.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    server.reply("GET", "/fs/tile.png", Reply::raw(png, "image/png"));
    auto remote = std::make_shared<GXCircleModel>();
    remote->mdlImageUrl = server.url("/fs/tile.png").toString();
    CircelSquareView loading(QRectF(0, 0, 100, 100));
    loading.setCircle(remote);
    loading.setViewType(1);
    // A precondition: if the tile already had its picture, the wait below would end at once and
    // prove nothing.
    ASSERT_TRUE(loading.needsDownload());
    loading.downloadCircleIcon();
    // Checked before spinUntil() runs the event loop, so the reply can't have been handled yet.
    // Later the spinner has to be off by the time needsDownload() turns false.
    EXPECT_TRUE(loading.spinner()->isAnimating());
    EXPECT_TRUE(testing_support::spinUntil([&] { return !loading.needsDownload(); }));
    EXPECT_FALSE(loading.spinner()->isAnimating());
    // 120 by 120 is larger than the tile on both sides, so by the rule above it keeps its own
    // size.
    EXPECT_EQ(loading.ivHead()->image().size(), QSizeF(120, 120));

    // A picture address that is no web address is never fetched.
    auto local = std::make_shared<GXCircleModel>();
    local->mdlImageUrl = "file:///etc/hosts";
    CircelSquareView other(QRectF(0, 0, 100, 100));
    other.setCircle(local);
    other.setViewType(1);
    // The picture still counts as missing, so it is downloadCircleIcon() that has to turn the
    // address down.
    EXPECT_TRUE(other.needsDownload());
    // Counted from here because the download above has already reached this server.
    const int sent = server.requestCount();
    other.downloadCircleIcon();
    settle();
    EXPECT_EQ(server.requestCount(), sent);
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
