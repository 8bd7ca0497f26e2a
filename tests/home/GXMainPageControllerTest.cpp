// The home page against local peers: the community service's home reply on a local HTTP server,
// the news and announcement unread counts on a local Thrift server, the shell's refreshTable flag
// in a small stand-in context.
#include "HomeTestSupport.h"

#include "home/AnnounceManager.h"
#include "home/GXMainPageController.h"
#include "home/HomeService.h"
#include "home/MPButton.h"
#include "home/MainManager.h"
#include "home/NewsManager.h"
#include "kit/GXActivity.h"
#include "kit/GXAppContext.h"
#include "kit/GXIMMessage.h"
#include "kit/RefreshTableHeaderView.h"
#include "peers/ThriftTestServer.h"
#include "platform/Button.h"
#include "platform/Dispatcher.h"
#include "platform/ImageView.h"
#include "platform/NotificationCenter.h"
#include "platform/Render.h"
#include "platform/ScrollView.h"
#include "posters/MainAdCell.h"
#include "posters/MainAdView.h"
#include "services/ServiceAPIManager.h"

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <QJsonArray>
#include <QJsonObject>

#include <map>
#include <mutex>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::ThriftTestServer;
using Reply = peers::HttpTestServer::Reply;
using home_test::keepShot;
using home_test::pngReply;

// logIn() counts requests to this path to tell that a new load has really started.
const QString kIndexPath = "/sid/kivHomeService/vid/index";

// Gives neutral answers to everything the page may ask of the shell. Only two members matter to
// the tests: refreshTable, which starts a load when set, and badgeRefreshes, which counts how
// often the page asked for the messages badge.
class StandInContext final : public GXAppContext {
public:
    pf::NavigationController* currentNavController() const override { return nullptr; }
    bool isHasNewPostNotice() const override { return false; }
    bool hasNewFan() const override { return false; }
    QVariantMap launchDictionary() const override { return {}; }
    void setLaunchDictionary(const QVariantMap&) override {}
    void acquireCurrentUser(bool, bool) override {}
    // Hands out the address of a member, so the context has to outlive whoever observes it.
    // TearDown deletes the page while the context still stands.
    pf::Observable<bool>* refreshTableFlag() override { return &refreshTable; }
    void refreshMessagesBadge() override { ++badgeRefreshes; }
    pf::Observable<bool> refreshTable{false};
    int badgeRefreshes = 0;
};

// The unread counts the Thrift peer answers, per method; a missing method answers 0.
class CountPeer {
public:
    // Takes the lock because a test may change a count while a handler is inside answer().
    void set(const std::string& method, int64_t count) {
        std::lock_guard lock(_mutex);
        _counts[method] = count;
    }
    // Builds a binary Thrift reply by hand. It takes the method name and sequence id from the
    // call's header, ignores the arguments and looks the count up by method name, so news and
    // announcements can share one peer as their method names differ.
    QByteArray answer(const QByteArray& message) {
        ThriftTestServer::Call call;
        ThriftTestServer::readMessageHeader(message, call);
        int64_t count = 0;
        {
            std::lock_guard lock(_mutex);
            // Asks count() first because operator[] would insert an entry for an unknown method.
            // The lock covers only this lookup, not the encoding that follows.
            count = _counts.count(call.method) ? _counts[call.method] : 0;
        }
        using namespace apache::thrift::protocol;
        auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
        TBinaryProtocol p(buffer);
        // The reply repeats the call's name and sequence id, which is how Thrift ties an answer to
        // its call.
        p.writeMessageBegin(call.method, T_REPLY, call.seqid);
        p.writeStructBegin("result");
        // In a Thrift result struct field 0 is the return value; declared exceptions take higher
        // ids. The stop field written after it ends the struct, and without it a reader would run
        // on past the data.
        p.writeFieldBegin("success", T_I64, 0);
        p.writeI64(count);
        p.writeFieldEnd();
        p.writeFieldStop();
        p.writeStructEnd();
        p.writeMessageEnd();
        const std::string bytes = buffer->getBufferAsString();
        // The length is passed because the bytes contain zeros: a count of 3 is seven zero bytes
        // and a 3. Copying it as a C string would cut the reply at the first zero.
        return QByteArray(bytes.data(), qsizetype(bytes.size()));
    }

private:
    std::mutex _mutex;
    std::map<std::string, int64_t> _counts;
};

