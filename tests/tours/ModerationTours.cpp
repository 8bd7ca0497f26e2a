// What a circle's owner does to a member stays, in the member management's lists and in what the
// member can do on the circle's page: a muted member is in the muted list; a blacklisted one is in
// the blacklist, out of the members, and may neither post nor join again; a vice-owner manages
// the members too, and pins the circle's posts only while she is one; an application agreed makes a
// member who posts, one ignored leaves a visitor who may apply again. The member is the second
// student, seen on her own phone.
#include "TourSteps.h"
#include "support/TourFixture.h"

#include "app/AppDelegate.h"
#include "chat/GXChatCell.h"
#include "chat/GXChatInputBar.h"
#include "chat/GXChatRoomModerationMenu.h"
#include "chat/GXChatStore.h"
#include "chat/GXCircleChatroomController.h"
#include "circles/CellCircleSearch.h"
#include "circles/CellForCircleMemberApplyList.h"
#include "circles/CellForCircleMemberList.h"
#include "circles/CircleJoinView.h"
#include "circles/GXCircleDetailsView.h"
#include "circles/GXCircleDetailsViewController.h"
#include "circles/GXCircleRootCell.h"
#include "demo/DemoAccounts.h"
#include "demo/UserCenterDemo.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXSearchBar.h"
#include "peers/ChatRelayBot.h"
#include "peers/ProsodyServer.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TextField.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSet>

