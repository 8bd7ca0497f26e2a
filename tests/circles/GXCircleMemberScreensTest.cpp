// The member list in its three modes, the application list and the create/edit form against a
// loopback peer: requests and titles per mode, the owner on top, who may act, operations that
// overlap, the pending count written back to the circle page, the form's checks, upload and timings.
#include "MemberScreensFixture.h"
#include "RosterChatStore.h"
#include "circlemodels/GXCircleEdited.h"
#include "circlemodels/GXCircleMemberBlacklisted.h"
#include "circlemodels/GXCircleMemberModel.h"
#include "circles/CellForCircleManageMemberList.h"
#include "circles/CirclesService.h"
#include "circles/GXCircleApplyListViewController.h"
#include "circles/GXCircleCreateViewController.h"
#include "circles/GXCircleDetailsViewController.h"
#include "circles/GXCircleMemberListViewController.h"
#include "circles/GXCircleMemberManageController.h"
#include "kit/GXActivity.h"
#include "kit/GXChangeNotice.h"
#include "kit/GXController.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/SearchResultEmptyCell.h"
#include "peers/HttpTestServer.h"
#include "platform/AlertView.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Render.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "platform/Window.h"
#include "platform/WindowCapture.h"
#include "router/GXScreenRegistry.h"
#include "services/CommunityCall.h"
#include "services/GXHTTPRequest.h"
#include "services/GXServiceURLs.h"
#include "services/GXSessionState.h"
#include "support/OnScreenKeyboard.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using Reply = HttpTestServer::Reply;
using circle_member_test::screenMemberRow;
using circle_member_test::screenPath;
using testing_support::spinUntil;

namespace {

// Compares names and not values, so a field sent with an empty value still counts as present. The
// create test relies on this to show that the icon and location ids are left out of the request
// altogether.
bool screenHasField(const HttpTestServer::Request& request, const QString& name) {
    for (const auto& field : request.formFields)
        if (field.first == name) return true;
    return false;
}

// Reads the codes from the list's own members() in section order, so one comparison checks both
// who is in the list and where they stand, whether or not the table has drawn their rows.
QStringList screenRowCodes(const GXCircleMemberListViewController* list) {
    QStringList codes;
    for (const auto& m : list->members()) codes << m->mdlCode;
    return codes;
}

// Adds nothing to the shared fixture; it gives the tests below their own suite name.
class CircleMemberScreensTest : public circle_member_test::MemberScreensFixture {};

}  // namespace

// Runs the list once per mode against an answer with a single row but a numMember of 45. The title
// has to say 45, so the count comes from the answer's total and not from the rows loaded. The
// blacklist gets the same number and must leave it out of its title.
TEST_F(CircleMemberScreensTest, ModesAskTheirListAndTitleWithCount) {
    struct Row {
        int listType;
        bool online;
        QString path;
        const char* title;
    };
    // Modes 0 and 1 ask the same path and differ here in nothing but the mode; the online flag is
    // what moves mode 0 to another path and title.
    const Row rows[] = {
        {0, false, screenPath(GXServiceURLs::circleMembers()), "成员 45 人"},
        {0, true, screenPath(GXServiceURLs::circleOnlieMembers()), "在线成员 45 人"},
        {1, false, screenPath(GXServiceURLs::circleMembers()), "成员 45 人"},
        {2, false, screenPath(GXServiceURLs::circleBlackList()), "圈子黑名单"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.toStdString() + (row.online ? " online" : ""));
        server.reply("POST", row.path,
                     Reply::ok(QJsonObject{{"list", QJsonArray{screenMemberRow("2")}}, {"numMember", 45}}));
        // Drops what earlier rounds recorded, so the count of one below covers this round's list
        // alone. A second request on opening would fail it.
        server.clearRecord();
        auto* list = new GXCircleMemberListViewController();
        // Circle, mode and online flag are set before the push, because the request that follows
        // the push already has to carry the circle's id and go to the mode's path.
        list->setCircleId("31");
        list->setListType(row.listType);
        list->setIsOnline(row.online);
        push(list);
        settle();
        ASSERT_EQ(server.requestCount(), 1);
        EXPECT_EQ(server.requests().first().path, row.path);
        EXPECT_EQ(server.requests().first().formField("idCircle"), "31");
        EXPECT_EQ(list->navbar()->title(), QString::fromUtf8(row.title));
        closeAll();
    }
}

