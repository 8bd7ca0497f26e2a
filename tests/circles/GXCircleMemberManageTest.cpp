// The member management's three tabs against a loopback peer: each tab and search in its own list,
// what a vice-owner may do, an operation on a searched member, the open row going back up, and
// paging through the members to the end.
#include "MemberScreensFixture.h"
#include "circlemodels/GXCircleDetailModel.h"
#include "circlemodels/GXCircleMemberBlacklisted.h"
#include "circles/GXCircleMemberManageController.h"
#include "kit/GXChangeNotice.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXSearchBar.h"
#include "kit/SearchResultEmptyCell.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/TableView.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextField.h"
#include "services/GXServiceURLs.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using Reply = HttpTestServer::Reply;
using circle_member_test::screenMemberRow;
using circle_member_test::screenPath;

namespace {

class CircleMemberManageTest : public circle_member_test::MemberScreensFixture {
protected:
    // Circle 31's member management, pushed for a member of that standing (1 the owner, 5 a
    // vice-owner).
    GXCircleMemberManageController* openManagement(int memberState, bool hasChatRoom = false) {
        auto model = std::make_shared<GXCircleDetailModel>();
        model->mdlMemberState = memberState;
        model->hasChatRoom = hasChatRoom;
        auto* manage = new GXCircleMemberManageController();
        manage->setCircleId("31");
        manage->setDetailModel(model);
        push(manage);
        return manage;
    }
};

}  // namespace

TEST_F(CircleMemberManageTest, ManagementTabsSearchesAndOperations) {
    const QString members = screenPath(GXServiceURLs::circleMembers());
    const QString blacklist = screenPath(GXServiceURLs::circleBlackList());
    const QString search = screenPath(GXServiceURLs::circleMemberSearching());
    server.reply("POST", members,
                 Reply::ok(QJsonObject{{"list", QJsonArray{screenMemberRow("A"), screenMemberRow("O", 1),
                                                           screenMemberRow("V", 2)}}}));
    server.reply("POST", blacklist, Reply::ok(QJsonObject{{"list", QJsonArray{}}}));
    // The search answers late: the user has moved to the blacklist tab by then.
    server.reply("POST", search,
                 Reply::ok(QJsonObject{{"list", QJsonArray{screenMemberRow("A")}}}).delay(300));
    server.reply("POST", screenPath(GXServiceURLs::circleMemberBlacking()), Reply::envelope(1, 1));
    auto* manage = openManagement(5, true);  // a vice-owner
    settle();
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.requests().first().formField("flagShutupFilter"), "1");
    ASSERT_EQ(manage->list()->rows().size(), 3);
    EXPECT_EQ(manage->list()->rows().first()->mdlCode, "O");
    // A vice-owner opens no bar on the owner's or a vice-owner's row; two buttons on a member's.
    for (int row = 0; row < 3; ++row) {
        manage->didSelectRow(manage->table()->table(), {row, 0});
        EXPECT_EQ(manage->heightForFooter(nullptr, row), manage->list()->rowAt(row)->mdlCode == "A" ? 45 : 0)
            << row;
        manage->didSelectRow(manage->table()->table(), {row, 0});
    }

    manage->searchBar()->txfield()->setText("A");
    manage->searchBarTextDidChange(manage->searchBar());
    manage->searchButtonClick();
    manage->setIndex(1);
    settle();
    EXPECT_EQ(server.requests().last().path, blacklist);
    EXPECT_TRUE(manage->list()->rows().isEmpty()) << "the late search stays in the members tab";
    auto* empty = manage->cellForRow(manage->table()->table(), {0, 0});
    EXPECT_TRUE(qobject_cast<SearchResultEmptyCell*>(empty));
    // Left to the table, as the rows it asks for are.
    if (empty && !empty->parentWidget()) empty->setParent(manage->table()->table());
    manage->setIndex(0);
    EXPECT_EQ(manage->searchBar()->txfield()->text(), "A");
    ASSERT_EQ(manage->list()->rows().size(), 1);

    // Blacklisting the searched member takes it out of the results shown.
    manage->didSelectRow(manage->table()->table(), {0, 0});
    pf::View* bar = manage->viewForFooter(nullptr, 0);
    ASSERT_TRUE(bar);
    QStringList titles;
    for (pf::View* v : bar->subviews())
        if (auto* b = qobject_cast<pf::Button*>(v)) titles << b->title();
    EXPECT_EQ(titles, QStringList({"禁言", "拉黑"}));
    delete bar;
    manage->operationButtonClick(GXCircleManageLists::Kind::Black, 0);
    ASSERT_TRUE(manage->openAlert());
    manage->openAlert()->tapButtonForTesting(1);
    settle();
    EXPECT_EQ(server.requests().last().formField("codeUser"), "A");
    EXPECT_EQ(server.requests().last().formField("state"), "1");
    EXPECT_TRUE(manage->list()->rows().isEmpty());
    EXPECT_TRUE(toasts().contains("拉黑成功"));
}