namespace {
namespace CAMPUS_TEST_FILE {

namespace {

// The second student: a member of 棋艺社 (she talks in its room), a visitor of 摄影协会.
const QString kMember = QStringLiteral("小红");

}  // namespace

class ModerationTour : public tour_steps::StepsTour {
protected:
    // A circle the student does not belong to (so not in 我的圈子), found by the circle search.
    void findCircle(const QString& name, const QString& keyword) {
        ASSERT_TRUE(driver().tap(QStringLiteral("身边事"))) << describe();
        ASSERT_TRUE(driver().tap(QStringLiteral("我的圈子"))) << describe();
        ASSERT_TRUE(driver().tap(QStringLiteral("发现更多圈子"))) << describe();
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleFind3Controller"; }))
            << describe();
        ASSERT_TRUE(driver().tap(QStringLiteral("请输入圈子关键字搜索"))) << describe();
        ASSERT_TRUE(driver().type(keyword));
        auto* bar = driver().find<GXSearchBar>();
        ASSERT_TRUE(bar) << describe();
        driver().tap(bar->btnSearch());
        ASSERT_TRUE(driver().waitFor([&] {
            return driver().screenClass() == "GXCircleFindResultController";
        })) << describe();
        ASSERT_TRUE(driver().scrollTo(name)) << describe();
        ASSERT_TRUE(driver().tap(name)) << describe();
        ASSERT_TRUE(driver().waitFor([&] {
            return driver().screenClass() == "GXCircleDetailsViewController";
        })) << describe();
        ASSERT_TRUE(driver().waitFor([&] { return circlePage() && circlePage()->detailLoaded(); }))
            << describe();
        driver().settle(1500);
    }
    // An entry of the circle page's menu.
    void menu(const QString& entry) {
        ASSERT_TRUE(circlePage() && circlePage()->viewDetails()) << describe();
        pf::Button* more = circlePage()->viewDetails()->btnMore();
        ASSERT_TRUE(driver().waitFor([&] { return driver().isVisible(more); })) << describe();
        driver().tap(more);
        ASSERT_TRUE(driver().tap(entry)) << describe();
    }
    // The circle's member management, from its page's menu, its members shown: until their first
    // page answers, the progress indicator covers the screen (its search field too) and the list
    // is empty, however long the screen has been on top.
    void openManagement() {
        menu(QStringLiteral("成员管理"));
        if (HasFatalFailure()) return;
        ASSERT_TRUE(driver().waitFor([&] {
            return driver().screenClass() == "GXCircleMemberManageController";
        })) << describe();
        ASSERT_TRUE(driver().waitFor([&] { return !driver().findAll("CellForCircleMemberList").isEmpty(); }))
            << describe();
    }
    // The person's row in the management's list on show; nullptr when none is theirs.
    CellForCircleMemberList* rowOf(const QString& name) {
        for (pf::View* view : driver().findAll("CellForCircleMemberList"))
            if (auto* row = qobject_cast<CellForCircleMemberList*>(view);
                row && row->lblName()->text() == name)
                return row;
        return nullptr;
    }
    bool listed(const QString& name) { return rowOf(name) != nullptr; }
    // The management's search of the list on show for a name; whether it finds the person. A
    // search that cannot be made or never answers (found, or the tip that none matches) fails the
    // tour rather than reading as "not found".
    bool search(const QString& name) {
        const QString none = QStringLiteral("没有符合的搜索结果");
        GXSearchBar* bar = nullptr;
        const bool shown = driver().waitFor([&] {
            bar = driver().find<GXSearchBar>();
            return bar != nullptr;
        });
        if (!shown || !driver().tap(QStringLiteral("请输入昵称搜索")) || !driver().type(name)) {
            ADD_FAILURE() << "no search field for " << name.toStdString() << ": " << describe();
            return false;
        }
        const qsizetype tipsBefore = driver().toasts().count(none);
        bar->txfield()->returnForTesting();
        if (!driver().waitFor([&] { return listed(name) || driver().toasts().count(none) > tipsBefore; }))
            ADD_FAILURE() << "the search for " << name.toStdString() << " never answered: " << describe();
        return listed(name);
    }
    // In the management's list on show: the member found and their row opened, the action and its
    // confirmation.
    void act(const QString& member, const QString& action, const QString& done) {
        ASSERT_TRUE(listed(member) || search(member)) << describe();
        driver().tap(rowOf(member));
        ASSERT_TRUE(driver().tap(action)) << describe();
        // The confirmation's own button.
        driver().settle();
        ASSERT_TRUE(driver().tap(action)) << describe();
        ASSERT_TRUE(driver().waitFor([&] { return driver().toasts().contains(done); }))
            << driver().toasts().join(' ').toStdString();
    }
    // Back on the circle's page, then in the management again.
    void manageAgain() {
        ASSERT_TRUE(driver().back());
        ASSERT_TRUE(driver().waitFor([&] {
            return driver().screenClass() == "GXCircleDetailsViewController";
        })) << describe();
        openManagement();
    }
    // The counts line of the circle's row in 我的圈子 ("帖子 … | 成员 N"); empty when none shows.
    QString rowInfo(const QString& circle) {
        for (pf::View* view : driver().findAll("GXCircleRootCell"))
            if (auto* row = qobject_cast<GXCircleRootCell*>(view); row && row->labName()->text() == circle)
                return row->labInfo()->text();
        return {};
    }
    // A tap of the page's post button and the message it shows.
    void postRefused(const QString& message) {
        pf::Button* post = circlePage()->viewDetails()->btnPost();
        ASSERT_TRUE(driver().waitFor([&] { return driver().isVisible(post); })) << describe();
        driver().tap(post);
        EXPECT_TRUE(driver().waitFor([&] { return driver().toasts().contains(message); }))
            << driver().toasts().join(' ').toStdString();
        EXPECT_EQ(driver().screenClass(), "GXCircleDetailsViewController");
    }
    // The floating join button, shown, tapped.
    void tapJoin() {
        CircleJoinView* join = circlePage()->joinView();
        ASSERT_TRUE(join);
        ASSERT_TRUE(driver().waitFor([&] { return driver().isVisible(join->button()); })) << describe();
        driver().tap(join->button());
    }
};

// The owner mutes a member from the members' tab; back on the circle's page and in the management
// again, the member is in 禁言名单.
TEST_F(ModerationTour, AMutedMemberIsInTheMutedList) {
    openMyCircle(QStringLiteral("棋艺社"));
    if (HasFatalFailure()) return;
    openManagement();
    if (HasFatalFailure()) return;
    const QString member = peers::circleMemberName(1);
    ASSERT_TRUE(driver().waitForText(member)) << describe();
    act(member, QStringLiteral("禁言"), QStringLiteral("禁言成功"));
    if (HasFatalFailure()) return;

    manageAgain();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver().tap(QStringLiteral("禁言名单"))) << describe();
    EXPECT_TRUE(driver().waitForText(member)) << describe();
    // The demo's member muted before stays there too.
    EXPECT_TRUE(driver().scrollTo(peers::circleMemberName(5))) << describe();
}

// The owner mutes the second student from the members' tab, then holds her head in 棋艺社's room:
// the room's menu offers to let her speak ("取消禁言"), not to mute her again. Failed before: the
// room knew only the mutes made from its own menu, offered "禁言" and said "禁言成功" a second time.
TEST_F(ModerationTour, TheRoomsMenuKnowsAMuteMadeInTheManagement) {
    openMyCircle(QStringLiteral("棋艺社"));
    if (HasFatalFailure()) return;
    openManagement();
    if (HasFatalFailure()) return;
    act(kMember, QStringLiteral("禁言"), QStringLiteral("禁言成功"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleDetailsViewController"; }))
        << describe();
    pf::Button* room = circlePage()->viewDetails()->btnChatRoom();
    ASSERT_TRUE(driver().waitFor([&] { return driver().isVisible(room); })) << describe();
    driver().tap(room);
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleChatroomController"; }))
        << describe();
    // A line of hers in the room's history.
    GXChatCell* line = nullptr;
    ASSERT_TRUE(driver().waitFor([&] {
        for (pf::View* view : driver().findAll("GXChatCell"))
            if (auto* cell = qobject_cast<GXChatCell*>(view);
                cell && cell->msg().m_senderId == QLatin1String("10002") &&
                driver().isVisible(cell->ivHead()))
                line = cell;
        return line != nullptr;
    })) << describe();
    driver().longPress(line->ivHead());
    auto* menu = driver().find<GXChatRoomModerationMenu>();
    ASSERT_TRUE(menu) << "no moderation menu: " << describe();
    EXPECT_TRUE(driver().waitFor([&] { return menu->shutupButton()->title() == QStringLiteral("取消禁言"); }))
        << "the menu offers " << menu->shutupButton()->title().toStdString();
    driver().tap(menu->cancelButton());
}

// The owner blacklists the second student: she is in 黑名单 and no longer among the members; on her
// phone 棋艺社 lets her neither post nor join again.
TEST_F(ModerationTour, ABlacklistedMemberIsInTheBlacklistAndMayNeitherPostNorJoin) {
    openMyCircle(QStringLiteral("棋艺社"));
    if (HasFatalFailure()) return;
    const auto shownMembers = [&] {
        return circlePage() ? circlePage()->viewDetails()->labMember()->text() : QString();
    };
    const int membersBefore = shownMembers().chopped(1).toInt();
    ASSERT_GT(membersBefore, 1) << describe();
    openManagement();
    if (HasFatalFailure()) return;
    act(kMember, QStringLiteral("拉黑"), QStringLiteral("拉黑成功"));
    if (HasFatalFailure()) return;

    // The page the owner comes back to counts her out at once.
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleDetailsViewController"; }))
        << describe();
    const QString members = QStringLiteral("%1人").arg(membersBefore - 1);
    driver().waitFor([&] { return shownMembers() == members; });
    EXPECT_EQ(shownMembers(), members) << describe();
    openManagement();
    if (HasFatalFailure()) return;
    EXPECT_FALSE(search(kMember)) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("黑名单"))) << describe();
    EXPECT_TRUE(driver().waitForText(kMember)) << describe();

    // Her 我的圈子 no longer lists the circle: she finds it by the circle search.
    relaunchAs(QStringLiteral("student2"));
    ASSERT_TRUE(driver().tap(QStringLiteral("身边事"))) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("我的圈子"))) << describe();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("发现更多圈子"))) << describe();
    driver().settle(1500);
    EXPECT_FALSE(driver().scrollTo(QStringLiteral("棋艺社"), true)) << describe();
    driver().back();
    findCircle(QStringLiteral("棋艺社"), QStringLiteral("棋艺"));
    if (HasFatalFailure()) return;
    postRefused(QStringLiteral("只有圈子成员才能发帖，请先加入圈子哦"));
    tapJoin();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(driver().waitFor([&] {
        return driver().toasts().contains(QStringLiteral("您已经被圈主拉黑, 不能加入圈子"));
    })) << driver().toasts().join(' ').toStdString();
}

