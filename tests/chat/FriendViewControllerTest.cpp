// The messages tab against the loopback community service: order, badge, deletion and the
// launch payload.
#include "chat/FriendViewController.h"

#include "ChatScreensFixture.h"
#include "chat/ChatingViewController.h"
#include "chat/FriendCell.h"
#include "kit/GXActivity.h"
#include "kit/GXTabBarItem.h"
#include "kit/GXTipView.h"
#include "platform/Label.h"
#include "platform/NotificationCenter.h"
#include "support/ScreenToasts.h"

#include <QFile>
#include <QJsonObject>
#include <QSqlQuery>
#include <QUrl>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;

// Stands for another user's page of the people screens on the tab's stack: the tab finds it by
// its class name and asks it to rebuild its sections. Inside this file only: the real page is in
// the program too.
class GXUserDetailsViewController final : public pf::ViewController {
    Q_OBJECT
public:
    Q_INVOKABLE void getSectionData() { ++rebuilt; }
    int rebuilt = 0;
};

class FriendViewControllerTest : public ChatScreensFixture {
protected:
    void SetUp() override {
        ChatScreensFixture::SetUp();
        tab = new FriendViewController();
        tab->setManageContext(store.get());
        tab->setInbox(inbox.get());
        item = std::make_unique<GXTabBarItem>();
        tab->setTabItem(item.get());
        nav->pushViewController(tab, false);
        tab->view();
        flush();
    }
    void TearDown() override {
        tab = nullptr;
        ChatScreensFixture::TearDown();
        item.reset();
    }
    QStringList order() const {
        QStringList ids;
        for (const auto& chatter : tab->currentChat()) ids << chatter->f_id;
        return ids;
    }
    FriendViewController* tab = nullptr;
    std::unique_ptr<GXTabBarItem> item;
};

TEST_F(FriendViewControllerTest, UnreadFirstThenNewestAndTheBadgeIsADot) {
    conversation("zero", 0, 5000);
    conversation("two", 2, 1000);
    conversation("five", 5, 2000);
    conversation("two-newer", 2, 3000);
    tab->getSectionData();
    EXPECT_EQ(order(), (QStringList{"five", "two-newer", "two", "zero"}));

    struct Row {
        const char* name;
        int extraUnread;
        const char* open;
        bool feed;
        bool postNotice;
        const char* badge;
    } rows[] = {
        {"unread messages", 0, "", false, false, " "},
        {"120 unread: still a dot", 111, "", false, false, " "},
        {"only the open one unread", -4, "five", false, false, ""},
        {"nothing unread", -9, "", false, false, ""},
        {"friends' feed news", -9, "", true, false, " "},
        {"post notice", -9, "", false, true, " "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const auto& chatter : tab->currentChat()) {
            if (chatter->f_id == "five") chatter->f_unreadCount = std::max(0, 5 + row.extraUnread);
            if (chatter->f_id.startsWith("two")) chatter->f_unreadCount = row.extraUnread < 0 ? 0 : 2;
        }
        tab->setCurrentChaterId(row.open);
        tab->setHasNewFeed(row.feed);
        shell.newPostNotice = row.postNotice;
        tab->refreshBadge();
        EXPECT_EQ(item->badgeString(), QString::fromUtf8(row.badge));
    }
}

// A list the store could not read says so itself, above the list it showed, which stays as it was
// (no toast: it would be gone before the tab is looked at).
TEST_F(FriendViewControllerTest, AnUnreadableListIsSaidSoOnceAndTheShownListStays) {
    conversation("older", 0, 1000);
    conversation("newer", 0, 2000);
    tab->getSectionData();
    ASSERT_EQ(order(), (QStringList{"newer", "older"}));
    QSqlQuery root(store->database());
    ASSERT_TRUE(root.exec("SELECT rootpage FROM sqlite_master WHERE name = 'Chatter'") && root.next());
    const qint64 page = root.value(0).toLongLong();
    root = QSqlQuery();
    tab->setInbox(nullptr);
    inbox.reset();
    store.reset();
    const QString path = dir.path() + "/moraq.sqlite";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek((page - 1) * 4096));
        file.write(QByteArray(4096, char(0xA5)));
    }
    store = std::make_unique<GXChatStore>(path);
    inbox = std::make_unique<GXChatInbox>(store.get());
    tab->setManageContext(store.get());
    tab->setInbox(inbox.get());
    testing_support::takeToasts(*window);

    tab->getSectionData();
    tab->getSectionData();
    EXPECT_TRUE(testing_support::takeToasts(*window).isEmpty());
    EXPECT_TRUE(showsText(tab->table(), "聊天记录读取失败，请稍后再试"));
    EXPECT_EQ(order(), (QStringList{"newer", "older"}));
}

