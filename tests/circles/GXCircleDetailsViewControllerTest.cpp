// The circle page against a loopback peer: the detail reply accepted, refused or failed, a page
// left mid-request, and posts of one order that arrive after the user switched to another.
#include "circlemodels/GXCircleJoinRoad.h"
#include "circles/GXCircleDetailsView.h"
#include "circles/GXCircleDetailsViewController.h"
#include "kit/GXActivity.h"
#include "kit/GXController.h"
#include "kit/GXTipView.h"
#include "peers/HttpTestServer.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Window.h"
#include "router/GXScreenRegistry.h"
#include "services/GXServiceURLs.h"
#include "support/ScreenFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using Reply = HttpTestServer::Reply;
using Order = GXCirclePostLists::Order;
using testing_support::spinUntil;

namespace {

// Builds n posts whose three times fall by one per post from different bases, so a paging cursor
// tells which time it was taken from: the last of six carries timestamp 995, timeLastspeak 1995
// and timeEssence 2995. The tag starts each id, so pages built with different tags share no post
// and their sizes add up when one is appended to another.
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

// Every test here gets its own peer, window and navigation controller. A test first tells the peer
// what to answer, then opens a page, because opening is what sends the detail request.
class GXCircleDetailsPageTest : public testing_support::ScreenFixture {
protected:
    // A fatal assertion in SetUp makes gtest skip the test body, so no page is opened when the
    // peer did not start.
    void SetUp() override {
        ASSERT_TRUE(startPeerAndContext());
        openWindow();
    }
    // The window goes before the context, the reverse of the order in SetUp.
    void TearDown() override {
        closeWindow();
        closeContext();
    }
    // Leaves the page on the navigation stack with its detail request on the way; the caller
    // settles or spins to see the answer. The pointer returned does not own the page: resetting
    // nav and flushing destroys it.
    GXCircleDetailsViewController* open(const QString& id) {
        auto* page = new GXCircleDetailsViewController();
        page->setCircleId(id);
        openNavigation();
        nav->pushViewController(page, false);
        page->view();
        return page;
    }
    // The peer is told paths without a host, so the service addresses are cut down to theirs.
    const QString detailPath = QUrl(GXServiceURLs::circleDetail()).path();
    const QString postsPath = QUrl(GXServiceURLs::circlePosts()).path();
};

// Each row runs on a new page in the same window. A detail that was not taken leaves the table
// hidden and raises a toast: the server's message if it sent one, otherwise the same network text
// that an HTTP 500 gives.
TEST_F(GXCircleDetailsPageTest, DetailAcceptedRefusedOrFailed) {
    // The toast is compared just for rows that do not load; an accepted detail must raise none at
    // all.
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
            // The reply names no id, so 31 can come only from setCircleId: taking over the detail
            // must not wipe it.
            EXPECT_EQ(page->modelDetails()->mdlId, "31");
            EXPECT_EQ(page->list()->rowsOfFeed(int(Order::Reply)).size(), 3);
            // The counter is the reply's numPost, 7, and not the 3 posts that came with it.
            EXPECT_EQ(page->postLists().counter(Order::Reply), 7);
            EXPECT_TRUE(toasts().isEmpty());
        } else {
            EXPECT_TRUE(toasts().contains(QString::fromUtf8(row.toast))) << toasts().join("|").toStdString();
        }
        // The page goes first, then whatever is left on the window, toasts included, so that a
        // toast of this row cannot satisfy the next one. deleteLater acts when events are flushed,
        // which keeps the views alive while the loop walks them and makes the second flush
        // necessary.
        nav.reset();
        flush();
        for (pf::View* v : window->subviews()) v->deleteLater();
        flush();
    }
}

TEST_F(GXCircleDetailsPageTest, LeavingMidRequestGetsNoCallback) {
    // Three seconds is far longer than the steps below take, so the request is still open when the
    // page is destroyed.
    server.reply("POST", detailPath, Reply::ok(QJsonObject{}).delay(3000));
    // A QPointer turns null when its object is deleted, which is how the test sees that the
    // pending request did not keep the page alive.
    QPointer<GXCircleDetailsViewController> page = open("31");
    // The request must have reached the peer before the page is left; otherwise there would be
    // nothing under way to drop.
    ASSERT_TRUE(spinUntil([&] { return server.requestCount() == 1; }));
    EXPECT_EQ(GXActivity::counter(), 1);
    nav.reset();
    flush();
    EXPECT_FALSE(page);
    // The activity count went up with the request and must come down with the page, although no
    // reply ever arrived to end it.
    EXPECT_EQ(GXActivity::counter(), 0);
    // The peer learns of the closed connection through the event loop, hence the wait here and not
    // a plain check.
    EXPECT_TRUE(spinUntil([&] { return server.droppedRequests().size() == 1; }));
    EXPECT_TRUE(toasts().isEmpty());
}