// The owner blacklists a member of 棋艺社 and then takes him off the blacklist in the management's
// 黑名单: the peers count him among the members again, and so do the page and the circle's row of
// 我的圈子 the owner goes back to, without either being read again.
TEST_F(ModerationTour, AMemberTakenOffTheBlacklistIsCountedAsThePeersCountHim) {
    const QString circle = QStringLiteral("棋艺社");
    openMyCircle(circle);
    if (HasFatalFailure()) return;
    const auto shownMembers = [&] {
        return circlePage() ? circlePage()->viewDetails()->labMember()->text() : QString();
    };
    const int membersBefore = shownMembers().chopped(1).toInt();
    ASSERT_GT(membersBefore, 1) << describe();
    openManagement();
    if (HasFatalFailure()) return;
    // One of the demo's own member rows: off the blacklist, the peers list him again.
    const QString member = peers::circleMemberName(1);
    act(member, QStringLiteral("拉黑"), QStringLiteral("拉黑成功"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver().tap(QStringLiteral("黑名单"))) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return listed(member); })) << describe();
    act(member, QStringLiteral("取消拉黑"), QStringLiteral("取消成功"));
    if (HasFatalFailure()) return;

    const QString members = QStringLiteral("%1人").arg(membersBefore);
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleDetailsViewController"; }))
        << describe();
    driver().waitFor([&] { return shownMembers() == members; });
    EXPECT_EQ(shownMembers(), members) << describe();
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(driver().waitFor([&] { return !rowInfo(circle).isEmpty(); })) << describe();
    EXPECT_TRUE(rowInfo(circle).endsWith(QStringLiteral("成员 %1").arg(membersBefore)))
        << rowInfo(circle).toStdString() << "\n"
        << describe();
    // What the peers say: the page read again counts the same.
    ASSERT_TRUE(driver().tap(circle, true)) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return circlePage() && circlePage()->detailLoaded(); })) << describe();
    driver().waitFor([&] { return shownMembers() == members; });
    EXPECT_EQ(shownMembers(), members) << describe();
}