// The owner arrives last, on the second page, and must still end up first: 20101, 10001, 20103 and
// then 20109 becomes 20109, 20101, 10001, 20103. The others keep the order in which they came.
TEST_F(CircleMemberScreensTest, OwnerOnTopFromALaterPageAndManagerMarks) {
    const QString path = screenPath(GXServiceURLs::circleMembers());
    server.reply("POST", path,
                 Reply::ok(QJsonObject{{"list", QJsonArray{screenMemberRow("20101"), screenMemberRow("10001"),
                                                           screenMemberRow("20103", 2)}},
                                       {"numMember", 4},
                                       {"nextPage", path + "?page=2"}}));
    // The next page is fetched with GET from the address given in nextPage, while the first page
    // is a POST. This reply is registered under the path without the query "?page=2".
    server.reply("GET", path,
                 Reply::ok(QJsonObject{{"list", QJsonArray{screenMemberRow("20109", 1)}}, {"numMember", 4}}));
    struct Row {
        const char* name;
        bool vice;
        QList<bool> marks;  // expand mark shown, in row order after the second page
    };
    // Rows after the second page: owner 20109, 20101, self 10001, vice-owner 20103.
    const Row rows[] = {
        {"owner viewer", false, {false, true, false, true}},
        {"vice-owner viewer", true, {false, true, false, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* list = new GXCircleMemberListViewController();
        list->setCircleId("31");
        list->setListType(1);
        list->setIsFuManager(row.vice);
        push(list);
        settle();
        // Loads the second page explicitly; without it the owner's row would not be there to move
        // to the top.
        list->list()->loadOlder();
        settle();
        ASSERT_EQ(screenRowCodes(list), QStringList({"20109", "20101", "10001", "20103"}));
        // Each member is a section of its own with one row, so the member's index is the section
        // and the row is 0 throughout.
        for (int s = 0; s < 4; ++s) {
            // The row the table shows (asking the data source would make one no table holds).
            auto* cell =
                static_cast<CellForCircleManageMemberList*>(list->table()->table()->cellForRow({s, 0}));
            ASSERT_TRUE(cell) << s;
            EXPECT_EQ(!cell->btnOperate()->isHidden(), row.marks[s]) << s;
            EXPECT_EQ(cell->btnChat()->isHidden(), s == 2) << "no chat with oneself";
        }
        // The first row counts as expanded until a tap; the owner's row has no bar.
        EXPECT_EQ(list->heightForFooter(nullptr, 0), 0);
        // A tap on a row with a mark expands it and gives its section a footer of 45, which holds
        // the bar of actions. A tap on one's own row leaves the expanded section as it was.
        list->didSelectRow(list->table()->table(), {1, 0});
        EXPECT_EQ(list->selectedIndex(), 1);
        EXPECT_EQ(list->heightForFooter(nullptr, 1), 45);
        list->didSelectRow(list->table()->table(), {2, 0});  // one's own row: nothing
        EXPECT_EQ(list->selectedIndex(), 1);
        // A second tap on the expanded row closes it again, and the index goes back to kNoSection
        // instead of staying on the last row.
        list->didSelectRow(list->table()->table(), {1, 0});
        EXPECT_EQ(list->selectedIndex(), GXCircleMemberListViewController::kNoSection);
        closeAll();
    }
}

// A row's chat button: the member becomes the current user's conversation partner (the stored one,
// or exactly one new one with the member's name, picture and sex), the chat screen opens with it;
// reached from a chat, the stack becomes the messages list and the new chat.
TEST_F(CircleMemberScreensTest, ChatWithAMemberOpensTheCurrentUsersPartner) {
    // The store is a local object to which the context holds a bare pointer, so the pointer is
    // taken back at the end of the test, before the store goes away.
    circles_testing::RosterChatStore store;
    context->context().setChatStore(&store);
    QList<QVariantMap> openings;
    // Puts a plain controller under the chat screen's name and notes the values it is opened with.
    // That shows which partner was handed over and whether it was new, without running a chat.
    GXScreenRegistry::registerScreen(QStringLiteral("ChatingViewController"),
                                     [&openings](const QVariantMap& values) -> pf::ViewController* {
                                         openings.append(values);
                                         auto* chat = new GXController();
                                         chat->setObjectName(QStringLiteral("ChatingViewController"));
                                         return chat;
                                     });
    QJsonObject stranger = screenMemberRow("20101");
    stranger.insert("imageUser", "http://h/20101.png");
    stranger.insert("codeSex", 2);
    server.reply("POST", screenPath(GXServiceURLs::circleMembers()),
                 Reply::ok(QJsonObject{{"list", QJsonArray{stranger, screenMemberRow("20102")}}}));
    // Member 20102 already has a stored partner. Both ids are filled in: the member as fId and the
    // current user, 10001, as receiverId, the same pair that is checked further down on the newly
    // made partner.
    store.insertChatter()->setFId("20102");
    store.partners.last()->setReceiverId("10001");
    // Returns nothing because a gtest ASSERT may only stand in a function without a result. A
    // failed ASSERT leaves this lambda and not the test around it.
    const auto chatOf = [](GXCircleMemberListViewController* list, int section) {
        auto* cell = static_cast<CellForCircleMemberList*>(list->table()->table()->cellForRow({section, 0}));
        ASSERT_TRUE(cell) << section;
        cell->btnChat()->sendActions(pf::Control::TouchUpInside);
    };

    for (int type : {0, 1}) {
        SCOPED_TRACE(type);
        // Cuts the store back to the partner of 20102. The first round adds one for 20101, and if
        // it stayed, the second round would find it stored and make no new one.
        store.partners.resize(1);
        store.saves = 0;
        openings.clear();
        auto* list = new GXCircleMemberListViewController();
        list->setCircleId("31");
        list->setListType(type);
        push(list);
        settle();
        ASSERT_EQ(screenRowCodes(list), QStringList({"20101", "20102"}));

        chatOf(list, 0);
        ASSERT_EQ(openings.size(), 1);
        EXPECT_EQ(openings.last().value("userCode").toString(), "20101");
        EXPECT_TRUE(openings.last().value("newPartner").toBool());
        // One stored partner before and two after, with a single save: the tap made exactly one
        // entry. Name, picture and sex come from the member's row, the sex as the text "2"
        // although the row carried the number 2.
        ASSERT_EQ(store.partners.size(), 2);
        const auto& made = store.partners.last();
        EXPECT_EQ(made->fId(), "20101");
        EXPECT_EQ(made->receiverId(), "10001");
        EXPECT_EQ(made->name(), "同学20101");
        EXPECT_EQ(made->iconUrl(), "http://h/20101.png");
        EXPECT_EQ(made->gender(), "2");
        EXPECT_EQ(store.saves, 1);
        // From an ordinary list the chat is pushed on top, so the list stays below it and going
        // back returns there. The stack holds the bottom screen, the list and the chat.
        ASSERT_EQ(nav->viewControllers().size(), 3);
        EXPECT_EQ(nav->topViewController()->objectName(), "ChatingViewController");

        // A member list reached from that chat: the stored partner, and the messages list below.
        auto* fromChat = new GXCircleMemberListViewController();
        fromChat->setCircleId("31");
        fromChat->setListType(type);
        // Goes straight onto the stack above the open chat, so that this list finds a chat among
        // the screens below it. The view is then asked for explicitly to make it load.
        nav->pushViewController(fromChat, false);
        fromChat->view();
        settle();
        chatOf(fromChat, 1);
        flush();
        ASSERT_EQ(openings.size(), 2);
        EXPECT_EQ(openings.last().value("userCode").toString(), "20102");
        EXPECT_FALSE(openings.last().value("newPartner").toBool());
        EXPECT_EQ(store.partners.size(), 2) << "the stored partner is reused";
        const auto stack = nav->viewControllers();
        // Four screens were on the stack before the tap: the bottom one, the first list, the first
        // chat and this list. Two are left, so chats and member lists do not pile up when one
        // leads to the next.
        ASSERT_EQ(stack.size(), 2);
        EXPECT_EQ(stack.last()->objectName(), "ChatingViewController");
        EXPECT_EQ(openings.size(), 2);
        closeAll();
    }
    context->context().setChatStore(nullptr);
}

// Checks the layout of one cell on its own, without a table or a server. The parts are shown
// together by hand, because the widest case is the one in which they could run into each other.
TEST_F(CircleMemberScreensTest, ManagerRowPartsSitSideBySide) {
    // An ordinary member with the widest name: every part of the row shown at once.
    CellForCircleManageMemberList cell(QStringLiteral("manageMemberListCell"));
    auto member = std::make_shared<GXCircleMemberModel>();
    member->mdlName = QStringLiteral("一个非常非常非常长的圈子成员昵称");
    member->mdlIsCreator = 0;
    member->isOnline = true;
    // The handler for the row's buttons does nothing, as no button is pressed here. The name is
    // long enough to fill whatever width the row gives it, so it would cover its neighbours if it
    // were not limited.
    cell.loadMemberData(member, [](pf::Control*) {});
    cell.btnOnline()->setHidden(false);
    cell.btnOperate()->setHidden(false);
    ASSERT_FALSE(cell.btnIgnore()->isHidden());
    const QList<QPair<const char*, pf::View*>> parts = {
        {"name", cell.lblName()},     {"sex", cell.imgvGender()}, {"ignore", cell.btnIgnore()},
        {"online", cell.btnOnline()}, {"chat", cell.btnChat()},   {"expand", cell.btnOperate()}};
    // Compares each part with those after it, which covers every pair once: six parts give 15
    // pairs. The right edge may reach 316, which leaves 4 of the row's 320.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QRectF a = parts[i].second->frame();
        EXPECT_LE(a.right(), 316) << parts[i].first << " stays inside the row's inset";
        for (qsizetype j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(a.intersects(parts[j].second->frame())) << parts[i].first << " / " << parts[j].first;
    }
    // Saves a picture for a look when the folder is named in the environment. It comes after the
    // checks, so the frame and image set here cannot change what they measured.
    if (const QString folder = qEnvironmentVariable("CAMPUS_CIRCLE_SHOTS"); !folder.isEmpty()) {
        cell.setFrame(QRectF(0, 0, 320, 70));
        cell.btnOperate()->setImage(pf::Image::named(QStringLiteral("circle_ic_down_open")));
        cell.layoutIfNeeded();
        EXPECT_TRUE(pf::Render::toImage(&cell).save(folder + "/circle-manager-row.png"));
    }
}

// Two operations are under way at once and their answers come back in the reverse order. The mute
// is started on index 2, but by the time it is answered C stands at index 1, so the answer has to
// find its member by code. Applying it by the old index would reach past the end of the two rows
// left.
TEST_F(CircleMemberScreensTest, OverlappingOperationsHitTheirOwnMembers) {
    const QString path = screenPath(GXServiceURLs::circleMembers());
    server.reply("POST", path,
                 Reply::ok(QJsonObject{
                     {"list", QJsonArray{screenMemberRow("A"), screenMemberRow("B"), screenMemberRow("C")}},
                     {"numMember", 3}}));
    // The mute of C answers late; the blacklisting of A, which moves C up a row, answers first.
    server.reply("POST", screenPath(GXServiceURLs::circleMemberShutup()), Reply::envelope(1, 1).delay(300));
    server.reply("POST", screenPath(GXServiceURLs::circleMemberBlacking()), Reply::envelope(1, 1));
    auto* list = new GXCircleMemberListViewController();
    list->setCircleId("31");
    list->setListType(1);
    push(list);
    settle();
    // The button does not send anything by itself: it opens an alert, and button 1 of that alert
    // confirms. The second operation starts without waiting for the first answer, which makes the
    // two overlap.
    list->shutupButtonClick(2);
    ASSERT_TRUE(list->openAlert());
    EXPECT_EQ(list->openAlert()->title(), "确定将该用户禁言？禁言后，Ta将无法再聊天室中发言。");
    list->openAlert()->tapButtonForTesting(1);
    list->blackButtonClick(0);
    ASSERT_TRUE(list->openAlert());
    list->openAlert()->tapButtonForTesting(1);
    settle();
    EXPECT_EQ(screenRowCodes(list), QStringList({"B", "C"}));
    EXPECT_FALSE(list->memberWithCode("B")->mdlIsShutup);
    EXPECT_TRUE(list->memberWithCode("C")->mdlIsShutup);
    // Leaves out the requests for the list itself, so what remains is the order of the two
    // operations as sent: C first, then A, although A is answered first.
    QStringList sent;
    for (const auto& r : server.requests())
        if (r.path != path) sent << r.formField("codeUser");
    EXPECT_EQ(sent, QStringList({"C", "A"}));
    EXPECT_TRUE(toasts().contains("禁言成功"));
    EXPECT_TRUE(toasts().contains("拉黑成功"));
    // Muted now: the bar offers to unmute.
    list->didSelectRow(list->table()->table(), {1, 0});
    pf::View* bar = list->viewForFooter(nullptr, 1);
    ASSERT_TRUE(bar);
    EXPECT_EQ(qobject_cast<pf::Button*>(bar->subviews().at(0))->title(), "取消禁言");
    // The footer was asked for directly and not by the table, so no parent view takes it over and
    // the test has to delete it.
    delete bar;
}

// The circle's page under the member lists counts a member blacklisted there out at once; one
// taken off the blacklist is no member again, and another circle's page keeps its count.
TEST_F(CircleMemberScreensTest, ABlacklistedMemberLeavesTheCountOfTheCirclesPage) {
    server.reply("POST", screenPath(GXServiceURLs::circleMembers()),
                 Reply::ok(QJsonObject{{"list", QJsonArray{screenMemberRow("A"), screenMemberRow("B")}},
                                       {"numMember", 50}}));
    server.reply("POST", screenPath(GXServiceURLs::circleBlackList()),
                 Reply::ok(QJsonObject{{"list", QJsonArray{screenMemberRow("X")}}}));
    server.reply("POST", screenPath(GXServiceURLs::circleMemberBlacking()), Reply::envelope(1, 1));
    // The members answer says 50 throughout, so 49 can only come from counting down on the page
    // itself: 50 - 1 = 49. Taking X off the blacklist must not add one, which would give 51.
    struct Row {
        const char* name;
        bool fromBlacklist;  // the blacklist's own list, taking X off it
        int membersAfter;    // of 50 before
        const char* toast;
    };
    const Row rows[] = {
        {"blacklisting a member", false, 49, "拉黑成功"},
        {"taking a person off the blacklist", true, 50, "解除成功"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Neither page is pushed or handed to the list. The circle's id is the one thing that
        // links a page to the change: the page with 31 has to react and the page with 32 must not.
        auto* circlePage = new GXCircleDetailsViewController();
        circlePage->modelDetails()->mdlId = "31";
        circlePage->modelDetails()->mdlNumberMember = 50;
        auto* otherPage = new GXCircleDetailsViewController();
        otherPage->modelDetails()->mdlId = "32";
        otherPage->modelDetails()->mdlNumberMember = 50;
        auto* list = new GXCircleMemberListViewController();
        list->setCircleId("31");
        list->setListType(row.fromBlacklist ? 2 : 1);
        push(list);
        settle();
        // Taking a person off the blacklist goes ahead at once, while blacklisting asks first and
        // needs button 1 of the alert.
        if (row.fromBlacklist) {
            list->didUnignoreButtonTouched(0);
        } else {
            list->blackButtonClick(0);
            ASSERT_TRUE(list->openAlert());
            list->openAlert()->tapButtonForTesting(1);
        }
        settle();
        EXPECT_TRUE(toasts().contains(QString::fromUtf8(row.toast))) << toasts().join("|").toStdString();
        EXPECT_EQ(circlePage->modelDetails()->numberOfMembers(), row.membersAfter);
        EXPECT_EQ(otherPage->modelDetails()->numberOfMembers(), 50);
        closeAll();
        // The pages were never on the navigation stack, so closeAll does not reach them and the
        // test deletes them itself. This also keeps them from hearing the changes of the next
        // round.
        delete circlePage;
        delete otherPage;
    }
}

// The manager list lies under the blacklist while a person is taken off it. It does not reload at
// once but marks itself, and asks for its first page when it comes to the front again.
TEST_F(CircleMemberScreensTest, TakingOffTheBlacklistReloadsTheManagerListLater) {
    testing_support::ManualClock clock;
    server.reply("POST", screenPath(GXServiceURLs::circleMembers()),
                 Reply::ok(QJsonObject{{"list", QJsonArray{screenMemberRow("A")}}, {"numMember", 1}}));
    server.reply("POST", screenPath(GXServiceURLs::circleBlackList()),
                 Reply::ok(QJsonObject{{"list", QJsonArray{screenMemberRow("X"), screenMemberRow("Y")}}}));
    server.reply("POST", screenPath(GXServiceURLs::circleMemberBlacking()), Reply::envelope(1, 1));
    auto* manager = new GXCircleMemberListViewController();
    manager->setCircleId("31");
    manager->setListType(1);
    push(manager);
    settle();
    manager->didBlackListButtonTouched();
    auto* blacklist = qobject_cast<GXCircleMemberListViewController*>(nav->topViewController());
    ASSERT_TRUE(blacklist && blacklist != manager);
    blacklist->view();
    settle();
    ASSERT_EQ(screenRowCodes(blacklist), QStringList({"X", "Y"}));
    // The observer is tied to a local object. The flag lets the test wait for the notice itself,
    // which follows a second answer, and not just for the first request to finish.
    QObject listener;
    bool told = false;
    GXChangeNotice<GXCircleMemberBlacklisted>::observe(
        &listener, [&told](const GXCircleMemberBlacklisted&) { told = true; });
    blacklist->didUnignoreButtonTouched(1);
    settle();
    // The change, then the count read for the screens beneath, which tells them once it is in.
    ASSERT_TRUE(testing_support::spinUntil([&] { return told; }));
    const auto requests = server.requests();
    ASSERT_GE(requests.size(), 2);
    // Counted from the end, because opening the two lists has already left requests in the record:
    // the last but one is the change, and the last is the read of the members. State "0" takes a
    // person off the blacklist.
    const auto change = requests[requests.size() - 2];
    EXPECT_EQ(change.path, screenPath(GXServiceURLs::circleMemberBlacking()));
    EXPECT_EQ(change.formField("state"), "0");
    EXPECT_EQ(change.formField("codeUser"), "Y");
    EXPECT_EQ(requests.last().path, screenPath(GXServiceURLs::circleMembers()));
    EXPECT_EQ(screenRowCodes(blacklist), QStringList({"X"}));
    // Both sides of the delay are checked: the mark is set while the manager list is covered, and
    // cleared once that list has come back and asked again. A mark left standing would make it
    // reload on each return.
    EXPECT_TRUE(manager->shouldReloadManagerList());
    clock.advance(300);
    // Empties the record just before going back, so the single request counted below is the reload
    // and nothing from the blacklist.
    server.clearRecord();
    nav->popViewController(false);
    settle();
    EXPECT_FALSE(manager->shouldReloadManagerList());
    EXPECT_EQ(server.requestCount(), 1) << "the manager list asked for its first page again";
}

// The circle's page hears each answer without being handed to the list: its badge of waiting
// applications goes down and an agreed applicant counts among its members.
TEST_F(CircleMemberScreensTest, ApplicationsHandledByCodeWriteTheCountBack) {
    testing_support::ManualClock clock;
    const QString listPath = screenPath(GXServiceURLs::circleApplications());
    // Builds the answer of the application list from codes alone, with the code also serving as
    // the name, so that a round can be written down as a short list of letters.
    const auto apps = [](QStringList codes) {
        QJsonArray rows;
        for (const QString& c : codes)
            rows.append(QJsonObject{{"codeUser", c}, {"nameUser", c}, {"message", "想加入"}});
        return Reply::ok(QJsonObject{{"list", rows}});
    };
    server.reply("POST", screenPath(GXServiceURLs::circleApplicationRefuse()),
                 Reply::envelope(1, 1, QStringLiteral("已忽略")));
    // One round of the table: the state before, the action, and what must be left on the list and
    // on the circle's page. The agree answer has a default, so a row names it only where the
    // server says more than plain success.
    struct Row {
        const char* name;
        int pendingBefore;
        QStringList codes;
        const char* action;  // "agree", "ignore", "all"
        QStringList left;
        int pendingAfter;
        const char* toast;
        bool agreeAllShown;
        int membersAfter;  // of 50 before
        Reply agreed = Reply::envelope(1, 1);
    };
    // The pending count drops by the number handled but not below 0: 3 - 1 = 2, and 0 stays 0.
    // Agreeing to the whole list without names in the answer sets it to 0, even from 9 with three
    // rows listed, and adds three members, 50 + 3 = 53. With two names admitted, 9 - 2 = 7 and 50
    // + 2 = 52.
    const Row rows[] = {
        {"agree one of three", 3, {"a", "b", "c"}, "agree", {"a", "c"}, 2, "同意成功", true, 51},
        {"ignore one of two: message replaces the text",
         2,
         {"a", "b"},
         "ignore",
         {"a"},
         1,
         "已忽略",
         false,
         50},
        {"count already 0 stays 0", 0, {"a", "b"}, "agree", {"a"}, 0, "同意成功", false, 51},
        {"agree all", 9, {"a", "b", "c"}, "all", {}, 0, "同意成功", false, 53},
        // The answer names whom it admitted: the others stay, with the words of their join.
        {"agree all, two admitted and two left out",
         9,
         {"a", "b", "c", "d"},
         "all",
         {"c", "d"},
         7,
         "该圈子已超出人数限制，无法加入",
         true,
         52,
         Reply::envelope(1, 1, QStringLiteral("该圈子已超出人数限制，无法加入"),
                         QJsonObject{{"admitted", QJsonArray{"a", "b"}}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both answers are replaced before the screen opens, since they differ from round to round
        // and the screen asks for its list as soon as it is pushed.
        server.reply("POST", listPath, apps(row.codes));
        server.reply("POST", screenPath(GXServiceURLs::circleApplicationAgree()), row.agreed);
        // The page has to exist before the answer arrives, because it learns of the change by
        // notice. It gets its starting counts by hand and sends no request of its own here.
        auto* circlePage = new GXCircleDetailsViewController();
        circlePage->modelDetails()->mdlId = "31";
        circlePage->modelDetails()->mdlNumberApply = row.pendingBefore;
        circlePage->modelDetails()->mdlNumberMember = 50;
        // Another circle's page, also open, keeps its counts.
        auto* otherPage = new GXCircleDetailsViewController();
        otherPage->modelDetails()->mdlId = "32";
        otherPage->modelDetails()->mdlNumberApply = row.pendingBefore;
        otherPage->modelDetails()->mdlNumberMember = 50;
        auto* screen = new GXCircleApplyListViewController();
        screen->setCircleId("31");
        push(screen);
        settle();
        ASSERT_EQ(screen->applications().applications().size(), row.codes.size());
        // The button that agrees to the whole list needs at least two applications. The same rule
        // holds after the action: a and c left keep it visible, while a single one left hides it.
        EXPECT_EQ(!screen->agreeAllButton()->isHidden(), row.codes.size() >= 2);
        const QString action = QString::fromLatin1(row.action);
        // Single actions go to "b", which is never the first row, so a handler that simply took
        // the first application would leave the wrong codes behind.
        if (action == "all")
            screen->didAgreeAllButtonTouched();
        else if (action == "agree")
            screen->didAgreeApplyButtonTouched("b");
        else
            screen->didIgnoreApplyButtonTouched("b");
        settle();
        clock.advance(300);
        QStringList left;
        for (const auto& a : screen->applications().applications()) left << a->mdlCodeUser;
        EXPECT_EQ(left, row.left);
        EXPECT_EQ(circlePage->modelDetails()->numberOfApply(), row.pendingAfter);
        EXPECT_EQ(circlePage->modelDetails()->numberOfMembers(), row.membersAfter);
        // The other page started with the same pending count, so a notice applied without
        // comparing the circle's id would show up here.
        EXPECT_EQ(otherPage->modelDetails()->numberOfApply(), row.pendingBefore);
        EXPECT_EQ(otherPage->modelDetails()->numberOfMembers(), 50);
        EXPECT_TRUE(toasts().contains(QString::fromUtf8(row.toast))) << toasts().join("|").toStdString();
        EXPECT_EQ(!screen->agreeAllButton()->isHidden(), row.agreeAllShown);
        closeAll();
        delete circlePage;
        delete otherPage;
    }
    // An application without a code is never sent.
    server.reply("POST", listPath, apps({""}));
    auto* screen = push(new GXCircleApplyListViewController());
    settle();
    // Forgets the request that loaded the list, so the count of 0 below speaks of the agree call
    // alone. The refusal shows as a toast instead.
    server.clearRecord();
    screen->didAgreeApplyButtonTouched(QString());
    EXPECT_TRUE(toasts().contains("用户id为空，服务器又出bug了"));
    EXPECT_EQ(server.requestCount(), 0);
}

namespace {

// A complete circle for the tests that edit one. It is built anew on each call, because a
// successful save writes into the model it was given. It comes as a shared pointer, so a test can
// also check that the very same object is passed on.
std::shared_ptr<GXCircleDetailModel> screenEditedCircle() {
    auto model = std::make_shared<GXCircleDetailModel>();
    model->mdlId = "31";
    model->mdlName = "棋艺社";
    model->mdlDescription = "下棋";
    // Range 2 is the choice shown as "需申请", so the form opened with this circle starts on that
    // label, and choosing that label sends 2.
    model->mdlRange = 2;
    model->mdlIdImage = "img31";
    model->mdlIdLocation = "loc1";
    model->mdlNameLocation = "主校区";
    GXCircleClassification category;
    category.code = "c1";
    category.name = "兴趣";
    model->classfication = category;
    return model;
}

}  // namespace

// Follows a new circle from the empty form to its closing. The clock is moved by hand, so the
// pauses after the save can be checked to the millisecond.
TEST_F(CircleMemberScreensTest, CreateChecksSendsAndTellsBeforeClosing) {
    testing_support::ManualClock clock;
    const QString createPath = screenPath(GXServiceURLs::circleCreating());
    server.reply("POST", createPath, Reply::envelope(1, 1));
    auto* form = new GXCircleCreateViewController();
    form->setNumCircle(2);
    int told = 0;
    // After creating, the callback is called without a model, as there is no edited circle to hand
    // back; after an edit it receives the model.
    form->setCallback([&told](const std::shared_ptr<GXCircleDetailModel>& model) {
        EXPECT_FALSE(model);
        ++told;
    });
    int saved = 0;
    QObject::connect(form, &GXCircleCreateViewController::circleSaved, [&saved] { ++saved; });
    push(form);
    EXPECT_EQ(form->rangeLabel()->text(), "公开");
    // The choice list closes by a tap beside it, without a change.
    form->openVisibilityChoice();
    ASSERT_TRUE(qobject_cast<pf::Button*>(form->choiceList()));
    // The choice list is itself a button filling the space around the choices, so a touch on it
    // stands for the tap beside them. It goes after an animation of at most 300 ms.
    qobject_cast<pf::Button*>(form->choiceList())->sendActions(pf::Control::TouchUpInside);
    clock.advance(300);
    flush();
    EXPECT_FALSE(form->choiceList());
    EXPECT_FALSE(form->hasChanges());

    // The checks in order; nothing is sent while one fails.
    struct Check {
        QString name;
        QString description;
        bool category;
        const char* toast;
    };
    // Each row mends what the one before failed on, so the next check in line gets its turn. The
    // limits lie at 10 characters for the name, as 11 are refused, and at 140 for the description,
    // as 141 are refused and 140 get through to the missing category.
    const Check checks[] = {
        {"", "", false, "请填写圈子名称"},
        {QString(11, QChar(0x4e00)), "", false, "圈子名称过长"},
        {"围棋", QString(141, 'x'), false, "圈子介绍内容过长哦"},
        {"围棋", QString(140, 'x'), false, "请选择圈子分类"},
    };
    for (const Check& c : checks) {
        SCOPED_TRACE(c.toast);
        form->nameField()->setText(c.name);
        form->descriptionView()->setText(c.description);
        // Calls the change handler directly after setting the text, so that the counter follows
        // the new text before the form is submitted.
        form->descriptionChanged();
        form->submit();
        EXPECT_TRUE(toasts().contains(QString::fromUtf8(c.toast))) << toasts().join("|").toStdString();
    }
    // The counter shows what is left and not what is written: the last description has 140
    // characters, and 140 - 140 = 0.
    EXPECT_EQ(form->counterLabel()->text(), "0");
    EXPECT_EQ(server.requestCount(), 0);

    GXCircleClassification category;
    category.code = "c2";
    category.name = "运动";
    form->setClassification(category);
    form->chooseVisibility("需申请");
    form->submit();
    settle();
    ASSERT_EQ(server.requestCount(), 1);
    const auto sent = server.requests().first();
    EXPECT_EQ(sent.path, createPath);
    EXPECT_EQ(sent.formField("nameCircle"), "围棋");
    // No icon and no place were chosen, so their ids are absent and not sent empty. The
    // coordinates are sent all the same, with -200, a value outside the range of any real latitude
    // or longitude.
    EXPECT_FALSE(screenHasField(sent, "idImage"));
    EXPECT_FALSE(screenHasField(sent, "idLocation"));
    EXPECT_EQ(sent.formField("latitude"), "-200");
    EXPECT_EQ(sent.formField("longitude"), "-200");
    EXPECT_EQ(sent.formField("rangeCircle"), "2");
    EXPECT_EQ(sent.formField("codeCircleCat"), "c2");
    EXPECT_TRUE(toasts().contains("创建圈子成功"));
    // The fields still hold what was typed, but a saved form no longer counts as changed, so
    // closing it does not ask whether to discard.
    EXPECT_FALSE(form->hasChanges());

    // Each limit is tested from both sides. The callback and the signal come 500 ms after the
    // answer, not at 499, and the form closes 1100 ms after that, so 1600 ms after the answer in
    // total. In between it is still the top screen.
    clock.advance(499);
    EXPECT_EQ(told, 0);
    clock.advance(1);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(nav->topViewController(), form);
    clock.advance(1099);
    EXPECT_EQ(nav->topViewController(), form);
    clock.advance(1);
    flush();
    EXPECT_NE(nav->topViewController(), form);
}

// The form grows by the keyboard and the status strip while the keyboard is up; the description
// alone scrolls to 100; the keyboard going scrolls back to the top over 0.3 s, then the form
// takes its own size again.
TEST_F(CircleMemberScreensTest, CreateFormMakesWayForTheKeyboard) {
    testing_support::ManualClock clock;
    testing_support::OnScreenKeyboard drawn;  // the desktop's covers nothing and needs no way
    auto* form = new GXCircleCreateViewController();
    form->setNumCircle(2);
    push(form);
    pf::ScrollView* table = form->tblCreate();
    ASSERT_TRUE(table);
    // Taken before the keyboard comes up, as the measure for both rounds. At rest the content is
    // exactly as large as the frame, so there is nothing to scroll.
    const QSizeF base = table->frame().size();
    EXPECT_EQ(table->contentSize(), base);
    // The 20 for the status strip counts only where the form is laid out the iOS 7 way.
    const double grown = base.height() + pf::Keyboard::kOnScreenHeight + (GXController::isIOS7() ? 20 : 0);
    struct Row {
        const char* name;
        bool description;
        double offset;
    };
    for (const Row& row : {Row{"name", false, 0}, Row{"description", true, 100}}) {
        SCOPED_TRACE(row.name);
        if (row.description)
            form->descriptionView()->becomeFirstResponder();
        else
            form->nameField()->becomeFirstResponder();
        // Long enough for the keyboard and the scrolling to have finished, so the offset is read
        // at its end value and not halfway.
        clock.advance(400);
        EXPECT_EQ(table->contentSize(), QSizeF(base.width(), grown));
        EXPECT_EQ(table->contentOffset(), QPointF(0, row.offset));
        // Asks the shared keyboard who has the focus, so one line serves both the name field and
        // the description.
        pf::Keyboard::shared().firstResponder()->resignFirstResponder();
        // At 299 ms the content must still have its grown height; the next millisecond ends the
        // scroll and gives the form its own size back. Shrinking earlier would take away the room
        // the scroll still moves through.
        clock.advance(299);
        EXPECT_EQ(table->contentSize().height(), grown);
        clock.advance(1);
        EXPECT_EQ(table->contentOffset(), QPointF(0, 0));
        EXPECT_EQ(table->contentSize(), table->frame().size());
    }
}

// A newly picked icon is uploaded first, and the file id in that answer goes into the edit
// request. If the upload fails, no edit request is sent and the model keeps its old values, so the
// circle is never half changed.
TEST_F(CircleMemberScreensTest, EditUploadsANewIconThenWritesTheModelBack) {
    testing_support::ManualClock clock;
    const QString editPath = screenPath(GXServiceURLs::circleEditing());
    const QString uploadPath = screenPath(GXServiceURLs::fileUploadCircleHead());
    server.reply("POST", editPath, Reply::envelope(1, 1));
    struct Row {
        const char* name;
        bool newIcon;
        Reply upload;
        const char* idImage;  // "" = no edit request
        const char* toast;
    };
    // In the first row the upload would answer with status 500, so a needless upload would spoil
    // the save. A refusal shows the server's message if it has one and the form's own text
    // otherwise. A success without a file id stops the save too, and no text is expected for it.
    const Row rows[] = {
        {"same icon: its id, no upload", false, Reply::withStatus(500), "img31", "编辑圈子成功"},
        {"new icon uploaded", true, Reply::ok(QJsonArray{QJsonObject{{"fileId", "9101"}}}), "9101",
         "编辑圈子成功"},
        {"upload refused with message", true, Reply::envelope(0, 1, QStringLiteral("图片太大")), "",
         "图片太大"},
        {"upload refused without message", true, Reply::envelope(0, 1), "", "上传头像失败"},
        {"upload failed", true, Reply::withStatus(500), "", "服务器连接失败"},
        {"upload without file id", true, Reply::ok(QJsonArray{}), "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.reply("POST", uploadPath, row.upload);
        server.clearRecord();
        const auto model = screenEditedCircle();
        auto* form = new GXCircleCreateViewController();
        // Type and model are set before the push, because the fields are already filled from the
        // model when the form has opened.
        form->setControllerType(GXCircleCreateViewController::Edit);
        form->setModelCircle(model);
        std::shared_ptr<GXCircleDetailModel> told;
        form->setCallback([&told](const std::shared_ptr<GXCircleDetailModel>& m) { told = m; });
        // What the rows of the circle beneath hear of the save.
        QObject listener;
        // Collects the notices in a list and not in a flag, so that telling twice would be noticed
        // as well as not telling.
        QList<GXCircleEdited> heard;
        GXChangeNotice<GXCircleEdited>::observe(&listener,
                                                [&heard](const GXCircleEdited& edit) { heard.append(edit); });
        push(form);
        EXPECT_EQ(form->nameField()->text(), "棋艺社");
        EXPECT_EQ(form->rangeLabel()->text(), "需申请");
        if (row.newIcon) {
            QImage picture(200, 200, QImage::Format_RGB32);
            picture.fill(Qt::red);
            form->resetCircleIcon(pf::Image(picture));
        }
        // Only the name is changed in the form, so the place, the range and, without a new
        // picture, the icon id must come through from the model untouched.
        form->nameField()->setText("棋艺社二");
        form->submit();
        settle();
        QStringList paths;
        for (const auto& r : server.requests()) paths << r.path;
        EXPECT_EQ(paths.contains(uploadPath), row.newIcon);
        // Tests the first character of the text: an empty expected id marks the rows in which the
        // save has to stop after the upload.
        if (*row.idImage) {
            ASSERT_EQ(paths.last(), editPath);
            const auto edit = server.requests().last();
            EXPECT_EQ(edit.formField("idImage"), QString::fromUtf8(row.idImage));
            EXPECT_EQ(edit.formField("idLocation"), "loc1");
            EXPECT_EQ(edit.formField("idCircle"), "31");
            // The notice to the caller comes 500 ms after the answer, as it does when creating.
            // The comparison is between pointers: the caller gets back the object it gave, now
            // with the new name in it.
            clock.advance(500);
            EXPECT_EQ(told, model);
            EXPECT_EQ(model->mdlName, "棋艺社二");
            EXPECT_EQ(model->mdlRange.toInt(), 2);
            // Told once, with the new icon only where one was picked: a row keeps its own otherwise.
            ASSERT_EQ(heard.size(), 1);
            EXPECT_EQ(heard.first().circleId, "31");
            EXPECT_EQ(heard.first().name, "棋艺社二");
            EXPECT_EQ(heard.first().range, 2);
            EXPECT_EQ(heard.first().icon.isNull(), !row.newIcon);
            if (row.newIcon) {
                EXPECT_EQ(heard.first().icon, model->mdlImage);
            }
        } else {
            EXPECT_FALSE(paths.contains(editPath));
            EXPECT_EQ(model->mdlName, "棋艺社");
            EXPECT_TRUE(heard.isEmpty());
        }
        if (*row.toast) {
            EXPECT_TRUE(toasts().contains(QString::fromUtf8(row.toast))) << toasts().join("|").toStdString();
        }
        if (row.newIcon) {
            // One part "icon": the PNG of the shown icon.
            const auto upload = server.requests().first();
            ASSERT_EQ(upload.parts.size(), 1);
            EXPECT_EQ(upload.parts[0].name, "icon");
            EXPECT_EQ(upload.parts[0].fileName, "circleIcon.png");
            EXPECT_EQ(upload.parts[0].contentType, "image/png");
            EXPECT_TRUE(upload.parts[0].data.startsWith("\x89PNG\r\n\x1a\n"));
        }
        closeAll();
    }
}

// Looks at the request before it is sent, without a server. The timeout is checked twice, in the
// description and in the built call, because a value that build() did not carry over would have no
// effect on the transfer.
TEST_F(CircleMemberScreensTest, IconUploadWaitsAMinuteWithoutReLogin) {
    const CommunityRequest request = CirclesService::iconUploadRequest();
    EXPECT_EQ(request.url.toString(), GXServiceURLs::fileUploadCircleHead());
    EXPECT_EQ(request.timeoutSeconds, 60.0);
    EXPECT_FALSE(request.checkSession);
    EXPECT_EQ(CommunityCall::build(request)->timeOutSeconds(), 60.0);
}

// The form asks before leaving when something was changed and saving is still possible: always for
// an edit, and for a new circle only while the user has circles left. With none left, a change is
// dropped without a question.
TEST_F(CircleMemberScreensTest, LeavingAsksOnlyWithChanges) {
    struct Row {
        const char* name;
        int type;
        int numCircle;
        bool change;
        bool asks;
    };
    const Row rows[] = {
        {"create, no change", 0, 3, false, false},
        {"create, change, circles left", 0, 3, true, true},
        {"create, change, none left", 0, 0, true, false},
        {"edit, no change", 1, 0, false, false},
        {"edit, change", 1, 0, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* form = new GXCircleCreateViewController();
        form->setControllerType(row.type);
        form->setNumCircle(row.numCircle);
        if (row.type == 1) form->setModelCircle(screenEditedCircle());
        push(form);
        // Picks a visibility that differs from the one shown, since choosing the current one again
        // would be no change. If the last choice is already on the label, the first is taken
        // instead.
        if (row.change)
            form->chooseVisibility(form->choices().last() == form->rangeLabel()->text()
                                       ? form->choices().first()
                                       : form->choices().last());
        form->backHandling();
        EXPECT_EQ(bool(form->discardAlert()), row.asks);
        if (row.asks) {
            EXPECT_EQ(form->discardAlert()->message(), "是否放弃编辑？");
            // The order of buttons is the reverse of the member list's alerts: here 1 keeps the
            // form and 0 leaves it. The alert has to come again on the second attempt, so
            // cancelling must not use up the question.
            form->discardAlert()->tapButtonForTesting(1);  // "取消" keeps the form
            EXPECT_EQ(nav->topViewController(), form);
            form->backHandling();
            form->discardAlert()->tapButtonForTesting(0);
        }
        // Lets the pending work of closing run before looking at the stack. This also serves the
        // rounds without a question, in which the form goes at once.
        flush();
        EXPECT_NE(nav->topViewController(), form);
        closeAll();
    }
}

namespace {

// Distinct colours in a picture: a blank or single-colour window has very few.
int screenColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    return int(colours.size());
}

}  // namespace

// Opens four screens with filled-in data, captures the window and checks that something was drawn.
// It does not compare with stored pictures, so changes in fonts or layout do not fail it.
TEST_F(CircleMemberScreensTest, ScreensDrawTheirContentOffscreen) {
    testing_support::ManualClock clock;
    // Pictures go to $CAMPUS_CIRCLE_SHOTS when set (kept for a look), else to a temporary folder.
    QTemporaryDir temp;
    // The temporary folder is removed with its pictures when the test ends. A folder named in the
    // environment has to exist already, because saving an image does not create one.
    const QString folder = qEnvironmentVariableIsEmpty("CAMPUS_CIRCLE_SHOTS")
                               ? temp.path()
                               : qEnvironmentVariable("CAMPUS_CIRCLE_SHOTS");
    // Times are in milliseconds and go back by 60000, one minute per post, so the sixth is five
    // minutes older than the first.
    QJsonArray posts;
    for (int i = 0; i < 6; ++i)
        posts.append(QJsonObject{{"feedType", 107},
                                 {"timestamp", 1700000000000LL - i * 60000},
                                 {"timeLastspeak", 1700000000000LL - i * 60000},
                                 {"codeCreator", QString::number(20100 + i)},
                                 {"nameCreator", QStringLiteral("同学%1").arg(i)},
                                 {"idPost", QStringLiteral("p%1").arg(i)},
                                 {"titlePost", QStringLiteral("周末活动 %1").arg(i)},
                                 {"contentPost", "一起去操场下棋吧"},
                                 {"countComments", i}});
    const QJsonArray sticks{QJsonObject{
        {"idPost", "t1"}, {"titlePost", "圈规"}, {"contentPost", "请友善交流"}, {"isEssence", 1}}};
    // The two arguments are what sets the visitor's page apart from the owner's: 4 and 1 for the
    // visitor, 1 and 4 for the owner. The rest of the circle is the same in both pictures.
    const auto circle = [](int state, int isJoin) {
        return QJsonObject{{"nameCircle", "棋艺社"},
                           {"descCircle", "喜欢下棋的同学在这里交流。"},
                           {"nameCreator", "小明"},
                           {"numMember", 45},
                           {"rangeCircle", 2},
                           {"numApply2", 7},
                           {"memberState2", state},
                           {"isJoin", isJoin},
                           {"canOperate", 1},
                           {"canJoin", 1},
                           {"flagChat", 1},
                           {"isShowNotice", 1},
                           {"contentNotice", "今晚八点聊天室见"}};
    };
    // The screen is made by a function and not in advance, because the two circle pages register
    // different answers under the same path. Each has to be registered right before its own screen
    // opens, or the later one would serve both.
    struct Shot {
        const char* file;
        std::function<pf::ViewController*()> open;
    };
    const Shot shots[] = {
        {"circle-visitor.png",
         [&]() -> pf::ViewController* {
             server.reply(
                 "POST", screenPath(GXServiceURLs::circleDetail()),
                 Reply::ok(QJsonObject{{"circle", circle(4, 1)}, {"post", posts}, {"stickPosts", sticks}}));
             auto* page = new GXCircleDetailsViewController();
             page->setCircleId("31");
             return page;
         }},
        {"circle-owner.png",
         [&]() -> pf::ViewController* {
             server.reply(
                 "POST", screenPath(GXServiceURLs::circleDetail()),
                 Reply::ok(QJsonObject{{"circle", circle(1, 4)}, {"post", posts}, {"stickPosts", sticks}}));
             auto* page = new GXCircleDetailsViewController();
             page->setCircleId("31");
             return page;
         }},
        {"circle-members-manage.png",
         [&]() -> pf::ViewController* {
             QJsonArray rows;
             // The first row is the owner with 1, the third a vice-owner with 2, and the others
             // are ordinary members with 0, so the picture shows the three kinds of row.
             for (int i = 0; i < 8; ++i)
                 rows.append(screenMemberRow(QString::number(20100 + i), i == 0 ? 1 : i == 2 ? 2 : 0));
             server.reply("POST", screenPath(GXServiceURLs::circleMembers()),
                          Reply::ok(QJsonObject{{"list", rows}}));
             auto* manage = new GXCircleMemberManageController();
             auto model = std::make_shared<GXCircleDetailModel>();
             model->mdlMemberState = 1;
             model->hasChatRoom = true;
             manage->setDetailModel(model);
             return manage;
         }},
        {"circle-create.png", []() -> pf::ViewController* { return new GXCircleCreateViewController(); }},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        push(shot.open());
        settle();
        // The cast gives null for the other three screens, so only the member management gets a
        // row opened. Section 1 is an ordinary member, whose row has a bar to show.
        if (auto* manage = qobject_cast<GXCircleMemberManageController*>(nav->topViewController()))
            manage->didSelectRow(manage->table()->table(), {1, 0});  // one open row with its bar
        clock.advance(1000);                                         // the progress indicator's fade
        flush();
        window->repaint();
        const QImage picture = pf::WindowCapture::capture(window.get());
        ASSERT_FALSE(picture.isNull());
        // More than 20 sampled colours are asked for, which a blank window or one with a bare
        // background does not reach.
        EXPECT_GT(screenColours(picture), 20);
        EXPECT_TRUE(picture.save(QDir(folder).filePath(QString::fromLatin1(shot.file))));
        closeAll();
    }
}

// Screens can also be made from a name and a map of values. The models travel inside a QVariant as
// shared pointers, and comparing the pointers shows that the screen holds the same object and not
// a copy.
TEST_F(CircleMemberScreensTest, OpenedByNameWithTheCircleModel) {
    // Both classes have to be registered before they can be created by name below.
    GXScreenRegistry::registerScreens<GXCircleMemberManageController, GXCircleCreateViewController>();
    const auto model = screenEditedCircle();
    auto* manage = qobject_cast<GXCircleMemberManageController*>(GXScreenRegistry::createScreen(
        "GXCircleMemberManageController", {{"circleId", "31"}, {"detailModel", QVariant::fromValue(model)}}));
    ASSERT_TRUE(manage);
    EXPECT_EQ(manage->detailModel(), model);
    // The screen was never pushed, so nobody else owns it and the test deletes it. The form after
    // it is treated the same way, while the last one goes onto the stack and is left to it.
    delete manage;
    auto* form = qobject_cast<GXCircleCreateViewController*>(
        GXScreenRegistry::createScreen("GXCircleCreateViewController",
                                       {{"controllerType", 1}, {"modelCircle", QVariant::fromValue(model)}}));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->modelCircle(), model);
    delete form;
    // By id only, an edit still goes for that circle.
    auto* byId = qobject_cast<GXCircleCreateViewController*>(GXScreenRegistry::createScreen(
        "GXCircleCreateViewController", {{"controllerType", 1}, {"circleId", "32"}}));
    ASSERT_TRUE(byId);
    // The model is looked at after the push, when the form has opened. None was handed over, so
    // the form must have made one itself and put the given id into it.
    push(byId);
    EXPECT_EQ(byId->modelCircle()->mdlId, "32");
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
