// The circle page against a loopback peer: the detail reply accepted, refused or failed, a page
// left mid-request, and posts of one order that arrive after the user switched to another.
#include "circles/GXCircleDetailsViewController.h"
#include "circles/GXCircleJoinRoad.h"
#include "kit/GXActivity.h"
#include "kit/GXController.h"
#include "kit/GXTipView.h"
#include "peers/HttpTestServer.h"
#include "platform/AlertView.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Window.h"
#include "services/GXServiceURLs.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <optional>

using peers::HttpTestServer;
using Reply = HttpTestServer::Reply;
using Order = GXCirclePostLists::Order;
using testing_support::spinUntil;

namespace {

QJsonArray pagePosts(int n, const QString& tag) {
    QJsonArray items;
    for (int i = 0; i < n; ++i)
        items.append(
            QJsonObject{{"typeDynamic", 107},
                        {"timestamp", 1000 - i},
                        {"timeLastspeak", 2000 - i},
                        {"timeEssence", 3000 - i},
                        {"post", QJsonObject{{"idPost", tag + QString::number(i)}, {"titlePost", tag}}}});
    return items;
}

class GXCircleDetailsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration(server.baseUrl()));
        GXActivity::resetForTesting();
        app = std::make_unique<pf::Application>();
        window = std::make_unique<pf::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        nav.reset();
        window.reset();
        app.reset();
        flush();
        GXActivity::resetForTesting();
        context.reset();
    }
    static void flush() {
        testing_support::spin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void settle() {
        EXPECT_TRUE(spinUntil([] { return GXActivity::counter() == 0; }));
        flush();
    }
    GXCircleDetailsViewController* open(const QString& id) {
        auto* page = new GXCircleDetailsViewController();
        page->setCircleId(id);
        nav = std::make_unique<pf::NavigationController>(new GXController());
        window->setRootViewController(nav.get());
        nav->pushViewController(page, false);
        page->view();
        return page;
    }
    QStringList toasts() const {
        QStringList titles;
        for (pf::View* v : window->subviews())
            if (auto* tip = qobject_cast<GXTipView*>(v)) titles << tip->title();
        return titles;
    }
    const QString detailPath = QUrl(GXServiceURLs::circleDetail()).path();
    const QString postsPath = QUrl(GXServiceURLs::circlePosts()).path();

    HttpTestServer server;
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
    std::unique_ptr<pf::NavigationController> nav;
};