// The owner renames 棋艺社 and gives it a new introduction in 资料编辑 of its page, opened from a
// list of circles; the row he goes back to shows the new name (and the introduction where the row
// shows one) without the list being read again.
struct EditRoad {
    const char* name;
    bool fromSearch;  // the circle search's results; else 我的圈子
};

void PrintTo(const EditRoad& road, std::ostream* out) { *out << road.name; }

class CircleEditTour : public ModerationTour, public ::testing::WithParamInterface<EditRoad> {
protected:
    // The shown row of the circle named so: its name and, for a search row, its introduction.
    struct Row {
        bool shown = false;
        QString description;
    };
    Row rowNamed(const QString& name) {
        for (pf::View* view : driver().findAll("GXCircleRootCell"))
            if (auto* row = qobject_cast<GXCircleRootCell*>(view); row && row->labName()->text() == name)
                return {true, {}};
        for (pf::View* view : driver().findAll("CellCircleSearch"))
            if (auto* row = qobject_cast<CellCircleSearch*>(view); row && row->labName()->text() == name)
                return {true, row->labDesc()->text()};
        return {};
    }
};

TEST_P(CircleEditTour, TheRowHeGoesBackToShowsTheNewName) {
    const EditRoad& road = GetParam();
    const QString before = QStringLiteral("棋艺社");
    const QString name = QStringLiteral("棋艺研究社");
    const QString intro = QStringLiteral("每周六下午对弈");
    if (road.fromSearch)
        findCircle(before, QStringLiteral("棋艺"));
    else
        openMyCircle(before);
    if (HasFatalFailure()) return;
    const char* list = road.fromSearch ? "GXCircleFindResultController" : "GXCircleRoot2Controller";
    menu(QStringLiteral("资料编辑"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleCreateViewController"; }))
        << describe();
    ASSERT_TRUE(driver().tap(before)) << describe();
    ASSERT_TRUE(driver().type(name));
    ASSERT_TRUE(driver().tap(QStringLiteral("棋艺社的同学们在这里交流。"))) << describe();
    ASSERT_TRUE(driver().type(intro));
    auto* bar = driver().find<GXNavigationBar>();
    ASSERT_TRUE(bar && bar->righView()) << describe();
    driver().tap(bar->righView());
    ASSERT_TRUE(driver().waitFor([&] { return driver().toasts().contains(QStringLiteral("编辑圈子成功")); }))
        << driver().toasts().join(' ').toStdString();
    // The form closes itself onto the page, which shows the name.
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleDetailsViewController"; }))
        << describe();
    ASSERT_TRUE(driver().waitForText(name)) << describe();

    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == list; })) << describe();
    driver().waitFor([&] { return rowNamed(name).shown; });
    const Row row = rowNamed(name);
    EXPECT_TRUE(row.shown) << describe();
    EXPECT_FALSE(rowNamed(before).shown) << describe();
    if (road.fromSearch) {
        EXPECT_EQ(row.description, intro) << describe();
    }
}

INSTANTIATE_TEST_SUITE_P(, CircleEditTour,
                         ::testing::Values(EditRoad{"MyCircles", false}, EditRoad{"SearchResults", true}),
                         [](const ::testing::TestParamInfo<EditRoad>& info) {
                             return std::string(info.param.name);
                         });

// 棋艺社's room on the second student's phone, while its owner (on a phone of his, a chat client of
// the peers' chat server) mutes her: she is told at once, and her line reaches the others no more
// though she still reads theirs; once he lets her speak again, her next line reaches him. Failed
// before: she was never told, and her line reached him.
// The owner's side of 棋艺社's room on a phone of his: a chat client of his account, keeping the
// room's lines it hears and the relay's receipts of its own.
struct HisRoom {
    peers::ChatRelayBot bot{QStringLiteral("10001"), QString::fromLatin1(peers::demo::kStudents[0].chatKey),
                            testing_support::tourPeers()->chat.host()};
    QStringList heard;
    QSet<QString> receipts;