// Replies are made to arrive out of order: the post-time page is asked for first and comes last.
// Each must fill the list of the order it was asked for, whichever order is on screen by then.
TEST_F(GXCircleDetailsPageTest, ReplyDelayedAcrossATabSwitchLandsInItsOrder) {
    server.reply("POST", detailPath,
                 Reply::ok(QJsonObject{{"circle", QJsonObject{{"nameCircle", "棋艺社"}}},
                                       {"post", pagePosts(6, "r")}}));
    auto* page = open("31");
    settle();
    ASSERT_EQ(page->list()->rowsOfFeed(int(Order::Reply)).size(), 6);
    // The post-time page is slow; the user moves on to the essence tab before it comes.
    server.handle("POST", postsPath, [](const HttpTestServer::Request& r) {
        // The answer depends on the order asked for, not on when the request comes: 8 posts after
        // 300 ms for timeCreate, 2 at once for any other type. The sizes differ so that a page
        // landing in the wrong order shows in the counts.
        const QString type = r.formField("type");
        Reply reply = Reply::ok(QJsonObject{{"list", pagePosts(type == "timeCreate" ? 8 : 2, type)}});
        return type == "timeCreate" ? reply.delay(300) : reply;
    });
    page->selectOrder(Order::PostTime);
    // The first request is the detail and the second the post-time page. Waiting for it makes sure
    // the switch below happens with that page still on its way.
    ASSERT_TRUE(spinUntil([&] { return server.requestCount() >= 2; }));
    page->selectOrder(Order::Best);
    settle();
    EXPECT_EQ(page->list()->rowsOfFeed(int(Order::PostTime)).size(), 8);
    EXPECT_EQ(page->list()->rowsOfFeed(int(Order::Best)).size(), 2);
    EXPECT_EQ(page->list()->rowsOfFeed(int(Order::Reply)).size(), 6);
    // A page of 2 posts ends its order while one of 8 leaves more to load, and each order keeps
    // that answer for itself.
    EXPECT_FALSE(page->list()->feedHasMore(int(Order::Best)));
    EXPECT_TRUE(page->list()->feedHasMore(int(Order::PostTime)));

    // An essence mark changed somewhere: the essence posts go at once, the order shown loads again
    // and the essence order when it is shown.
    page->selectOrder(Order::Reply);
    page->refreshData();
    // Checked before any event is handled, so the essence posts have to go within refreshData
    // itself and not when a reply comes.
    EXPECT_TRUE(page->list()->rowsOfFeed(int(Order::Best)).isEmpty());
    settle();
    // The detail brought 6 posts and the handler gives 2 for this type, so 2 proves that the order
    // on screen was really fetched again.
    EXPECT_EQ(page->list()->rowsOfFeed(int(Order::Reply)).size(), 2);
    // Still empty after everything has settled: the essence order is not fetched behind the user's
    // back but waits for selectOrder below.
    EXPECT_TRUE(page->list()->rowsOfFeed(int(Order::Best)).isEmpty());
    page->selectOrder(Order::Best);
    settle();
    EXPECT_EQ(page->list()->rowsOfFeed(int(Order::Best)).size(), 2);
}