// A list the service refuses says the refusal's words in its empty row, in every tab and for
// every refusal; a list that answers none says the circle has no trouble-makers.
TEST_F(CircleMemberManageTest, ARefusedListSaysTheRefusalsWords) {
    const QString paths[] = {screenPath(GXServiceURLs::circleMembers()),
                             screenPath(GXServiceURLs::circleBlackList()),
                             screenPath(GXServiceURLs::circleShutupList())};
    struct Row {
        const char* name;
        Reply answer;
        int tab;
        const char* shown;
    };
    const QString membersOnly = QStringLiteral("只有圈子成员才能查看，请先加入圈子哦");
    const Row rows[] = {
        {"a stranger's 黑名单", Reply::envelope(0, 1, membersOnly), 1,
         "只有圈子成员才能查看，请先加入圈子哦"},
        {"a stranger's 禁言名单", Reply::envelope(0, 1, membersOnly), 2,
         "只有圈子成员才能查看，请先加入圈子哦"},
        {"a member's 黑名单", Reply::envelope(0, 1, QStringLiteral("没有权限")), 1, "没有权限"},
        {"a stranger's 成员", Reply::envelope(0, 1, membersOnly), 0, "只有圈子成员才能查看，请先加入圈子哦"},
        {"an empty 黑名单", Reply::ok(QJsonObject{{"list", QJsonArray{}}}), 1,
         "太棒啦，你的圈子没有任何\n捣蛋的用户"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const QString& path : paths) server.reply("POST", path, row.answer);
        auto* manage = openManagement(4);
        settle();
        manage->setIndex(row.tab);
        settle();
        QStringList shown;
        for (pf::TableViewCell* cell : manage->table()->table()->visibleCells())
            if (auto* empty = qobject_cast<SearchResultEmptyCell*>(cell)) shown << empty->title();
        EXPECT_EQ(shown, QStringList{QString::fromUtf8(row.shown)});
        closeAll();
    }
}