    bool start() {
        peers::ProsodyServer& chat = testing_support::tourPeers()->chat;
        bot.setCaCertificates({chat.caCertificatePath()});
        QObject::connect(&bot, &peers::ChatRelayBot::bodyReceived,
                         [this](const QString& from, const QVariantMap& body) {
                             if (from == QLatin1String("103")) heard << body.value("message").toString();
                         });
        QObject::connect(&bot, &peers::ChatRelayBot::receiptReceived,
                         [this](const QString& id) { receipts.insert(id); });
        bot.start(chat.clientPort());
        return testing_support::spinUntil([&] { return bot.isOnline(); }, 20000);
    }
    // A line of his in the room, once the relay took it: what it passed on to him before is his.
    bool line(const QString& words) {
        const QString id = bot.sendWithReceipt(
            "103", {{"type", "1"}, {"message", words}, {"idCircle", "31"}, {"codeProduct", "102"}});
        return testing_support::spinUntil([&] { return receipts.contains(id); }, 10000);
    }
};

class RoomMuteTour : public ModerationTour {
protected:
    QString student() const override { return QStringLiteral("student2"); }
    // 棋艺社's room, from 我的圈子.
    void openRoom() {
        ASSERT_TRUE(driver().tap(QStringLiteral("身边事"))) << describe();
        ASSERT_TRUE(driver().tap(QStringLiteral("我的圈子"))) << describe();
        ASSERT_TRUE(driver().tap(QStringLiteral("棋艺社"), true)) << describe();
        ASSERT_TRUE(driver().waitFor([&] {
            return driver().screenClass() == "GXCircleDetailsViewController";
        })) << describe();
        ASSERT_TRUE(driver().tap(QStringLiteral("聊天室"), true)) << describe();
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleChatroomController"; }))
            << describe();
    }
    // Her line typed and sent in the open room, once it ended in this state: sent (the server has
    // it), or failed (the room withheld it).
    void say(const QString& words, int state = ChatMsg::kSent) {
        auto* room = qobject_cast<GXCircleChatroomController*>(driver().screen());
        ASSERT_TRUE(room && room->inputBar()) << describe();
        // A minute after her last line: the room holds back lines in quick succession.
        clock().advance(60 * 1000);
        driver().tap(room->inputBar()->tfdInputbox());
        ASSERT_TRUE(driver().type(words));
        ASSERT_TRUE(driver().waitFor([&] { return room->inputBar()->btnSend()->isEnabled(); })) << describe();
        driver().tap(room->inputBar()->btnSend());
        ASSERT_TRUE(driver().waitFor([&] { return stateOf(words) == state; }))
            << "her line ended in state " << stateOf(words) << ", not " << state << ": " << describe();
    }
    // The state of her line in the store (-1: none).
    int stateOf(const QString& words) {
        for (const ChatMsg& msg : app()->managedObjectContext()->roomHistory(QStringLiteral("31")))
            if (msg.m_msgContent == words) return msg.m_needUpload;
        return -1;
    }
    // Her line's row on the room's screen, drawn with the failed mark that offers a resend.
    bool drawnFailed(const QString& words) {
        return driver().waitFor([&] {
            for (pf::View* view : driver().findAll("GXChatCell"))
                if (auto* cell = qobject_cast<GXChatCell*>(view);
                    cell && cell->msg().m_msgContent == words && driver().isVisible(cell))
                    return cell->cellStatus() == GXChatCell::Failed;
            return false;
        });
    }
};