// Leaves out optional fields rather than sending them empty: "idApp" only for a non-zero appid,
// "newMessage" only for a non-null flag. A null QString therefore means no field, while an empty
// one would be sent. The name is "s" plus the id, which tileNames() relies on.
QJsonObject shortcutJson(const QString& id, const QString& url, qint64 appid = 0, const QString& flag = {}) {
    QJsonObject s{{"id", id}, {"name", "s" + id}, {"url", url}, {"position", id}};
    if (appid) s.insert("idApp", QString::number(appid));
    if (!flag.isNull()) s.insert("newMessage", flag);
    return s;
}

QJsonObject posterJson(const QString& id, const QString& url) {
    return QJsonObject{{"id", id}, {"url", url}, {"title", "p" + id}};
}

class GXMainPageControllerTest : public HomeServerTest {
protected:
    // Order matters here: the servers run before their addresses go into the configuration, and
    // the context is in place before the application launches.
    void SetUp() override {
        HomeServerTest::SetUp();
        ASSERT_TRUE(thrift.start());
        // Both services answer from the same CountPeer. The handler captures the fixture, whose
        // counts member must live as long as the server may call it.
        for (const char* service : {"oNewsService", "oAnnouncementService"})
            thrift.setHandler(service, [this](const QByteArray& m, const auto&) { return counts.answer(m); });
        const QString base = server.baseUrl();
        const QVariantMap config{
            {"mainservicehost",
             QVariantMap{{"GXBuildServiceFormal", base}, {"GXBuildNetworkExternal", base}}},
            {"ecomserviceip", QVariantMap{{"GXBuildServiceFormal", thrift.baseUrl()},
                                          {"GXBuildNetworkExternal", thrift.baseUrl()}}},
            {"tarvelproductcode", "campus-test"},
        };
        // The same address is given under both build keys, so the choice between them does not
        // matter to the tests. The service manager is reset after this, so that nothing set up for
        // an earlier server's address is carried on.
        GXBuildManager::setSharedManager(std::make_unique<GXBuildManager>(config, GXBuildManager::Options{}));
        ServiceAPIManager::resetSharedForTesting();
        // The cached posters, shortcuts and list timestamps live in the user defaults, and what
        // one test left there would show up on the next test's page.
        for (const char* key : {"main_ad", "main_shortcut", "newsTimeStamp", "announce_tt_1"})
            pf::UserDefaults::standardUserDefaults().removeObjectForKey(key);
        NewsManager::resetSharedForTesting();
        AnnounceManager::resetSharedForTesting();
        GXAppContext::setShared(&context);
        app->launch();
    }
    void TearDown() override {
        // The page goes first because it uses the shared context and its flag. Background work is
        // then run out before the context and the service manager are taken away. A test that
        // opened no page deletes a null pointer, which does nothing.
        delete page;
        testing_support::spinUntil([] { return pf::Dispatcher::backgroundPending() == 0; });
        GXAppContext::setShared(nullptr);
        ServiceAPIManager::resetSharedForTesting();
        HomeServerTest::TearDown();
    }

    // Asking for view() builds the page, which is when it reads the cached lists. The fixture owns
    // the page, so a test opens one and reuses it for all its cases.
    GXMainPageController* openPage() {
        page = new GXMainPageController();
        page->view();
        return page;
    }
    // Logs in (the shell sets refreshTable) and waits for the page load and its unread counts.
    bool logIn(int expectedCounts = -1) {
        // Noted before the flag is set, because the request may go out straight away and would
        // then be missed in the comparison.
        const int before = server.requestCount(kIndexPath);
        context.refreshTable.set(true);
        if (!testing_support::spinUntil(
                [&] { return server.requestCount(kIndexPath) > before && !loading(); }))
            return false;
        return settle(expectedCounts);
    }
    // Waits until no background work and no activity indicator is left. The unread counts may be
    // asked for only after the page load has ended, so a test that expects them passes their
    // number. It is compared with the whole call record, so a test that loops must clear the
    // record between cases; -1 means the number does not matter.
    bool settle(int expectedCounts = -1) {
        return testing_support::spinUntil([&] {
            return pf::Dispatcher::backgroundPending() == 0 && GXActivity::counter() == 0 &&
                   (expectedCounts < 0 || thrift.callCount() >= expectedCounts);
        });
    }
    bool loading() const { return GXActivity::counter() > 0; }
    // Without posters the reply carries no "posters" key at all, which the page treats as an empty
    // carousel, not as one to keep.
    void serveHome(const QJsonArray& shortcuts, const QJsonArray& posters = {}) {
        QJsonObject data{{"shortCuts", shortcuts}};
        if (!posters.isEmpty()) data.insert("posters", posters);
        server.reply("GET", kIndexPath, Reply::ok(data));
    }
    QStringList tileNames() const {
        QStringList names;
        for (MPButton* tile : page->arrButtons()) names << tile->shortcut()->name;
        return names;
    }
    // True means the badge is showing, listed in tile order.
    QList<bool> badges() const {
        QList<bool> shown;
        for (MPButton* tile : page->arrButtons()) shown << !tile->ivNew()->isHidden();
        return shown;
    }