TEST_F(GXCircleDetailsPageTest, DetailAcceptedRefusedOrFailed) {
    struct Row {
        const char* name;
        Reply reply;
        bool loaded;
        const char* toast;
    };
    const Row rows[] = {
        {"accepted",
         Reply::ok(QJsonObject{
             {"circle", QJsonObject{{"nameCircle", "棋艺社"}, {"memberState2", 1}, {"numPost", 7}}},
             {"post", pagePosts(3, "r")}}),
         true, ""},
        {"refused with msg", Reply::envelope(0, 1, QStringLiteral("该圈子不存在")), false, "该圈子不存在"},
        {"refused without msg", Reply::envelope(0, 1), false, "网络异常, 请稍后再试"},
        {"failed", Reply::withStatus(500), false, "网络异常, 请稍后再试"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.reply("POST", detailPath, row.reply);
        auto* page = open("31");
        settle();
        EXPECT_EQ(page->detailLoaded(), row.loaded);
        EXPECT_EQ(page->table()->isHidden(), !row.loaded);
        if (row.loaded) {
            EXPECT_EQ(page->modelDetails()->mdlName, "棋艺社");
            EXPECT_EQ(page->modelDetails()->mdlId, "31");
            EXPECT_EQ(page->postLists().posts(Order::Reply).size(), 3);
            EXPECT_EQ(page->postLists().counter(Order::Reply), 7);
            EXPECT_TRUE(toasts().isEmpty());
        } else {
            EXPECT_TRUE(toasts().contains(QString::fromUtf8(row.toast))) << toasts().join("|").toStdString();
        }
        nav.reset();
        flush();
        for (pf::View* v : window->subviews()) v->deleteLater();
        flush();
    }
}

TEST_F(GXCircleDetailsPageTest, LeavingMidRequestGetsNoCallback) {
    server.reply("POST", detailPath, Reply::ok(QJsonObject{}).delay(3000));
    QPointer<GXCircleDetailsViewController> page = open("31");
    ASSERT_TRUE(spinUntil([&] { return server.requestCount() == 1; }));
    EXPECT_EQ(GXActivity::counter(), 1);
    nav.reset();
    flush();
    EXPECT_FALSE(page);
    EXPECT_EQ(GXActivity::counter(), 0);
    EXPECT_TRUE(spinUntil([&] { return server.droppedRequests().size() == 1; }));
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(GXCircleDetailsPageTest, ReplyDelayedAcrossATabSwitchLandsInItsOrder) {
    server.reply("POST", detailPath,
                 Reply::ok(QJsonObject{{"circle", QJsonObject{{"nameCircle", "棋艺社"}}},
                                       {"post", pagePosts(6, "r")}}));
    auto* page = open("31");
    settle();
    ASSERT_EQ(page->postLists().posts(Order::Reply).size(), 6);
    // The post-time page is slow; the user moves on to the essence tab before it comes.
    server.handle("POST", postsPath, [](const HttpTestServer::Request& r) {
        const QString type = r.formField("type");
        Reply reply = Reply::ok(QJsonObject{{"list", pagePosts(type == "timeCreate" ? 8 : 2, type)}});
        return type == "timeCreate" ? reply.delay(300) : reply;
    });
    page->selectOrder(Order::PostTime);
    ASSERT_TRUE(spinUntil([&] { return server.requestCount() >= 2; }));
    page->selectOrder(Order::Best);
    settle();
    EXPECT_EQ(page->postLists().posts(Order::PostTime).size(), 8);
    EXPECT_EQ(page->postLists().posts(Order::Best).size(), 2);
    EXPECT_EQ(page->postLists().posts(Order::Reply).size(), 6);
    EXPECT_TRUE(page->postLists().atEnd(Order::Best));
    EXPECT_FALSE(page->postLists().atEnd(Order::PostTime));
}

TEST_F(GXCircleDetailsPageTest, JoinRoadOnThePage) {
    struct Row {
        const char* name;
        int canJoin;
        int range;
        const char* alert;  // "" = no question
        const char* toast;  // after "加入" (or at once without a question)
        int state;
        int relation;
    };
    const Row rows[] = {
        {"public", 1, 1, "是否加入圈子？", "加入圈子成功", 2, 0},
        {"blacklisted", 2, 1, "", "您已经被圈主拉黑, 不能加入圈子", 4, 1},
        {"may not join", 0, 1, "", "您无法加入该圈子", 4, 1},
        {"by application", 1, 2, "加入该圈子需申请，是否加入？", "", 4, 1},
    };
    server.reply("POST", QUrl(GXServiceURLs::circleInOrOut()).path(), Reply::envelope(1, 1));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.reply("POST", detailPath,
                     Reply::ok(QJsonObject{{"circle", QJsonObject{{"isJoin", 1},
                                                                  {"memberState2", 4},
                                                                  {"canJoin", row.canJoin},
                                                                  {"rangeCircle", row.range}}}}));
        auto* page = open("31");
        settle();
        QVariantMap notice;
        pf::NotificationCenter::defaultCenter().addObserver(
            page, GXCircleJoinRoad::kParticipationNotice,
            [&](const pf::Notification& n) { notice = n.userInfo; });
        server.clearRecord();
        page->join();
        if (*row.alert) {
            ASSERT_TRUE(page->joinAlert());
            EXPECT_EQ(page->joinAlert()->title(), QString::fromUtf8(row.alert));
            if (row.range != 2) {
                page->joinAlert()->tapButtonForTesting(0);
                settle();
                EXPECT_EQ(server.requests().last().formField("action"), "join");
                EXPECT_EQ(notice.value("relation"), QVariant(QString::number(row.relation)));
            } else {
                EXPECT_EQ(page->joinAlert()->buttonTitleAtIndex(0), "是");
            }
        } else {
            EXPECT_FALSE(page->joinAlert());
            EXPECT_EQ(server.requestCount(), 0);
        }
        if (*row.toast)
            EXPECT_TRUE(toasts().contains(QString::fromUtf8(row.toast))) << toasts().join("|").toStdString();
        EXPECT_EQ(page->modelDetails()->memberState(), row.state);
        EXPECT_EQ(page->modelDetails()->relation, row.relation);
        nav.reset();
        flush();
        for (pf::View* v : window->subviews()) v->deleteLater();
        flush();
    }
}

TEST_F(GXCircleDetailsPageTest, ParticipationNoticeOnlyForItsCircle) {
    server.reply("POST", detailPath,
                 Reply::ok(QJsonObject{
                     {"circle", QJsonObject{{"isJoin", 1}, {"memberState2", 4}, {"rangeCircle", 1}}}}));
    auto* page = open("31");
    settle();
    ASSERT_EQ(page->modelDetails()->relation, 1);
    GXCircleJoinRoad::postParticipation(QStringLiteral("32"), 0);
    EXPECT_EQ(page->modelDetails()->relation, 1);
    EXPECT_EQ(page->modelDetails()->memberState(), 4);
    GXCircleJoinRoad::postParticipation(QStringLiteral("31"), 0);
    EXPECT_EQ(page->modelDetails()->relation, 0);
    EXPECT_EQ(page->modelDetails()->memberState(), 2);
    GXCircleJoinRoad::postParticipation(QString(), 4);  // an empty id posts nothing
    EXPECT_EQ(page->modelDetails()->relation, 0);
}

}  // namespace
