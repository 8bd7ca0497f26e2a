// Another user's page against the local peers: the first load with its optional fields, 4 and 5
// feed entries, further pages and their end, the failures of the first load and the reload, and
// opening a user from each kind of opener.
#include "HeldAnswer.h"
#include "PeopleDetailTestFixture.h"
#include "userrows/UserPageOpener.h"

#include "kit/GXPullRefreshTableView.h"
#include "people/CellUserDetailPhoto.h"
#include "people/GXUserDetailsViewController.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "usercenter/GXUserCenterRootViewController.h"
#include "userrows/CellUserHome.h"
#include "userrows/SocialInfoButton.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace people_testing;
using peers::PeopleDetailPeer;
using Reply = peers::HttpTestServer::Reply;

namespace {

class GXUserDetailsPageTest : public PeopleDetailTest {
protected:
    GXUserDetailsViewController* open(const QString& code, const QString& source = {},
                                      const QString& objectid = {}) {
        auto* page = new GXUserDetailsViewController();
        page->setUserCode(code);
        page->setSource(source);
        page->setObjectid(objectid);
        return push(page);
    }
    static int rows(GXUserDetailsViewController* page, int section) {
        return page->numberOfRows(page->table()->table(), section);
    }
    pf::Button* reloadButton(GXUserDetailsViewController* page) const {
        for (auto* button : page->view()->findChildren<pf::Button*>())
            if (button->title() == "点击屏幕 重新加载" && !button->isHidden()) return button;
        return nullptr;
    }
};

TEST_F(GXUserDetailsPageTest, FirstLoadFillsHeaderPhotosAndFeed) {
    auto* page = open(kOther, "circle", "c9");
    const auto info = server.requests(PeopleDetailPeer::kUserInfo);
    ASSERT_EQ(info.size(), 1);
    EXPECT_EQ(info.first().formField("codeUser"), kOther);
    EXPECT_EQ(info.first().formField("source"), "circle");
    EXPECT_EQ(info.first().formField("idObject"), "c9");
    EXPECT_FALSE(page->table()->isHidden());
    EXPECT_TRUE(page->table()->loadMoreEnabled());
    // Header, photo row (four of six photos), five feed rows.
    EXPECT_EQ(rows(page, 0), 2);
    EXPECT_EQ(rows(page, 1), PeopleDetailPeer::kFirstFeeds);
    EXPECT_FALSE(page->btnHello()->isHidden());  // online and greetable
    pf::TableView* table = page->table()->table();
    // Rows asked of the page as its table asks are left to the table, as the table's rows are.
    const auto row = [&](int section) {
        pf::TableViewCell* cell = page->cellForRow(table, pf::IndexPath::forRow(section, 0));
        if (cell && !cell->parentWidget()) cell->setParent(table);
        return cell;
    };
    auto* photos = qobject_cast<CellUserDetailPhoto*>(row(1));
    ASSERT_TRUE(photos);
    int shown = 0;
    for (auto* view : photos->arrView()) shown += view->isHidden() ? 0 : 1;
    EXPECT_EQ(shown, 4);
    auto* header = qobject_cast<CellUserHome*>(row(0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->arrMedalView().size(), 6);
    EXPECT_EQ(header->labName()->text(), "小红");
    EXPECT_EQ(header->labOnlineDesc()->text(), "在线");
    EXPECT_EQ(header->labSchool()->text(), "外国语学院 ( 2012 )");
    EXPECT_EQ(header->labLevel()->text(), "LV:3");
    EXPECT_EQ(header->labRemark()->text(), "");
    EXPECT_EQ(header->btnFollowing()->title(), "关注");
    EXPECT_FALSE(header->isme());
    EXPECT_DOUBLE_EQ(page->heightForRow(table, pf::IndexPath::forRow(0, 0)),
                     160 + 50 + CellUserHome::heightForSignature("你好", table->bounds().width()) + 57);
}

// The user's page is answered on the server's thread with the follows of the user-centre peer. An
// answer still being made when the test ends and that peer goes before the server reads them from
// what the server keeps, never from the peer that went.
TEST_F(GXUserDetailsPageTest, AnInfoAnsweredAfterTheUserCentrePeerWent) {
    relations->follow(kMe, kOther);
    HeldAnswer info(server, "POST", PeopleDetailPeer::kUserInfo);
    ASSERT_TRUE(info.installed());
    auto* page = new GXUserDetailsViewController();
    page->setUserCode(kOther);
    nav = std::make_unique<pf::NavigationController>(page);
    window->setRootViewController(nav.get());
    page->view();
    ASSERT_TRUE(info.waitUntilAnswering());
    relations.reset();
    info.letGo();
    const auto answer = info.waitForAnswer();
    ASSERT_TRUE(answer);
    const QJsonObject data =
        QJsonDocument::fromJson(answer->body).object()["json"].toObject()["data"].toObject();
    EXPECT_EQ(data["isAttention"], "1") << answer->body.toStdString();
    EXPECT_EQ(data["numFuns"], 1);
}

TEST_F(GXUserDetailsPageTest, FeedPagesFollowTheLastTimestampUntilAnEmptyPage) {
    auto* page = open(kOther);
    ASSERT_EQ(rows(page, 1), 5);
    const int expected[] = {10, 12, 12};
    const char* stamps[] = {"996", "991", "989"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(page->list()->pullRefreshTableViewDidTriggerUpRefresh(page->table()));
        settle();
        const auto pages = server.requests(PeopleDetailPeer::kUserFeeds);
        ASSERT_EQ(pages.size(), i + 1);
        EXPECT_EQ(pages.last().formField("timestamp"), stamps[i]);
        EXPECT_EQ(rows(page, 1), expected[i]);
    }
    EXPECT_FALSE(page->table()->loadMoreEnabled());
    // A failed page keeps the feed and says the server failed.
    resetPeers(12);
    auto* again = open(kOther);
    details->setFault(PeopleDetailPeer::kUserFeeds, Reply::dropped());
    toasts();
    again->list()->pullRefreshTableViewDidTriggerUpRefresh(again->table());
    settle();
    EXPECT_EQ(rows(again, 1), 5);
    EXPECT_EQ(toasts(), QStringList{"服务器连接失败"});
    EXPECT_TRUE(again->table()->loadMoreEnabled());
}

TEST_F(GXUserDetailsPageTest, FourFeedEntriesOrNoneEndPagingAtOnce) {
    resetPeers(4);
    auto* page = open(kOther);
    EXPECT_EQ(rows(page, 1), 4);
    EXPECT_FALSE(page->table()->loadMoreEnabled());
    // A user without feed, photos or optional fields: header alone, the one empty-feed row.
    auto* quiet = open("20002");
    EXPECT_EQ(rows(quiet, 0), 1);
    EXPECT_EQ(rows(quiet, 1), 1);
    EXPECT_FALSE(quiet->table()->loadMoreEnabled());
    EXPECT_TRUE(quiet->btnHello()->isHidden());
    pf::TableView* table = quiet->table()->table();
    EXPECT_EQ(quiet->heightForRow(table, pf::IndexPath::forRow(0, 1)), 44);
    // Rows asked of the page as its table asks are left to the table, as the table's rows are.
    const auto row = [&](const pf::IndexPath& path) {
        pf::TableViewCell* cell = quiet->cellForRow(table, path);
        if (cell && !cell->parentWidget()) cell->setParent(table);
        return cell;
    };
    pf::TableViewCell* empty = row(pf::IndexPath::forRow(0, 1));
    EXPECT_EQ(empty->textLabel()->text(), "Ta 暂时还没有动态");
    auto* header = qobject_cast<CellUserHome*>(row(pf::IndexPath::forRow(0, 0)));
    EXPECT_EQ(header->labSchool()->text(), "");
    EXPECT_EQ(header->labLevel()->text(), "");
    EXPECT_EQ(header->labOnlineDesc()->text(), "");
    EXPECT_EQ(header->btnFan()->labNumber()->text(), "0");
}

TEST_F(GXUserDetailsPageTest, FailedFirstLoadOffersTheReloadButton) {
    struct Case {
        const char* name;
        Reply fault;
        QString toast;
    };
    const Case cases[] = {
        {"refused", Reply::envelope(0, 1, "该用户已注销"), "该用户已注销"},
        {"refused without a message", Reply::envelope(0, 1), "服务器连接失败"},
        {"no envelope", Reply::json(QJsonObject{{"x", 1}}), "服务器连接失败"},
        // Not a blank page: handled as a refusal.
        {"HTTP status 500", Reply::withStatus(500, "oops"), "服务器连接失败"},
        {"network", Reply::dropped(), kNetworkFail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPeers();
        details->setFault(PeopleDetailPeer::kUserInfo, c.fault);
        auto* page = open(kOther);
        EXPECT_EQ(toasts(), QStringList{c.toast});
        EXPECT_TRUE(page->table()->isHidden());
        pf::Button* reload = reloadButton(page);
        ASSERT_TRUE(reload);
        details->setFault(PeopleDetailPeer::kUserInfo, std::nullopt);
        reload->sendActions(pf::Control::TouchUpInside);
        settle();
        EXPECT_FALSE(page->table()->isHidden());
        EXPECT_FALSE(reloadButton(page));
        EXPECT_EQ(rows(page, 1), 5);
    }
}

TEST_F(GXUserDetailsPageTest, OpeningAUserDependsOnWhoItIs) {
    struct Case {
        const char* name;
        QString code, source, objectid;
        const char* screen;  // class pushed; nullptr: nothing
    };
    const Case cases[] = {
        {"the current user", kMe, "circle", "c1", "GXUserCenterRootViewController"},
        {"another user found in a circle", kOther, "circle", "c1", "GXUserDetailsViewController"},
        {"another user from a plain list", kOther, {}, {}, "GXUserDetailsViewController"},
        {"no code", {}, {}, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nav = std::make_unique<pf::NavigationController>(new GXController());
        window->setRootViewController(nav.get());
        openUserPage(nav.get(), c.code, c.source, c.objectid);
        const auto stack = nav->viewControllers();
        if (!c.screen) {
            EXPECT_EQ(stack.size(), 1);
            continue;
        }
        ASSERT_EQ(stack.size(), 2);
        EXPECT_STREQ(stack.last()->metaObject()->className(), c.screen);
        if (auto* home = qobject_cast<GXUserCenterRootViewController*>(stack.last())) {
            EXPECT_TRUE(home->shouldShowBack());
        }
        if (auto* page = qobject_cast<GXUserDetailsViewController*>(stack.last())) {
            EXPECT_EQ(page->userCode(), c.code);
            EXPECT_EQ(page->source(), c.source);
            EXPECT_EQ(page->objectid(), c.objectid);
        }
        settle();
    }
    // A user tapped inside the page opens without where it was found.
    auto* page = open(kOther, "circle", "c1");
    GXUser user;
    user.setCode("20002");
    page->didClickUser(user);
    auto* next = qobject_cast<GXUserDetailsViewController*>(nav->viewControllers().last());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->userCode(), "20002");
    EXPECT_TRUE(next->source().isEmpty());
    settle();
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