    ThriftTestServer thrift;
    CountPeer counts;
    StandInContext context;
    GXMainPageController* page = nullptr;
};

TEST_F(GXMainPageControllerTest, LoggedOutShowsTheCacheAndAsksNothing) {
    auto cached = std::make_shared<MPShortcutNew>();
    cached->name = "新闻";
    cached->url = "sns://news";
    cached->msgFlag = "1";
    // Must be saved before openPage(), which is when the page takes its tiles from the cache.
    MainManager::saveShorcuts({cached});
    openPage();
    EXPECT_EQ(context.badgeRefreshes, 1);  // the messages tab counts its badge once the page loads
    EXPECT_EQ(tileNames(), QStringList{"新闻"});
    EXPECT_EQ(badges(), QList<bool>{true});  // as last saved
    EXPECT_FALSE(page->cellAd()->ivDefault()->isHidden());

    // Pulling down, downloading again and counting unread items must all hold back while nobody is
    // logged in. The spin afterwards gives a wrongly queued request time to reach a server before
    // the zero counts are checked.
    page->refreshTableHeaderDidTriggerRefresh(page->viewPullDown());
    EXPECT_FALSE(page->isPullDownRefreshing());  // closed at once
    page->reDownload();
    page->loadUnreadCount();
    testing_support::spin();
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(thrift.callCount(), 0);
}

TEST_F(GXMainPageControllerTest, LoginLoadsPostersShortcutsAndTheirCounts) {
    NewsManager::saveTimestamp(1234);
    AnnounceManager::saveTimestamp(5678, 1);
    // Three unread news items light the first tile. Zero unread announcements must put out the
    // second, although the home reply itself sends that shortcut with its flag at "1".
    counts.set("getUnreadNum", 3);
    counts.set("getUnreadNumByAppId", 0);
    serveHome({shortcutJson("1", "sns://news"), shortcutJson("2", "sns://announcement", 1, "1"),
               shortcutJson("3", "sns://campus/activity"), shortcutJson("4", "sns://findPerson")},
              {posterJson("10", "sns://subject/1"), posterJson("11", "sns://album/2"),
               posterJson("12", "http://w")});
    openPage();
    ASSERT_TRUE(logIn(2));
    EXPECT_EQ(server.lastRequest().method, "GET");
    EXPECT_EQ(tileNames(), (QStringList{"s1", "s2", "s3", "s4"}));
    EXPECT_EQ(page->cellAd()->pages().size(), 3);
    EXPECT_TRUE(page->cellAd()->ivDefault()->isHidden());
    // The first two follow the counts; the last two came without a flag and link to services that
    // have no count.
    EXPECT_EQ(badges(), (QList<bool>{true, false, false, false}));
    // The counts run from the stored list timestamps.
    ASSERT_EQ(thrift.calls("oNewsService").size(), 1);
    ASSERT_EQ(thrift.calls("oAnnouncementService").size(), 1);
    EXPECT_EQ(thrift.calls("oNewsService").first().method, "getUnreadNum");
    EXPECT_EQ(thrift.calls("oAnnouncementService").first().method, "getUnreadNumByAppId");
    // Cached for the next start.
    EXPECT_EQ(MainManager::ads().size(), 3);
    EXPECT_EQ(MainManager::shorcuts().size(), 4);
    // The appid goes out as the text "1" and has to come back from the cache as a number, since
    // the announcement count is asked for per app.
    EXPECT_EQ(MainManager::shorcuts().at(1)->appid, 1);
}