// The posts of an order page on from the last post's time in that order; a failed next page, as a
// failed first page, keeps the posts and says so.
TEST_F(GXCircleDetailsPageTest, NextPagesFollowTheOrderAndAFailedOneSaysSo) {
    server.reply("POST", detailPath,
                 Reply::ok(QJsonObject{{"circle", QJsonObject{{"nameCircle", "棋艺社"}}},
                                       {"post", pagePosts(6, "r")}}));
    auto* page = open("31");
    settle();
    ASSERT_EQ(page->list()->rows().size(), 6);
    EXPECT_TRUE(page->table()->loadMoreEnabled());
    server.reply("POST", postsPath, Reply::ok(QJsonObject{{"list", pagePosts(10, "n")}}));
    // loadOlder returns true when it starts a request; without one the checks on the last request
    // would read the detail request instead.
    ASSERT_TRUE(page->list()->loadOlder());
    settle();
    EXPECT_EQ(server.lastRequest().formField("type"), "commentType");
    // Six posts start at 2000 and fall by one, so the last has 2000 - 5 = 1995. Paging by post
    // time would have sent 995 and by essence time 2995.
    EXPECT_EQ(server.lastRequest().formField("timestamp"), "1995");  // the last post's reply time
    EXPECT_EQ(page->list()->rows().size(), 16);
    server.reply("POST", postsPath, Reply::withStatus(500));
    ASSERT_TRUE(page->list()->loadOlder());
    settle();
    // The whole list is compared, not just searched, so one failure must give exactly one toast.
    EXPECT_EQ(toasts(), QStringList{"网络异常, 请稍后再试"});
    EXPECT_EQ(page->list()->rows().size(), 16);
    // The first toast has to be gone before the second failure; with both on the window the exact
    // comparison below would find two.
    for (pf::View* v : window->subviews())
        if (qobject_cast<GXTipView*>(v)) {
            v->removeFromSuperview();
            v->deleteLater();
        }
    page->refreshPosts();
    settle();
    EXPECT_EQ(toasts(), QStringList{"网络异常, 请稍后再试"});
    // A failed refresh leaves all 16 posts, the 6 first ones and the 10 paged in, so the old posts
    // may not be cleared before the new page is there.
    EXPECT_EQ(page->list()->rows().size(), 16);
    server.reply("POST", postsPath, Reply::ok(QJsonObject{{"list", pagePosts(3, "s")}}));
    page->refreshPosts();
    settle();
    // A refresh that succeeds replaces the list and does not append to it: 3 posts, not 16 + 3.
    EXPECT_EQ(page->list()->rows().size(), 3);
    EXPECT_FALSE(page->table()->loadMoreEnabled()) << "a short first page ends paging";
}

// Joining has three outcomes here: a question whose first button joins, a question about applying,
// and an immediate refusal. Each page starts as a visitor with state 4 and relation 1, and only
// the completed join moves it to state 2 and relation 0.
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
        // The observer writes here by reference, so this must live as long as the page can receive
        // the notice; the page is destroyed at the end of the row, before this goes out of scope.
        QVariantMap notice;
        pf::NotificationCenter::defaultCenter().addObserver(
            page, GXCircleJoinRoad::kParticipationNotice,
            [&](const pf::Notification& n) { notice = n.userInfo; });
        // Forgets the detail request, so that a count of 0 below means the join itself sent
        // nothing.
        server.clearRecord();
        page->join();
        // An empty string starts with its terminating zero, so this is false for the rows that
        // expect no question.
        if (*row.alert) {
            ASSERT_TRUE(page->joinAlert());
            EXPECT_EQ(page->joinAlert()->title(), QString::fromUtf8(row.alert));
            // The application question is looked at but not answered, which is why that row
            // expects no toast and an unchanged state.
            if (row.range != 2) {
                page->joinAlert()->tapButtonForTesting(0);
                settle();
                EXPECT_EQ(server.requests().last().formField("action"), "join");
                // The notice carries the relation as text: joining posts \"0\", and comparing with
                // the number 0 would be a different check.
                EXPECT_EQ(notice.value("relation"), QVariant(QString::number(row.relation)));
            } else {
                EXPECT_EQ(page->joinAlert()->buttonTitleAtIndex(0), "是");
            }
        } else {
            // A refusal is decided from canJoin, which came with the detail: neither a question
            // nor a request follows.
            EXPECT_FALSE(page->joinAlert());
            EXPECT_EQ(server.requestCount(), 0);
        }
        if (*row.toast) {
            EXPECT_TRUE(toasts().contains(QString::fromUtf8(row.toast))) << toasts().join("|").toStdString();
        }
        EXPECT_EQ(page->modelDetails()->memberState(), row.state);
        EXPECT_EQ(page->modelDetails()->relation, row.relation);
        nav.reset();
        flush();
        for (pf::View* v : window->subviews()) v->deleteLater();
        flush();
    }
}

// Several pages may listen to the same notice, so each must compare the id with its own. Circle 32
// leaves this page alone; circle 31 with relation 0 turns the visitor, state 4, into a member,
// state 2.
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