TEST_F(RoomMuteTour, AMutedMemberIsToldAndHerLineReachesNoOne) {
    HisRoom his;
    ASSERT_TRUE(his.start());
    // A line of his in the room, once the relay took it: what it passed on to him before is his.
    const auto hisLine = [&](const QString& words) { return his.line(words); };
    QNetworkAccessManager manager;
    const auto mute = [&](const char* on) {
        return QJsonDocument::fromJson(testing_support::askTourPeers(
                                           manager, "POST", "/sid/circleService/vid/postCircleMemShutup",
                                           "10001",
                                           {{"codeUser", "10002"}, {"idCircle", "31"}, {"flagShutup", on}}))
            .object()
            .value("json")
            .toObject()
            .value("state")
            .toInt();
    };

    openRoom();
    if (HasFatalFailure()) return;

    ASSERT_EQ(mute("1"), 1);
    EXPECT_TRUE(driver().waitFor([&] {
        return driver().toasts().contains(QStringLiteral("您已被禁言，别人将看不见你的发言！"));
    })) << driver().toasts().join(' ').toStdString();
    const QString muted = QStringLiteral("禁言了还能说话吗");
    say(muted, ChatMsg::kSendFailed);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(drawnFailed(muted)) << describe();
    ASSERT_TRUE(hisLine(QStringLiteral("先安静一会儿")));
    EXPECT_FALSE(his.heard.contains(muted)) << "he saw her line while she was muted";
    // She still reads the room.
    EXPECT_TRUE(driver().waitForText(QStringLiteral("先安静一会儿"), true)) << describe();

    ASSERT_EQ(mute("0"), 1);
    const QString again = QStringLiteral("我又能说话了");
    say(again);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(testing_support::spinUntil([&] { return his.heard.contains(again); }, 10000))
        << "her line after the mute was taken back never reached him";
    EXPECT_FALSE(his.heard.contains(muted));
}

// 棋艺社's page opened on the second student's phone while she is a member; its owner blacklists her
// meanwhile (on a phone of his). Her tap on 成员 of the circle's introduction, which still counts
// her a member, brings the list's answer: she is told it in its words, not shown an empty list
// without a word as before.
class BlacklistedMemberTour : public ModerationTour {
protected:
    QString student() const override { return QStringLiteral("student2"); }
};

TEST_F(BlacklistedMemberTour, TheMemberListOfAPageReadBeforeTheBlacklistSaysItsAnswer) {
    const QString refusal = QStringLiteral("只有圈子成员才能查看，请先加入圈子哦");
    expectFailure(QStringLiteral("/sid/circleService/vid/hostelCircleMemberList"), refusal);
    openMyCircle(QStringLiteral("棋艺社"));
    if (HasFatalFailure()) return;
    QNetworkAccessManager manager;
    const QJsonObject answer =
        QJsonDocument::fromJson(testing_support::askTourPeers(
                                    manager, "POST", "/sid/circleService/vid/postCircleMemberState", "10001",
                                    {{"codeUser", "10002"}, {"idCircle", "31"}, {"state", "1"}}))
            .object();
    ASSERT_EQ(answer.value("json").toObject().value("state").toInt(), 1);
    ASSERT_TRUE(driver().waitForText(QStringLiteral("棋艺社的同学们在这里交流。"), true)) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("棋艺社的同学们在这里交流。"), true)) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleIntroController"; }))
        << describe();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("成员"))) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("成员"))) << describe();
    EXPECT_TRUE(driver().waitFor([&] { return driver().toasts().contains(refusal); }))
        << driver().toasts().join(' ').toStdString() << " on " << describe();
}

// The owner mutes her from 成员管理 on his phone while her room is closed; on hers she opens
// 棋艺社's room and speaks: she is told she is muted, her line shows failed (and stays so), and the
// owner never gets the line. Failed before: the room answered a muted line with nothing, so hers
// reached no one and nobody told her; then, told, her line still showed as sent.
TEST_F(RoomMuteTour, AMemberMutedWhileHerRoomIsClosedIsToldWhenSheSpeaks) {
    relaunchAs(QStringLiteral("student1"));
    openMyCircle(QStringLiteral("棋艺社"));
    if (HasFatalFailure()) return;
    openManagement();
    if (HasFatalFailure()) return;
    act(kMember, QStringLiteral("禁言"), QStringLiteral("禁言成功"));
    if (HasFatalFailure()) return;

    // His side of the room while her phone runs: a chat client of his account.
    relaunchAs(QStringLiteral("student2"));
    HisRoom his;
    ASSERT_TRUE(his.start());

    openRoom();
    if (HasFatalFailure()) return;
    driver().settle(1000);
    const QString muted = QStringLiteral("您已被禁言，别人将看不见你的发言！");
    const qsizetype toldBefore = driver().toasts().count(muted);
    const QString line = QStringLiteral("房间关着的时候被禁言了吗");
    say(line, ChatMsg::kSendFailed);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(driver().waitFor([&] { return driver().toasts().count(muted) > toldBefore; }))
        << "she was not told: " << driver().toasts().join(' ').toStdString();
    EXPECT_TRUE(drawnFailed(line)) << describe();
    // It stays failed: nothing that comes later counts it sent.
    driver().settle(1500);
    EXPECT_EQ(stateOf(line), ChatMsg::kSendFailed);
    // A line of his after hers, once the relay took it: hers would have reached him by then.
    ASSERT_TRUE(his.line(QStringLiteral("有人吗")));
    EXPECT_FALSE(his.heard.contains(line)) << "he got her line while she was muted";
}