// Each case first loads a known page of two tiles and one poster, then pulls down to get the reply
// under test. Failures must leave tiles, carousel and poster cache as they were and show a toast,
// while an accepted reply without lists empties them silently. The envelope rows show that the
// first value decides: (0, 1) is refused and (1, 0) is accepted.
TEST_F(GXMainPageControllerTest, RepliesThatKeepOrEmptyTheLists) {
    struct Case {
        const char* name;
        Reply reply;
        QStringList tiles;
        int posters;
        bool toast;
        bool posterCache;
    };
    const Case cases[] = {
        {"refused: the previous page stays", Reply::envelope(0, 1, "busy"), {"s1", "s2"}, 1, true, true},
        {"no answer: the previous page stays", Reply::dropped(), {"s1", "s2"}, 1, true, true},
        {"server error", Reply::withStatus(500), {"s1", "s2"}, 1, true, true},
        {"no posters: carousel and poster cache emptied",
         Reply::ok(QJsonObject{{"shortCuts", QJsonArray{shortcutJson("7", "")}}}),
         {"s7"},
         0,
         false,
         false},
        {"null lists",
         Reply::ok(QJsonObject{{"shortCuts", QJsonValue::Null}, {"posters", QJsonValue::Null}}),
         {},
         0,
         false,
         false},
        {"state without status still counts",
         Reply::envelope(1, 0, {}, QJsonObject{{"shortCuts", QJsonArray{shortcutJson("8", "")}}}),
         {"s8"},
         0,
         false,
         false},
    };
    openPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearWindow();
        serveHome({shortcutJson("1", ""), shortcutJson("2", "")}, {posterJson("10", "")});
        // Lowered so that logIn() raises it again in every case; it would otherwise already be
        // true from the case before.
        context.refreshTable.set(false);
        ASSERT_TRUE(logIn());
        ASSERT_EQ(tileNames(), (QStringList{"s1", "s2"}));
        // Swapped only after the first page is in, otherwise the starting tiles and poster would
        // never have been loaded.
        server.reply("GET", kIndexPath, c.reply);
        page->refreshTableHeaderDidTriggerRefresh(page->viewPullDown());
        EXPECT_TRUE(page->isPullDownRefreshing());
        // The header has to close on failures as well; waiting here would time out if only a good
        // reply ended the refresh.
        ASSERT_TRUE(testing_support::spinUntil([&] { return !page->isPullDownRefreshing(); }));
        EXPECT_EQ(tileNames(), c.tiles);
        EXPECT_EQ(page->cellAd()->pages().size(), c.posters);
        EXPECT_EQ(page->cellAd()->ivDefault()->isHidden(), c.posters > 0);
        EXPECT_EQ(toasts(), c.toast ? QStringList{"网络异常, 请稍后再试"} : QStringList{});
        // A missing key reads as an invalid QVariant, so this tells a removed poster cache from
        // one that is kept.
        EXPECT_EQ(pf::UserDefaults::standardUserDefaults().objectForKey("main_ad").isValid(), c.posterCache);
    }
}

TEST_F(GXMainPageControllerTest, GridStandsFourToARow) {
    struct Case {
        int shortcuts;
        QList<QPointF> origins;
        double lastRowY;
    };
    openPage();
    // Read after openPage(), when the carousel has its frame; the grid starts 24 below it.
    const double top = page->cellAd()->frame().bottom() + 24;
    // Tiles are 60 wide and start every 80, so the fourth is at 10 + 3 * 80 = 250. The fifth wraps
    // to x 10, one row of 104 further down, which is the tile's height of 80 plus a gap of 24.
    const Case cases[] = {
        {0, {}, top},
        {1, {{10, top}}, top},
        {4, {{10, top}, {90, top}, {170, top}, {250, top}}, top},
        {5, {{10, top}, {90, top}, {170, top}, {250, top}, {10, top + 104}}, top + 104},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortcuts);
        QJsonArray list;
        for (int i = 0; i < c.shortcuts; ++i) list.append(shortcutJson(QString::number(i), ""));
        serveHome(list);
        context.refreshTable.set(false);
        ASSERT_TRUE(logIn());
        QList<QPointF> origins;
        for (MPButton* tile : page->arrButtons()) {
            origins << tile->frame().topLeft();
            EXPECT_EQ(tile->frame().size(), QSizeF(60, 80));
            EXPECT_EQ(tile->superview(), page->scroll());
        }
        EXPECT_EQ(origins, c.origins);
        // Even an empty grid keeps the room of one row: with no shortcuts the height is top + 104,
        // the same as with one to four. Five shortcuts give top + 208.
        EXPECT_EQ(page->scroll()->contentSize().height(), c.lastRowY + 104);
    }
}