namespace {

// A screen opened by name: its values are recorded, an empty screen stands in.
struct OpenedScreens {
    QList<QPair<QString, QVariantMap>> opened;
    // The registered factory keeps a pointer to this object, so no screen may be opened under the
    // name once it is gone. Values are appended in the order of opening.
    void record(const QString& name) {
        GXScreenRegistry::registerScreen(name,
                                         [this, name](const QVariantMap& values) -> pf::ViewController* {
                                             opened.append({name, values});
                                             return new GXController();
                                         });
    }
};

// Keeps isJoin in step with the state: state 4, the visitor, gets 1 and every other state 0. Tests
// that need more fields insert them into the returned object.
QJsonObject circleWith(int state, int range, int canOperate, int numApply = 0) {
    return QJsonObject{{"nameCircle", "棋艺社"},   {"memberState2", state}, {"rangeCircle", range},
                       {"canOperate", canOperate}, {"numApply2", numApply}, {"isJoin", state == 4 ? 1 : 0}};
}

// Adds opening with a given circle and closing again within one test, so a table of cases can run
// each row on a new page.
class GXCircleDetailsToolsTest : public GXCircleDetailsPageTest {
protected:
    void TearDown() override {
        // Registrations are made through static calls and would outlast the test, whose recorder
        // is a local object; they are cleared before the window and context go.
        GXScreenRegistry::resetForTesting();
        GXCircleDetailsPageTest::TearDown();
    }
    // Returns after settling, so the detail is already applied. A test that has to look at the
    // page while the request runs sets the reply itself and calls open.
    GXCircleDetailsViewController* openWith(const QJsonObject& circle) {
        server.reply("POST", detailPath, Reply::ok(QJsonObject{{"circle", circle}}));
        auto* page = open("31");
        settle();
        return page;
    }
    // Page first, then what it left on the window; each deletion is deferred and needs its own
    // flush.
    void closePage() {
        nav.reset();
        flush();
        for (pf::View* v : window->subviews()) v->deleteLater();
        flush();
    }
};

}  // namespace