TEST_F(FriendViewControllerTest, DeletingAConversationWaitsForTheServer) {
    auto kept = conversation("u1", 0, 1000);
    const QString media =
        GXFileManager::chatFilePathForURL(QUrl("http://127.0.0.1/fileserver/file/?filePath=/audio/1.caf"));
    QFile file(media);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("voice");
    file.close();
    message(kept, "3", "http://127.0.0.1/fileserver/file/?filePath=/audio/1.caf", 1000, "u1");
    tab->getSectionData();

    struct Row {
        const char* name;
        HttpTestServer::Reply reply;
        bool deleted;
    } rows[] = {
        {"refused", HttpTestServer::Reply::envelope(0, 1, "不能删除"), false},
        {"network failure", HttpTestServer::Reply::dropped(), false},
        {"accepted", HttpTestServer::Reply::ok(), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.clearRecord();
        server.reply("POST", "/sid/imService/vid/delChatFriend", row.reply);
        tab->deleteConversation(0);
        ASSERT_TRUE(testing_support::spinUntil([&] { return GXActivity::counter() == 0; }));
        EXPECT_EQ(server.lastRequest().formField("codeUser"), "u1");
        EXPECT_EQ(tab->currentChat().isEmpty(), row.deleted);
        EXPECT_EQ(store->conversation("u1", "me") == nullptr, row.deleted);
        EXPECT_EQ(QFile::exists(media), !row.deleted);
    }
}

TEST_F(FriendViewControllerTest, LaunchPayloadsAreRoutedByTypeAndDropped) {
    QStringList pushed, actions;
    GXScreenRegistry::registerScreen("DynamicDetailController", [&](const QVariantMap& values) {
        pushed << "DynamicDetailController:" + values.value("initpostid").toString();
        return new pf::ViewController();
    });
    GXScreenRegistry::registerAction("GradeManager::enterGradeQueryWithNavController",
                                     [&](pf::ViewController*, const QVariantMap& values) {
                                         actions << "grade:" + values.value("type").toString();
                                     });
    struct Row {
        const char* type;
        qint64 waitMs;
        const char* screen;
        const char* action;
        const char* opened;
    } rows[] = {
        {"201", 0, "DynamicDetailController:55", "", ""},
        {"209", 0, "DynamicDetailController:55", "", ""},
        {"210", 0, "DynamicDetailController:55", "", ""},
        {"206", 800, "", "", "55"},
        {"101", 200, "", "", "100"},
        {"215", 0, "", "grade:215", ""},
        {"999", 0, "", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        pushed.clear();
        actions.clear();
        nav->popToViewController(tab, false);
        tab->setCurrentChaterId({});
        flush();
        const int opened = tab->openedConversations().size();
        shell.payload = {{"type", row.type}, {"url", "55"}};
        tab->showNotificationDetail();
        EXPECT_TRUE(shell.payload.isEmpty());
        if (row.waitMs) {
            clock.advance(row.waitMs - 1);
            EXPECT_EQ(tab->openedConversations().size(), opened);
            clock.advance(1);
        }
        EXPECT_EQ(pushed.join(","), row.screen);
        EXPECT_EQ(actions.join(","), row.action);
        if (*row.opened) {
            ASSERT_EQ(tab->openedConversations().size(), opened + 1);
            EXPECT_EQ(tab->openedConversations().last(), row.opened);
            auto* chat = qobject_cast<ChatingViewController*>(nav->topViewController());
            ASSERT_TRUE(chat);
            EXPECT_EQ(chat->user()->f_id, row.opened);
        } else {
            EXPECT_EQ(tab->openedConversations().size(), opened);
        }
    }
    // A push for the conversation already open does nothing.
    tab->setCurrentChaterId("55");
    const int before = tab->openedConversations().size();
    tab->processNotification("55");
    EXPECT_EQ(tab->openedConversations().size(), before);
}

namespace {

const char kFeedScore[] = "/sid/feedService/vid/score/";
const char kLatestFeed[] = "/sid/feedService/vid/getNewFriendFeedRemind";
const char kChatFriends[] = "/sid/imService/vid/chatFriends";

TEST_F(FriendViewControllerTest, ALoginBringsTheFeedThePayloadThePointsTipAndTheUserReload) {
    QStringList pushed;
    QList<QVariantMap> tips;
    GXScreenRegistry::registerScreen("DynamicDetailController", [&](const QVariantMap& values) {
        pushed << values.value("initpostid").toString();
        return new pf::ViewController();
    });
    GXScreenRegistry::registerAction("GXGradeTipView::show",
                                     [&](pf::ViewController*, const QVariantMap& values) { tips << values; });
    server.reply("GET", kFeedScore,
                 HttpTestServer::Reply::ok(QJsonObject{{"pointState", "登录获得@积分"}, {"point", 5}}));
    server.reply("GET", kLatestFeed, HttpTestServer::Reply::ok(QJsonObject{{"hasNew", 0}}));
    shell.payload = {{"type", "201"}, {"url", "77"}};

    // The tab asked for the friends' feed when it appeared.
    ASSERT_TRUE(testing_support::spinUntil([&] { return server.requestCount(kLatestFeed) >= 1; }));
    const int asked = server.requestCount(kLatestFeed);
    tab->refreshTableChanged(true);
    // The friends' feed at once, the user reloaded (not forced, no indicator).
    ASSERT_TRUE(testing_support::spinUntil([&] { return server.requestCount(kLatestFeed) > asked; }));
    EXPECT_EQ(shell.acquired, (QList<std::pair<bool, bool>>{{false, false}}));
    // The launch payload after 1 s.
    clock.advance(999);
    EXPECT_TRUE(pushed.isEmpty());
    clock.advance(1);
    EXPECT_EQ(pushed, QStringList{"77"});
    // The points after 2 s, shown as the tip.
    clock.advance(999);
    testing_support::spin();
    EXPECT_EQ(server.requestCount(kFeedScore), 0);
    clock.advance(1);
    ASSERT_TRUE(testing_support::spinUntil([&] { return !tips.isEmpty(); }));
    EXPECT_EQ(tips[0].value("content").toString(), "登录获得@积分");
    EXPECT_EQ(tips[0].value("grade").toInt(), 5);

    // A logout only reloads the user: no feed, no payload, no points.
    server.clearRecord();
    tab->refreshTableChanged(false);
    EXPECT_EQ(shell.acquired.size(), 2);
    clock.advance(5000);
    testing_support::spin();
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(tips.size(), 1);
}

TEST_F(FriendViewControllerTest, OnlyAPointsStateShowsTheTip) {
    int tips = 0;
    GXScreenRegistry::registerAction("GXGradeTipView::show",
                                     [&](pf::ViewController*, const QVariantMap&) { ++tips; });
    struct Row {
        const char* name;
        HttpTestServer::Reply reply;
        int tips;
    } rows[] = {
        {"a points state", HttpTestServer::Reply::ok(QJsonObject{{"pointState", "获得@分"}, {"point", "3"}}),
         1},
        {"an empty state", HttpTestServer::Reply::ok(QJsonObject{{"pointState", ""}, {"point", 3}}), 0},
        {"a null state", HttpTestServer::Reply::ok(QJsonObject{{"pointState", QJsonValue::Null}}), 0},
        {"refused", HttpTestServer::Reply::envelope(0, 1, "no", QJsonObject{{"pointState", "x"}}), 0},
        {"no reply", HttpTestServer::Reply::dropped(), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tips = 0;
        server.clearRecord();
        server.reply("GET", kFeedScore, row.reply);
        const int replies = tab->gradeReplies();
        tab->getGradeStatistic();
        ASSERT_TRUE(testing_support::spinUntil([&] { return tab->gradeReplies() == replies + 1; }));
        EXPECT_GE(server.requestCount(kFeedScore), 1);  // a dropped connection is tried again
        EXPECT_EQ(tips, row.tips);
    }
}

// The two feed rows: the friends' feed and the notices about the user's posts, each with its dot;
// opening one shows the feed in its list type and clears that row's dot.
TEST_F(FriendViewControllerTest, TheFeedRowsOpenTheirFeedAndClearTheirDots) {
    QList<int> opened;
    GXScreenRegistry::registerScreen("DynamicController", [&](const QVariantMap& values) {
        opened << values.value("listType").toInt();
        return new pf::ViewController();
    });
    tab->setHasNewFeed(true);
    shell.newPostNotice = true;
    tab->refreshBadge();
    EXPECT_EQ(item->badgeString(), " ");
    auto* notices = qobject_cast<FriendCell*>(tab->cellForRow(tab->table(), pf::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(notices);
    EXPECT_EQ(notices->detailTextLabel()->text(), "有人评论了你的动态");
    EXPECT_FALSE(notices->btnUnread()->isHidden());
    delete notices;

    tab->selectRow(0, 0);
    EXPECT_EQ(opened, QList<int>{1});
    EXPECT_FALSE(tab->hasNewFeed());
    EXPECT_TRUE(shell.newPostNotice);
    EXPECT_EQ(item->badgeString(), " ");
    nav->popToViewController(tab, false);
    tab->selectRow(0, 1);
    EXPECT_EQ(opened, (QList<int>{1, 2}));
    EXPECT_FALSE(shell.newPostNotice);
    EXPECT_EQ(item->badgeString(), "");
}

TEST_F(FriendViewControllerTest, ReloadsForEveryMessageReuseTheFeedRowsCells) {
    tab->refreshBadge();
    flush();
    const auto cellCount = [&] { return tab->table()->findChildren<FriendCell*>().size(); };
    const auto before = cellCount();
    ASSERT_GE(before, 2);
    for (int message = 0; message < 50; ++message) tab->refreshBadge();
    flush();
    EXPECT_EQ(cellCount(), before);
}

// A greeting sent from a user's page is recorded by the tab: a new partner's conversation with the
// greeting row and its summary, and for a known partner one more greeting row and a new time.
TEST_F(FriendViewControllerTest, AGreetingSentFromAUserPageIsRecordedInItsConversation) {
    const auto hello = [](const QString& code, const QString& text) {
        pf::NotificationCenter::defaultCenter().postNotificationName(
            "hellosent", nullptr, {{"greetContent", text}, {"code", code}});
    };
    // Two user pages on the tab's stack: the first one found rebuilds its sections.
    auto* page = new GXUserDetailsViewController();
    auto* later = new GXUserDetailsViewController();
    nav->pushViewController(page, false);
    nav->pushViewController(later, false);
    hello("u8", "你好呀");
    EXPECT_EQ(page->rebuilt, 1);
    EXPECT_EQ(later->rebuilt, 0);
    nav->popToViewController(tab, false);
    auto chatter = inbox->getSpecificUser("u8");
    ASSERT_TRUE(chatter);
    EXPECT_TRUE(order().contains("u8"));
    auto history = store->privateHistory(*chatter);
    ASSERT_EQ(history.size(), 1);
    EXPECT_TRUE(history[0].isHello);
    EXPECT_EQ(history[0].m_senderId, "me");
    EXPECT_EQ(history[0].m_msgContent, "你好呀");
    EXPECT_EQ(history[0].m_needUpload, ChatMsg::kSent);
    auto summary = store->latestMessage(*chatter);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->m_msgContent, "你好呀");
    EXPECT_EQ(summary->m_senderId, "me");

    clock.advance(60000);
    hello("u8", "又来打招呼");
    chatter = inbox->getSpecificUser("u8");
    EXPECT_EQ(store->privateHistory(*chatter).size(), 2);
    EXPECT_EQ(chatter->f_msgTime, kNow + 60000);
    EXPECT_EQ(store->latestMessage(*chatter)->m_msgContent, "又来打招呼");
    EXPECT_EQ(order().count("u8"), 1);
}

// The sync shows its progress; a network failure says so once and leaves the stored list alone.
TEST_F(FriendViewControllerTest, AFailedSyncShowsTheNetworkToastOnceAndKeepsTheList) {
    conversation("u1", 0, kNow);
    tab->getSectionData();
    ASSERT_TRUE(testing_support::spinUntil([&] { return !inbox->isUpdatingFriends(); }));
    const auto networkToasts = [&] {
        int n = 0;
        for (pf::View* view : window->subviews()) {
            if (auto* tip = qobject_cast<GXTipView*>(view))
                n += tip->title() == "网络异常, 请稍后再试" ? 1 : 0;
        }
        return n;
    };
    const int before = networkToasts();
    server.reply("POST", kChatFriends, HttpTestServer::Reply::withStatus(503).delay(50));
    tab->appDidBecomeActive();
    EXPECT_TRUE(inbox->isUpdatingFriends());
    EXPECT_GT(GXActivity::counter(), 0);  // the progress indicator while it runs
    tab->appDidBecomeActive();            // a second activation meanwhile starts nothing
    ASSERT_TRUE(testing_support::spinUntil([&] { return !inbox->isUpdatingFriends(); }));
    testing_support::spin();
    EXPECT_EQ(GXActivity::counter(), 0);
    EXPECT_EQ(networkToasts(), before + 1);
    EXPECT_EQ(order(), QStringList{"u1"});

    // A sync still running at logout ends there: no reply, no toast, no indicator left.
    server.reply("POST", kChatFriends, HttpTestServer::Reply::withStatus(503).delay(200));
    tab->appDidBecomeActive();
    EXPECT_TRUE(inbox->isUpdatingFriends());
    tab->clearRequests();
    EXPECT_FALSE(inbox->isUpdatingFriends());
    EXPECT_EQ(GXActivity::counter(), 0);
    testing_support::spinUntil([] { return false; }, 400);
    EXPECT_EQ(networkToasts(), before + 1);
}

// Shown again (from another tab, or a conversation closed), the tab brings its rows in step with
// the server without a word: no progress indicator, and a failure is not told (the first load and
// a tap on the tab tell theirs).
TEST_F(FriendViewControllerTest, ShownAgainTheTabSyncsQuietly) {
    // A screen pushed over the tab and closed.
    const auto showAgain = [&] {
        nav->pushViewController(new pf::ViewController(), false);
        nav->popToViewController(tab, false);
    };
    conversation("u1", 0, kNow);
    tab->getSectionData();
    showAgain();
    ASSERT_TRUE(testing_support::spinUntil([&] { return !inbox->isUpdatingFriends(); }));
    testing_support::takeToasts(*window);
    const qsizetype before = server.requests(kChatFriends).size();
    server.reply("POST", kChatFriends, HttpTestServer::Reply::withStatus(503).delay(50));
    showAgain();
    EXPECT_TRUE(inbox->isUpdatingFriends());
    EXPECT_EQ(GXActivity::counter(), 0);
    ASSERT_TRUE(testing_support::spinUntil([&] { return !inbox->isUpdatingFriends(); }));
    testing_support::spin();
    EXPECT_EQ(server.requests(kChatFriends).size(), before + 1);
    EXPECT_EQ(testing_support::takeToasts(*window), QStringList());
    EXPECT_EQ(order(), QStringList{"u1"});
    // A tap on the tab still tells its failure.
    tab->appDidBecomeActive();
    ASSERT_TRUE(testing_support::spinUntil([&] { return !inbox->isUpdatingFriends(); }));
    testing_support::spin();
    EXPECT_EQ(testing_support::takeToasts(*window), QStringList{"网络异常, 请稍后再试"});
}

// The friends' feed row reads the teaser the feed builds from the reply's item; the item is kept,
// so a tab made later shows it before any news, and keeps it when the news says nothing new.
TEST_F(FriendViewControllerTest, TheFriendsFeedRowShowsTheItemsTeaserAndKeepsIt) {
    const auto teaser = [](FriendViewController* screen) {
        std::unique_ptr<pf::TableViewCell> row(
            screen->cellForRow(screen->table(), pf::IndexPath::forRow(0, 0)));
        auto* cell = qobject_cast<FriendCell*>(row.get());
        return cell ? cell->detailTextLabel()->text() : QStringLiteral("(no feed row)");
    };
    server.reply("GET", kLatestFeed,
                 HttpTestServer::Reply::ok(QJsonObject{
                     {"hasNew", 1},
                     {"feed", QJsonObject{{"feedType", 101}, {"codeUser", "u3"}, {"nameUser", "小明"}}}}));
    tab->getFriendLatestFeed();
    ASSERT_TRUE(testing_support::spinUntil([&] { return tab->hasNewFeed(); }));
    EXPECT_EQ(teaser(tab), QStringLiteral("小明：创建了圈子"));

    server.reply("GET", kLatestFeed, HttpTestServer::Reply::ok(QJsonObject{{"hasNew", 0}}));
    auto* later = new FriendViewController();
    later->setManageContext(store.get());
    nav->pushViewController(later, false);
    later->view();
    EXPECT_EQ(teaser(later), QStringLiteral("小明：创建了圈子"));
    later->setHasNewFeed(true);
    later->getFriendLatestFeed();
    ASSERT_TRUE(testing_support::spinUntil([&] { return !later->hasNewFeed(); }));
    EXPECT_EQ(teaser(later), QStringLiteral("小明：创建了圈子"));
}

}  // namespace

#include "FriendViewControllerTest.moc"

}  // namespace CAMPUS_TEST_FILE
}  // namespace