TEST_F(GXMainPageControllerTest, BadgesFollowTheCountOfTheLinkedService) {
    struct Case {
        const char* name;
        QString url;
        std::string method;  // the count asked for; empty: none
        int answer;          // -1: the service fails
        bool badge;
    };
    // The link's text decides which count is asked for, and "announcement" is looked for ahead of
    // "news", so a link with both words makes a single announcement call. Links to other services
    // ask for nothing and keep the flag the home reply gave them.
    const Case cases[] = {
        {"news, none new", "sns://news", "getUnreadNum", 0, false},
        {"news, three new", "sns://news", "getUnreadNum", 3, true},
        {"news, failed", "sns://news", "getUnreadNum", -1, false},
        {"announcements, three new", "sns://announcement", "getUnreadNumByAppId", 3, true},
        {"announcements, failed", "sns://announcement", "getUnreadNumByAppId", -1, false},
        {"both words: the announcement count", "sns://announcement/news", "getUnreadNumByAppId", 3, true},
        {"other link: no count, flag kept", "sns://activity", "", 0, true},
        {"no link: no count, flag kept", "", "", 0, true},
    };
    openPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // logIn() compares against the total number of recorded calls, so calls from the previous
        // case would satisfy its wait too early and spoil the size check below. Faults are cleared
        // for the same reason: one would go on failing the later cases.
        thrift.clearRecord();
        thrift.clearFaults();
        const QString service = c.method == "getUnreadNum" ? "oNewsService" : "oAnnouncementService";
        if (c.answer < 0)
            thrift.setFault(service, c.method, ThriftTestServer::Fault::exception(1, "refused"));
        else if (!c.method.empty())
            counts.set(c.method, c.answer);
        // The shortcut always arrives with its flag at "1", so a dark badge proves that the
        // count's answer replaced it.
        serveHome({shortcutJson("1", c.url, 4, "1")});
        context.refreshTable.set(false);
        ASSERT_TRUE(logIn(c.method.empty() ? 0 : 1));
        EXPECT_EQ(badges(), QList<bool>{c.badge});
        const auto calls = thrift.calls();
        ASSERT_EQ(calls.size(), c.method.empty() ? 0 : 1);
        if (!calls.isEmpty()) {
            EXPECT_EQ(calls.first().method, c.method);
        }
        // A failed count empties the flag instead of leaving the old "1", so the badge goes out
        // rather than showing something unconfirmed.
        if (c.answer < 0) {
            EXPECT_TRUE(page->arrShortcut().first()->msgFlag.isEmpty());
        }
        if (c.answer > 0) {
            EXPECT_EQ(page->arrShortcut().first()->msgFlag, QString::number(c.answer));
        }
    }
}

TEST_F(GXMainPageControllerTest, TheServiceHandsUnreadCountsAsNumbers) {
    struct Case {
        const char* name;
        std::string method;
        int64_t answer;
        bool fails;
    };
    // The first count does not fit in 32 bits; cut down to them, 5000000001 would arrive as
    // 705032705.
    const Case cases[] = {
        {"news, beyond 32 bits", "getUnreadNum", 5000000001LL, false},
        {"announcements", "getUnreadNumByAppId", 7, false},
        {"news refused", "getUnreadNum", 0, true},
    };
    QObject owner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        thrift.clearFaults();
        const bool news = c.method == "getUnreadNum";
        if (c.fails)
            thrift.setFault(news ? "oNewsService" : "oAnnouncementService", c.method,
                            ThriftTestServer::Fault::exception(1, "refused"));
        counts.set(c.method, c.answer);
        // An empty optional tells "not answered yet" from an answer of zero, which is also what a
        // failure hands over.
        std::optional<std::pair<qint64, ServiceFailure>> got;
        const auto done = [&](qint64 count, const ServiceFailure& failure) { got.emplace(count, failure); };
        if (news)
            HomeService::newsUnreadCount(1234, &owner, done);
        else
            HomeService::announceUnreadCount(5678, 1, &owner, done);
        ASSERT_TRUE(testing_support::spinUntil([&] { return got.has_value(); }));
        EXPECT_EQ(bool(got->second), c.fails);
        EXPECT_EQ(got->first, c.fails ? 0 : c.answer);
    }
}