// The fifth entry needs both an application circle, range 2, and an owner or vice-owner, state 1
// or 5. A vice-owner of a public circle and a plain member of an application circle therefore get
// four, even with applications counted.
TEST_F(GXCircleDetailsToolsTest, MenuByStandingWithBadgeAndReportTypes) {
    struct Row {
        const char* name;
        int state, range, numApply;
        int entries;
        const char* badge;  // on "申请处理", "" = none
    };
    const Row rows[] = {
        {"owner of an application circle", 1, 2, 7, 5, "7"},
        {"vice-owner, none pending", 5, 2, 0, 5, ""},
        {"vice-owner of a public circle", 5, 1, 3, 4, ""},
        {"member", 2, 2, 3, 4, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* page = openWith(circleWith(row.state, row.range, 1, row.numApply));
        page->showMoreMenu();
        ASSERT_TRUE(page->moreMenu());
        EXPECT_EQ(page->moreMenu()->titleArray().size(), row.entries);
        if (row.entries == 5) {
            // A missing badge and a hidden one both read as an empty text, so zero pending
            // applications may be shown either way, while 7 must read \"7\".
            pf::Button* badge = page->moreMenu()->badgeAtIndex(2);
            EXPECT_EQ(badge && !badge->isHidden() ? badge->title() : QString(), QString::fromUtf8(row.badge));
        }
        page->moreMenu()->dismiss();
        closePage();
    }

    // A visitor reports the circle: reason i goes as type i + 1 for object kind 3.
    const QString accusePath = QUrl(GXServiceURLs::accuseAccusing()).path();
    server.reply("POST", accusePath, Reply::envelope(1, 1));
    for (int reason = 0; reason < 4; ++reason) {
        SCOPED_TRACE(reason);
        auto* page = openWith(circleWith(4, 1, 0));
        // Drops the detail request from the record, so that the count of 1 awaited below is the
        // report.
        server.clearRecord();
        page->gxActionDidClickButtonIndex(2);
        ASSERT_TRUE(page->reportSheet());
        page->reportSheet()->tapButtonForTesting(reason);
        ASSERT_TRUE(spinUntil([&] { return server.requestCount() == 1; }));
        EXPECT_EQ(server.requests().last().path, accusePath);
        EXPECT_EQ(server.requests().last().formField("type"), QString::number(reason + 1));
        EXPECT_EQ(server.requests().last().formField("item"), "3");
        EXPECT_EQ(server.requests().last().formField("id"), "31");
        closePage();
    }
}

// Standing is judged before canOperate: a pending applicant with canOperate 0 is told to join, not
// that he is blocked, and a visitor is refused even with canOperate 1.
TEST_F(GXCircleDetailsToolsTest, PostButtonAndMemberManagementGates) {
    OpenedScreens screens;
    screens.record(QStringLiteral("PostController"));
    struct Row {
        const char* name;
        int state, canOperate;
        const char* toast;  // "" = the composer opens
    };
    const Row rows[] = {
        {"visitor whatever canOperate", 4, 1, "只有圈子成员才能发帖，请先加入圈子哦"},
        {"pending applicant", 3, 0, "只有圈子成员才能发帖，请先加入圈子哦"},
        {"blocked member", 2, 0, "您已被圈主屏蔽"},
        {"member", 2, 1, ""},
        {"owner", 1, 1, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The recorder is shared by all rows, so a composer opened for an earlier row must not
        // count for this one.
        screens.opened.clear();
        auto* page = openWith(circleWith(row.state, 1, row.canOperate));
        page->didPostButtonTouched();
        if (*row.toast) {
            EXPECT_TRUE(toasts().contains(QString::fromUtf8(row.toast))) << toasts().join("|").toStdString();
            EXPECT_TRUE(screens.opened.isEmpty());
        } else {
            ASSERT_EQ(screens.opened.size(), 1);
            // The keys are compared exactly as the page spells them; a screen opened by name reads
            // its values by the same spelling. The page also hands itself over as a QObject
            // pointer.
            EXPECT_EQ(screens.opened[0].second.value("circelid").toString(), "31");
            EXPECT_EQ(screens.opened[0].second.value("circledc").value<QObject*>(), page);
        }
        closePage();
    }

    // A blocked owner may not manage members; an unblocked one gets the management screen.
    auto* blocked = openWith(circleWith(1, 1, 0));
    blocked->gxActionDidClickButtonIndex(0);
    EXPECT_TRUE(toasts().contains("您已被圈主屏蔽"));
    // Two controllers are the navigation root and the page itself, so nothing was pushed; the
    // unblocked owner below makes it three.
    EXPECT_EQ(nav->viewControllers().size(), 2);
    closePage();
    auto* owner = openWith(circleWith(1, 1, 1));
    owner->gxActionDidClickButtonIndex(0);
    ASSERT_EQ(nav->viewControllers().size(), 3);
    EXPECT_STREQ(nav->viewControllers().last()->metaObject()->className(), "GXCircleMemberManageController");
    closePage();
}

// A running notice takes the place of the button's own title, which comes back when the notice is
// off or empty. The row is 123 high with a room and 75 without, whatever the notice does.
TEST_F(GXCircleDetailsToolsTest, ChatRoomRowNoticeAndRoomlessHeight) {
    struct Row {
        const char* name;
        bool room;
        bool showNotice;
        const char* notice;
        const char* title;  // the button's own title
        double height;
    };
    const Row rows[] = {
        {"room with a running notice", true, true, "今晚八点见", "", 123},
        {"room, notice switched off", true, false, "今晚八点见", "聊天室", 123},
        {"room without notice", true, true, "", "聊天室", 123},
        {"no room", false, false, "", "聊天室", 75},
    };
    // Notes the repeating animations and plays every animation like the standard model.
    struct RepeatRecorder final : pf::Animation::Driver {
        QList<pf::Animation::Request> repeating;
        RepeatRecorder() { pf::Animation::setDriver(this); }
        ~RepeatRecorder() override { pf::Animation::setDriver(nullptr); }
        // The request is noted before it is moved on. Clearing the driver makes driver() return
        // the standard one; with this object still installed the call would come back here without
        // end. It is installed again for the next animation.
        pf::Clock::TimerId play(pf::Animation::Request r) override {
            if (r.options.testFlag(pf::Animation::Repeat)) repeating.append(r);
            pf::Animation::setDriver(nullptr);
            const pf::Clock::TimerId id = pf::Animation::driver()->play(std::move(r));
            pf::Animation::setDriver(this);
            return id;
        }
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Installed before the page opens, because the notice is started while the page fills
        // itself, and made anew for each row so the count of repeats starts at none.
        RepeatRecorder recorder;
        QJsonObject circle = circleWith(2, 1, 1);
        circle.insert("flagChat", row.room ? 1 : 0);
        circle.insert("isShowNotice", row.showNotice ? 1 : 0);
        circle.insert("contentNotice", QString::fromUtf8(row.notice));
        auto* page = openWith(circle);
        pf::Button* chat = page->viewDetails()->btnChatRoom();
        EXPECT_EQ(chat->isHidden(), !row.room);
        EXPECT_EQ(chat->title(), QString::fromUtf8(row.title));
        EXPECT_EQ(page->heightForRow(nullptr, pf::IndexPath{0, 0}), row.height);
        if (*row.notice) {
            ASSERT_TRUE(page->scrollLabel());
            EXPECT_EQ(page->scrollLabel()->isHidden(), !row.showNotice);
        }
        // A running notice goes back and forth across the button after a second, for as long as
        // the page lives.
        if (*row.notice && row.showNotice) {
            ASSERT_EQ(recorder.repeating.size(), 1);
            const pf::Animation::Request& run = recorder.repeating[0];
            EXPECT_TRUE(run.options.testFlag(pf::Animation::Autoreverse));
            EXPECT_TRUE(run.options.testFlag(pf::Animation::CurveLinear));
            EXPECT_EQ(run.repeatCount, 999999);
            EXPECT_EQ(run.delay, 1.0);
            // The notice with 60 points to spare runs at 80 points a second until it ends 50
            // points before the button's right edge.
            pf::Label* label = page->scrollLabel();
            const double width = pf::Font::widthOfText(label->text(), pf::Font::systemFont(18)) + 60;
            EXPECT_EQ(label->text(), QString::fromUtf8(row.notice));
            EXPECT_DOUBLE_EQ(label->frame().width(), width);
            EXPECT_DOUBLE_EQ(run.duration, width / 80);
            ASSERT_TRUE(run.animations);
            // Runs the animation's block by hand, which puts the label straight at its end
            // position without waiting for the clock.
            run.animations();
            EXPECT_DOUBLE_EQ(label->frame().x(), chat->frame().width() - width - 50);
        } else {
            EXPECT_TRUE(recorder.repeating.isEmpty());
        }
        EXPECT_TRUE(page->viewDetails()->btnNewMessage()->isHidden());  // nothing unread
        closePage();
    }
}

// Follows the label's position over time on a clock moved by hand, where the test before looked at
// the request handed to the driver.
TEST_F(GXCircleDetailsToolsTest, RoomNoticeRunsBackAndForthAcrossTheButton) {
    testing_support::ManualClock clock;
    QJsonObject circle = circleWith(2, 1, 1);
    circle.insert("flagChat", 1);
    circle.insert("isShowNotice", 1);
    circle.insert("contentNotice", QStringLiteral("今晚八点见，地点另行通知"));
    auto* page = openWith(circle);
    QPointer<pf::Label> label = page->scrollLabel();
    ASSERT_TRUE(label);
    const double width = label->frame().width();
    const double end = page->viewDetails()->btnChatRoom()->frame().width() - width - 50;
    const qint64 runMs = qRound64(width / 80 * 1000);  // at 80 points a second
    // Guards the test itself: with an end close to the start, a label standing still would pass
    // the tolerance of 1.5 below. The end may lie left of the start, hence the absolute value.
    ASSERT_GT(std::abs(end), 20);
    // Still for a second, then there and back at an even pace, again and again.
    qint64 now = 0;
    // Takes a time since the page settled and moves the clock by the difference, so the times
    // asked for must not go backwards.
    const auto at = [&](qint64 ms) {
        clock.advance(ms - now);
        now = ms;
        return label->frame().x();
    };
    EXPECT_EQ(at(990), 0);
    for (int leg = 0; leg < 7; ++leg) {
        for (const double part : {0.25, 0.5, 0.75}) {
            SCOPED_TRACE(QStringLiteral("leg %1 at %2").arg(leg).arg(part).toStdString());
            // Even legs run out and odd legs run back. A quarter into leg 1, at 1000 + 1.25 *
            // runMs, the label has come back a quarter of the way and stands at 0.75 of the end.
            const double along = leg % 2 == 0 ? part : 1 - part;
            // A frame every 16 ms: a point and a half behind at most.
            EXPECT_NEAR(at(1000 + qRound64((leg + part) * runMs)), end * along, 1.5);
        }
    }
    EXPECT_EQ(label->frame().width(), width);
    // Ten minutes on it still runs.
    const double later = at(now + 600000);
    EXPECT_NE(at(now + runMs / 2), later);
    closePage();
    clock.advance(100);
    // The notice repeats without end in sight, so the label disappearing shows that its animation
    // does not keep it alive.
    EXPECT_FALSE(label);
}

// However often its row is made again (reloads, a screen pushed over the page and popped), one
// notice runs across the button and moves at its even pace; none runs while the page is away.
TEST_F(GXCircleDetailsToolsTest, OneNoticeRunsAcrossReloadsAndNoneWhileThePageIsAway) {
    testing_support::ManualClock clock;
    // Plays every animation like the standard model, counting the repeating ones not ended yet.
    struct LiveRepeats final : pf::Animation::Driver {
        int live = 0;
        LiveRepeats() { pf::Animation::setDriver(this); }
        ~LiveRepeats() override { pf::Animation::setDriver(nullptr); }
        // A repeating animation counts from the moment it is handed over, its waiting second
        // included. The wrapped completion takes it off again whether it finished or was cut
        // short, then calls the completion it replaced, if there was one.
        pf::Clock::TimerId play(pf::Animation::Request r) override {
            if (r.options.testFlag(pf::Animation::Repeat)) {
                ++live;
                r.completion = [this, done = std::move(r.completion)](bool finished) {
                    --live;
                    if (done) done(finished);
                };
            }
            // The standard driver does the playing; it is reached by taking this one out for the
            // length of the call.
            pf::Animation::setDriver(nullptr);
            const pf::Clock::TimerId id = pf::Animation::driver()->play(std::move(r));
            pf::Animation::setDriver(this);
            return id;
        }
    } running;
    QJsonObject circle = circleWith(2, 1, 1);
    circle.insert("flagChat", 1);
    circle.insert("isShowNotice", 1);
    circle.insert("contentNotice", QStringLiteral("今晚八点见，地点另行通知"));
    auto* page = openWith(circle);
    QPointer<pf::Label> label = page->scrollLabel();
    ASSERT_TRUE(label);
    // The way from the start to the end, in width / 80 seconds: this much a frame (16 ms).
    const double width = label->frame().width();
    const double end = page->viewDetails()->btnChatRoom()->frame().width() - width - 50;
    // The time of a leg comes from the label's width and the way from the button's, so the step
    // per frame is the way divided by that time, times 0.016 seconds.
    const double step = std::abs(end) / (width / 80) * 0.016;
    ASSERT_GT(step, 0.05);
    // Takes the widest of 60 frames, not each one, because frames around a turn are shorter. More
    // than half a step shows that the label moves; at most 5 percent over a step shows that no
    // second animation makes it jump or hurry.
    const auto runsSmoothly = [&](const char* when) {
        SCOPED_TRACE(when);
        // Past the second's wait.
        clock.advance(1100);
        EXPECT_EQ(running.live, 1);
        double last = label->frame().x(), widest = 0;
        for (int frame = 0; frame < 60; ++frame) {
            clock.advance(16);
            widest = std::max(widest, std::abs(label->frame().x() - last));
            last = label->frame().x();
        }
        EXPECT_GT(widest, step / 2);
        EXPECT_LE(widest, step * 1.05);
    };
    runsSmoothly("opened");
    // The reloads come 300 ms apart, less than the second a new notice waits, so one may also fall
    // into that wait.
    for (int reload = 1; reload <= 3; ++reload) {
        page->table()->table()->reloadData();
        clock.advance(300);
    }
    runsSmoothly("after three reloads");
    nav->pushViewController(new GXController(), false);
    flush();
    clock.advance(2000);
    // Covered by another screen, the notice must have ended, not just be out of sight; the
    // position below staying equal confirms it.
    EXPECT_EQ(running.live, 0);
    const double still = label->frame().x();
    clock.advance(500);
    EXPECT_EQ(label->frame().x(), still);
    nav->popViewController(false);
    flush();
    runsSmoothly("after a screen pushed over it and popped");
    closePage();
    // Zero here also matters for the recorder: the wrapped completions point at it and must not
    // run after it is gone.
    EXPECT_EQ(running.live, 0);
}

TEST_F(GXCircleDetailsToolsTest, IconLoadsOnceItsAddressArrives) {
    // A small PNG is made in memory, so the size 24 by 24 later tells the loaded icon from the
    // default picture.
    QImage picture(24, 24, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    server.reply("GET", "/fs/circles/31.png", Reply::raw(png, "image/png"));
    QJsonObject circle = circleWith(2, 1, 1);
    circle.insert("imageCircle", server.url("/fs/circles/31.png").toString());
    // The answer is held back 100 ms and the page opened without settling, so that
    // configureContents runs while no icon address is known.
    server.reply("POST", detailPath, Reply::ok(QJsonObject{{"circle", circle}}).delay(100));
    auto* page = open("31");
    // The header is filled before the answer names the icon: the default picture stands in.
    page->configureContents();
    EXPECT_TRUE(page->modelDetails()->mdlImage.isNull());
    settle();
    // The answer's address loads the icon, once.
    EXPECT_TRUE(spinUntil([&] { return !page->modelDetails()->mdlImage.isNull(); }));
    EXPECT_EQ(page->modelDetails()->mdlImage.size(), QSize(24, 24));
    EXPECT_EQ(page->viewDetails()->imgvIcon()->image().size(), QSizeF(24, 24));
    page->configureContents();
    settle();
    // Filling the header again with the icon in place must not fetch it a second time. The count
    // is taken for the icon's path alone, leaving the detail request out.
    EXPECT_EQ(server.requestCount("/fs/circles/31.png"), 1);
    closePage();
}

TEST_F(GXCircleDetailsToolsTest, FailedDetailOffersReloadThatLoadsAgain) {
    server.reply("POST", detailPath, Reply::withStatus(500));
    auto* page = open("31");
    settle();
    ASSERT_TRUE(page->reloadButton());
    EXPECT_FALSE(page->detailLoaded());
    // The good answer has to be in place before the button is pressed, since pressing it sends the
    // request again.
    server.reply("POST", detailPath, Reply::ok(QJsonObject{{"circle", circleWith(2, 1, 1)}}));
    page->reloadButton()->sendActions(pf::Control::TouchUpInside);
    settle();
    // The button is gone once the detail has loaded, so the accessor returns null.
    EXPECT_FALSE(page->reloadButton());
    EXPECT_TRUE(page->detailLoaded());
    EXPECT_FALSE(page->table()->isHidden());
}

// The right-hand group is taken off the bar for the length of each load and put back on success.
// It must be the same object throughout, as its buttons are wired once and later code still points
// at them.
TEST_F(GXCircleDetailsToolsTest, EverySuccessfulDetailLoadPutsTheSameBarGroupBack) {
    auto* page = openWith(circleWith(2, 1, 1));
    QPointer<pf::View> group = page->viewDetails()->viewNavigationRight();
    ASSERT_TRUE(group);
    EXPECT_EQ(page->navbar()->righView(), group.data());
    for (int load = 2; load <= 3; ++load) {
        SCOPED_TRACE(load);
        server.reply("POST", detailPath, Reply::ok(QJsonObject{{"circle", circleWith(2, 1, 1)}}).delay(50));
        page->loadCircleDetailsFromServer();
        // While the request runs the bar's right slot is empty, and the group waits hidden.
        EXPECT_EQ(page->navbar()->righView(), nullptr);
        // Runs deferred deletions while the request is still open: a group that taking it off the
        // bar had marked for deletion would be gone now.
        flush();
        ASSERT_TRUE(group);
        EXPECT_TRUE(group->isHidden());
        settle();
        ASSERT_TRUE(group);
        EXPECT_EQ(page->navbar()->righView(), group.data());
        EXPECT_FALSE(group->isHidden());
    }
    // Its more button still answers.
    page->viewDetails()->btnMore()->sendActions(pf::Control::TouchUpInside);
    EXPECT_TRUE(page->moreMenu());
    closePage();
    EXPECT_FALSE(group);
}

// The join button is for visitors, state 4, and sits on the navigation controller's view, not the
// page's. It therefore does not leave with the page's view and has to be hidden when another
// screen is pushed.
TEST_F(GXCircleDetailsToolsTest, JoinButtonByRelationAndRecommendTexts) {
    struct Row {
        int state;
        bool shown;
    };
    for (const Row& row : {Row{4, true}, Row{2, false}, Row{1, false}, Row{3, false}}) {
        SCOPED_TRACE(row.state);
        auto* page = openWith(circleWith(row.state, 1, 1));
        ASSERT_TRUE(page->joinView());
        EXPECT_EQ(page->joinView()->isHidden(), !row.shown);
        EXPECT_EQ(page->joinView()->frame(), QRectF(265, 270, 55, 55));
        // It floats above the page on the navigation controller's view.
        ASSERT_EQ(page->joinView()->superview(), nav->view());
        // The last subview is drawn on top, so the button must come after the page's own content.
        EXPECT_EQ(nav->view()->subviews().last(), page->joinView());
        // Another screen on top: the floating button never shows over it.
        nav->pushViewController(new GXController(), false);
        EXPECT_TRUE(page->joinView()->isHidden());
        closePage();
    }

    const QString recommendPath = QUrl(GXServiceURLs::circleRecommending()).path();
    struct Reco {
        Reply reply;
        const char* toast;
    };
    // Success shows a fixed text and ignores the server's message. A refusal shows the message, or
    // a default when there is none, and a failed request has a text of its own.
    const Reco recos[] = {
        {Reply::envelope(1, 1, QStringLiteral("已推荐")), "推荐成功"},
        {Reply::envelope(0, 1, QStringLiteral("今天已推荐过")), "今天已推荐过"},
        {Reply::envelope(0, 1), "推荐失败"},
        {Reply::withStatus(500), "服务器连接失败"},
    };
    for (const Reco& r : recos) {
        SCOPED_TRACE(r.toast);
        server.reply("POST", recommendPath, r.reply);
        auto* page = openWith(circleWith(2, 1, 1));
        page->gxActionDidClickButtonIndex(1);
        settle();
        EXPECT_TRUE(toasts().contains(QString::fromUtf8(r.toast))) << toasts().join("|").toStdString();
        closePage();
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