// The owner makes the second student a vice-owner: her row in the management says so; on her
// phone 棋艺社's menu opens the member management, where an ordinary member's row has its actions.
TEST_F(ModerationTour, AViceOwnerManagesTheMembersToo) {
    openMyCircle(QStringLiteral("棋艺社"));
    if (HasFatalFailure()) return;
    openManagement();
    if (HasFatalFailure()) return;
    act(kMember, QStringLiteral("设为副圈主"), QStringLiteral("设置副圈主成功"));
    if (HasFatalFailure()) return;

    manageAgain();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(search(kMember)) << describe();
    driver().tap(rowOf(kMember));
    EXPECT_TRUE(driver().waitForText(QStringLiteral("取消副圈主"))) << describe();

    relaunchAs(QStringLiteral("student2"));
    openMyCircle(QStringLiteral("棋艺社"));
    if (HasFatalFailure()) return;
    openManagement();
    if (HasFatalFailure()) return;
    const QString member = peers::circleMemberName(2);
    ASSERT_TRUE(driver().waitFor([&] { return listed(member); })) << describe();
    driver().tap(rowOf(member));
    EXPECT_TRUE(driver().waitForText(QStringLiteral("拉黑"))) << describe();
}

// The owner makes the second student a vice-owner: on her phone a post of 棋艺社, listed before she
// was one, offers her its pinning and she pins it; once the owner takes it back, the same post's
// menu offers her none of it.
TEST_F(ModerationTour, APostsMenuFollowsTheViceOwnersAppointment) {
    const QString post = QStringLiteral("棋艺社的第 3 篇帖子");
    // The post's page from its row on the circle's page, and its menu.
    const auto openPostMenu = [&] {
        ASSERT_TRUE(driver().scrollTo(post, true)) << describe();
        ASSERT_TRUE(driver().tap(post, true)) << describe();
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "DynamicDetailController"; }))
            << describe();
        ASSERT_TRUE(driver().waitForText(post, true)) << describe();
        driver().settle(1000);
        pf::View* more = nullptr;
        for (pf::View* view : driver().findAll("pf::Button"))
            if (testing_support::TourDriver::textOf(view) == QStringLiteral("更多")) more = view;
        ASSERT_TRUE(more) << describe();
        driver().tap(more);
        ASSERT_TRUE(driver().waitForText(QStringLiteral("分享"))) << describe();
    };
    const auto setVice = [&](const QString& action, const QString& done) {
        relaunchAs(QStringLiteral("student1"));
        openMyCircle(QStringLiteral("棋艺社"));
        if (HasFatalFailure()) return;
        openManagement();
        if (HasFatalFailure()) return;
        act(kMember, action, done);
    };

    setVice(QStringLiteral("设为副圈主"), QStringLiteral("设置副圈主成功"));
    if (HasFatalFailure()) return;
    relaunchAs(QStringLiteral("student2"));
    openMyCircle(QStringLiteral("棋艺社"));
    if (HasFatalFailure()) return;
    openPostMenu();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver().tap(QStringLiteral("置顶"))) << describe();
    EXPECT_TRUE(driver().waitFor([&] { return driver().toasts().contains(QStringLiteral("已置顶")); }))
        << driver().toasts().join(' ').toStdString();

    setVice(QStringLiteral("取消副圈主"), QStringLiteral("取消副圈主成功"));
    if (HasFatalFailure()) return;
    relaunchAs(QStringLiteral("student2"));
    openMyCircle(QStringLiteral("棋艺社"));
    if (HasFatalFailure()) return;
    openPostMenu();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(driver().find(QStringLiteral("举报"))) << describe();
    EXPECT_FALSE(driver().find(QStringLiteral("取消置顶"))) << describe();
    EXPECT_FALSE(driver().find(QStringLiteral("设置精华"))) << describe();
    EXPECT_TRUE(driver().tap(QStringLiteral("取消"))) << describe();
}

// An application to 摄影协会 from the second student's phone, answered by the first student (its
// vice-owner) in 申请处理: agreed, she is among the members and posts there; ignored, she is not
// and may apply again.
struct Answer {
    const char* button;  // of her application's row
    const char* done;    // the toast
    bool member;
};

void PrintTo(const Answer& answer, std::ostream* out) { *out << (answer.member ? "agreed" : "ignored"); }

class ApplicationTour : public ModerationTour, public ::testing::WithParamInterface<Answer> {
protected:
    QString student() const override { return QStringLiteral("student2"); }
};