TEST_F(GXMainPageControllerTest, NoticesMarkTheirShortcuts) {
    serveHome({shortcutJson("1", "sns://feed/topic", 0, "0"),
               shortcutJson("2", "sns://campus/activity", 0, "0"),
               shortcutJson("3", "sns://feed/topic/9", 0, "0"), shortcutJson("4", "", 0, "0")});
    openPage();
    ASSERT_TRUE(logIn());
    struct Case {
        const char* type;
        QString link;
        QList<bool> badges;
    };
    const Case cases[] = {
        {"16", "sns://feed/topic", {false, false, false, false}},
        {"17", "", {false, false, false, false}},
        {"17", "sns://feed/topic", {true, false, true, false}},
        {"18", "", {true, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.link.toStdString());
        auto message = std::make_shared<GXIMMessage>();
        message->setType(c.type);
        message->setStrurl(c.link);
        // The badges are checked straight after this call, without spinning the loop, so the page
        // has to handle the notice within the post itself.
        pf::NotificationCenter::defaultCenter().postNotificationName("mainnewnotification", nullptr,
                                                                     {{"msg", QVariant::fromValue(message)}});
        EXPECT_EQ(badges(), c.badges);
    }
}

TEST_F(GXMainPageControllerTest, TapsHideTheBadgeAndAreRecorded) {
    serveHome({shortcutJson("31", "sns://activity", 0, "1")}, {posterJson("41", "sns://album/2")});
    server.reply("POST", "/sid/kivHomeService/vid/hitShortcut", Reply::ok());
    server.reply("POST", "/sid/kivHomeService/vid/hitPoster", Reply::ok());
    openPage();
    ASSERT_TRUE(logIn());
    ASSERT_EQ(badges(), QList<bool>{true});

    page->arrButtons().first()->button()->sendActions(pf::Control::TouchUpInside);
    EXPECT_EQ(badges(), QList<bool>{false});  // at once, before any answer
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return server.requestCount("/sid/kivHomeService/vid/hitShortcut") == 1; }));
    const auto hit = server.requests("/sid/kivHomeService/vid/hitShortcut").first();
    // The whole field list is compared, so the tap may send the shortcut's id and nothing else.
    EXPECT_EQ(hit.formFields, (peers::FieldList{{"id", "31"}}));

    page->cellAd()->pages().first()->button()->sendActions(pf::Control::TouchUpInside);
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return server.requestCount("/sid/kivHomeService/vid/hitPoster") == 1; }));
    EXPECT_EQ(server.requests("/sid/kivHomeService/vid/hitPoster").first().formFields,
              (peers::FieldList{{"id", "41"}, {"type", "1"}}));

    // The cleared flag reaches the cache when the application goes to the background.
    EXPECT_EQ(MainManager::shorcuts().first()->msgFlag, "1");
    app->moveToBackground();
    // A tap leaves "0" in the cache, unlike a failed count, which leaves the flag empty.
    EXPECT_EQ(MainManager::shorcuts().first()->msgFlag, "0");
}

TEST_F(GXMainPageControllerTest, PageDrawsPostersAndTiles) {
    // Plain colours let a single pixel prove that the right picture was drawn in the right place.
    server.reply("GET", "/fs/p.png", pngReply(640, 448, QColor("#00a0e9")));
    server.reply("GET", "/fs/i.png", pngReply(60, 60, QColor("#3c85dc")));
    const QString icon = server.baseUrl() + "/fs/i.png";
    QJsonObject news = shortcutJson("1", "sns://news", 0, "1");
    news.insert("image", icon);
    QJsonObject activity = shortcutJson("2", "sns://activity");
    activity.insert("image", icon);
    QJsonObject poster = posterJson("10", "sns://album/1");
    poster.insert("fileUrl", server.baseUrl() + "/fs/p.png");
    serveHome({news, activity}, {poster});
    openPage();
    window->setRootViewController(page);
    ASSERT_TRUE(logIn());
    // Pictures are fetched after the page load has ended, so logIn() does not cover them. Drawing
    // before they arrive would catch the tiles and the carousel without them.
    ASSERT_TRUE(testing_support::spinUntil([&] {
        return !page->cellAd()->pages().first()->ivIcon()->image().isNull() &&
               !page->arrButtons().last()->ivIcon()->image().isNull();
    }));
    const QImage shot = pf::Render::toImage(page->view(), 1);
    EXPECT_FALSE(pf::Render::isBlank(shot));
    // The poster's blue fills the carousel; the tiles show their icons.
    const QPointF carousel = page->cellAd()->convertPointTo(QPointF(160, 100), page->view());
    EXPECT_EQ(QColor(shot.pixel(carousel.toPoint())), QColor("#00a0e9"));
    const QPointF tile = page->arrButtons().first()->convertPointTo(QPointF(30, 30), page->view());
    EXPECT_EQ(QColor(shot.pixel(tile.toPoint())), QColor("#3c85dc"));
    keepShot(shot, "home");
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