// Someone taken off the blacklist in the management's 黑名单 is told to the screens beneath with
// the member count the service gives after it, also when the management is closed before that
// count comes; a count that cannot be read is told as none, never as a zero.
TEST_F(CircleMemberManageTest, TakenOffTheBlacklistTellsTheCountTheServiceGives) {
    const QString members = screenPath(GXServiceURLs::circleMembers());
    server.reply("POST", screenPath(GXServiceURLs::circleBlackList()),
                 Reply::ok(QJsonObject{{"list", QJsonArray{screenMemberRow("B")}}}));
    server.reply("POST", screenPath(GXServiceURLs::circleMemberBlacking()), Reply::envelope(1, 1));
    struct Row {
        const char* name;
        Reply count;  // the members' first page read after the change
        int told;     // the members told; -1: none
    };
    const Row rows[] = {
        {"counted by the service",
         Reply::ok(QJsonObject{{"list", QJsonArray{}}, {"numMember", 46}}).delay(200), 46},
        {"a reply without a count", Reply::ok(QJsonObject{{"list", QJsonArray{}}}), -1},
        {"the count not read", Reply::withStatus(500), -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.reply("POST", members, row.count);
        clearToasts();
        QObject listener;
        QList<GXCircleMemberBlacklisted> heard;
        GXChangeNotice<GXCircleMemberBlacklisted>::observe(
            &listener, [&heard](const GXCircleMemberBlacklisted& change) { heard.append(change); });
        auto* manage = openManagement(1);
        manage->setIndex(1);
        settle();
        ASSERT_EQ(manage->list()->rows().size(), 1);
        manage->didSelectRow(manage->table()->table(), {0, 0});
        manage->operationButtonClick(GXCircleManageLists::Kind::Black, 0);
        ASSERT_TRUE(manage->openAlert());
        manage->openAlert()->tapButtonForTesting(1);
        // The answer is in; the manager goes back before the count comes.
        ASSERT_TRUE(testing_support::spinUntil([&] { return toasts().contains("取消成功"); }));
        closeAll();
        ASSERT_TRUE(testing_support::spinUntil([&] { return !heard.isEmpty(); }));
        settle();
        ASSERT_EQ(heard.size(), 1);
        EXPECT_EQ(heard.first().circleId, "31");
        EXPECT_EQ(heard.first().userCode, "B");
        EXPECT_FALSE(heard.first().blacklisted);
        EXPECT_EQ(heard.first().members, row.told);
        // The change, then the count read.
        const auto requests = server.requests();
        ASSERT_GE(requests.size(), 2);
        EXPECT_EQ(requests[requests.size() - 2].formField("state"), "0");
        EXPECT_EQ(requests.last().path, members);
        EXPECT_EQ(requests.last().formField("idCircle"), "31");
        // A page beneath counting 45 shows what the service said, or keeps its count.
        GXCircleDetailModel page;
        page.mdlId = "31";
        page.mdlNumberMember = 45;
        heard.first().applyTo(page);
        EXPECT_EQ(page.numberOfMembers(), row.told < 0 ? 45 : row.told);
    }
}

TEST_F(CircleMemberManageTest, ManagementClosesTheOpenRowGoingBackUpAndTapEndsTheKeyboard) {
    QJsonArray rows;
    for (int i = 0; i < 15; ++i) rows.append(screenMemberRow(QStringLiteral("M%1").arg(i)));
    server.reply("POST", screenPath(GXServiceURLs::circleMembers()), Reply::ok(QJsonObject{{"list", rows}}));
    auto* manage = openManagement(1);  // the owner
    settle();
    ASSERT_EQ(manage->list()->rows().size(), 15);
    pf::TableView* table = manage->table()->table();
    // A row near the end opens; its bar lies below the visible part.
    manage->didSelectRow(table, {12, 0});
    ASSERT_EQ(manage->lists().openRow(), 12);
    table->setContentOffset(QPointF(0, 200));
    EXPECT_EQ(manage->lists().openRow(), 12) << "moving down keeps it";
    table->setContentOffset(QPointF(0, 150));
    EXPECT_EQ(manage->lists().openRow(), GXCircleManageLists::kNone);
    // An open row whose bar is in view stays open going back up.
    table->setContentOffset(QPointF(0, 0));
    manage->didSelectRow(table, {1, 0});
    table->setContentOffset(QPointF(0, 20));
    table->setContentOffset(QPointF(0, 10));
    EXPECT_EQ(manage->lists().openRow(), 1);

    // The list's tap ends the search keyboard, and begins only while the field is editing.
    pf::TapGestureRecognizer* tap = manage->keyboardTap();
    ASSERT_TRUE(tap);
    manage->searchBar()->txfield()->becomeFirstResponder();
    ASSERT_TRUE(manage->searchBar()->txfield()->isEditing());
    tap->fireForTesting();
    EXPECT_FALSE(manage->searchBar()->txfield()->isEditing());
    int fired = 0;
    tap->addAction([&fired](pf::GestureRecognizer*) { ++fired; });
    tap->fireForTesting();
    EXPECT_EQ(fired, 0) << "rows stay tappable while the field is not editing";
}

// 46 members over three pages, each naming the next by a path on the main host that carries its
// number; the owner sits on the second. Scrolling to the end of 成员管理 brings every page once.
TEST_F(CircleMemberManageTest, ManagementScrollsThroughEveryPage) {
    const QString path = screenPath(GXServiceURLs::circleMembers());
    const int members = 46;
    const auto page = [path, members](const HttpTestServer::Request& request) {
        const int n = request.queryItem("page").toInt();
        QJsonArray rows;
        for (int i = n * 20; i < qMin(members, n * 20 + 20); ++i)
            rows.append(screenMemberRow(QStringLiteral("M%1").arg(i), i == 25 ? 1 : 0));
        QJsonObject data{{"list", rows}, {"numMember", members}};
        if ((n + 1) * 20 < members)
            data.insert("nextPage", path + QStringLiteral("?idCircle=31&page=%1").arg(n + 1));
        return Reply::ok(data);
    };
    server.handle("POST", path, page);
    auto* manage = openManagement(1);  // the owner
    settle();
    pf::TableView* table = manage->table()->table();
    for (int pages = 1; pages < 3; ++pages) {
        SCOPED_TRACE(pages);
        ASSERT_EQ(manage->list()->rows().size(), pages * 20);
        const double end = table->contentSize().height() - table->bounds().height();
        table->beginDragForTesting();
        table->dragToForTesting(QPointF(0, end + 1));
        table->dragToForTesting(QPointF(0, end + 40));
        table->endDragForTesting(false);
        settle();
    }
    const auto rows = manage->list()->rows();
    ASSERT_EQ(rows.size(), members);
    QSet<QString> codes;
    for (const auto& m : rows) codes.insert(m->mdlCode);
    EXPECT_EQ(codes.size(), members) << "each member once";
    EXPECT_EQ(rows.first()->mdlCode, "M25") << "the owner on top";
    EXPECT_FALSE(manage->list()->hasMore());
    ASSERT_EQ(server.requestCount(), 3);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(server.requests()[n].method, "POST") << n;
        EXPECT_EQ(server.requests()[n].queryItem("page").toInt(), n) << n;
        EXPECT_EQ(server.requests()[n].formField("idCircle"), "31") << n;
        EXPECT_EQ(server.requests()[n].formField("flagShutupFilter"), "1") << n;
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