TEST_P(ApplicationTour, TheAnswerShowsInTheMembersAndOnTheApplicantsPage) {
    const Answer& answer = GetParam();
    const QString circle = QStringLiteral("摄影协会");
    const QString message = QStringLiteral("我也喜欢拍照");
    // A visitor: the circle is none of hers, so she finds it.
    findCircle(circle, QStringLiteral("摄影"));
    if (HasFatalFailure()) return;
    tapJoin();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver().tap(QStringLiteral("是"))) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleApplyJoinViewController"; }))
        << describe();
    ASSERT_TRUE(driver().type(message));
    auto* bar = driver().find<GXNavigationBar>();
    ASSERT_TRUE(bar && bar->righView());
    driver().tap(bar->righView());
    ASSERT_TRUE(driver().waitFor([&] { return driver().toasts().contains(QStringLiteral("申请成功")); }))
        << driver().toasts().join(' ').toStdString();

    relaunchAs(QStringLiteral("student1"));
    openMyCircle(circle);
    if (HasFatalFailure()) return;
    // The page's member count ("N人") as it was before the answer.
    const auto shownMembers = [&] {
        return circlePage() ? circlePage()->viewDetails()->labMember()->text() : QString();
    };
    const int membersBefore = shownMembers().chopped(1).toInt();
    ASSERT_GT(membersBefore, 0) << describe();
    menu(QStringLiteral("申请处理"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleApplyListViewController"; }))
        << describe();
    ASSERT_TRUE(driver().scrollTo(message)) << describe();
    CellForCircleMemberApplyList* row = nullptr;
    for (pf::View* view : driver().findAll("CellForCircleMemberApplyList")) {
        auto* cell = qobject_cast<CellForCircleMemberApplyList*>(view);
        if (cell && cell->lblName()->text() == kMember) row = cell;
    }
    ASSERT_TRUE(row) << describe();
    EXPECT_EQ(row->lblMessage()->text(), message);
    driver().tap(QString::fromUtf8(answer.button) == QStringLiteral("同意") ? row->btnAgree()
                                                                            : row->btnIgnore());
    ASSERT_TRUE(driver().waitFor([&] { return driver().toasts().contains(QString::fromUtf8(answer.done)); }))
        << driver().toasts().join(' ').toStdString();
    EXPECT_FALSE(driver().find(message)) << describe();
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleDetailsViewController"; }))
        << describe();
    // The page the owner comes back to counts an agreed applicant at once, and so does the
    // circle's row of 我的圈子 under it.
    const int membersAfter = membersBefore + (answer.member ? 1 : 0);
    const QString members = QStringLiteral("%1人").arg(membersAfter);
    driver().waitFor([&] { return shownMembers() == members; });
    EXPECT_EQ(shownMembers(), members) << describe();
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(driver().waitFor([&] { return rowInfo(circle).isEmpty() == false; })) << describe();
    EXPECT_TRUE(rowInfo(circle).endsWith(QStringLiteral("成员 %1").arg(membersAfter)))
        << rowInfo(circle).toStdString() << "\n"
        << describe();
    ASSERT_TRUE(driver().tap(circle, true)) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return circlePage() && circlePage()->detailLoaded(); })) << describe();
    driver().settle(1000);
    openManagement();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver().waitForText(peers::circleMemberName(0))) << describe();
    EXPECT_EQ(search(kMember), answer.member) << describe();

    relaunchAs(QStringLiteral("student2"));
    // A member now is listed in her 我的圈子; an ignored applicant finds the circle again.
    if (answer.member)
        openMyCircle(circle);
    else
        findCircle(circle, QStringLiteral("摄影"));
    if (HasFatalFailure()) return;
    if (answer.member) {
        pf::Button* post = circlePage()->viewDetails()->btnPost();
        ASSERT_TRUE(driver().waitFor([&] { return driver().isVisible(post); })) << describe();
        driver().tap(post);
        EXPECT_TRUE(driver().waitFor([&] { return driver().screenClass() == "PostController"; }))
            << describe();
        return;
    }
    postRefused(QStringLiteral("只有圈子成员才能发帖，请先加入圈子哦"));
    tapJoin();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver().tap(QStringLiteral("是"))) << describe();
    EXPECT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleApplyJoinViewController"; }))
        << describe();
}

INSTANTIATE_TEST_SUITE_P(, ApplicationTour,
                         ::testing::Values(Answer{"同意", "同意成功", true},
                                           Answer{"忽略", "忽略成功", false}),
                         [](const ::testing::TestParamInfo<Answer>& info) {
                             return std::string(info.param.member ? "Agreed" : "Ignored");
                         });

}  // namespace CAMPUS_TEST_FILE
}  // namespace
