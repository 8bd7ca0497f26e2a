// The actions on another user against the local peers: follow with the recommendation switch and
// its question, unfollow and the own follow count, blacklist and report through the menu, the
// greeting and its notice, the chat gate and the one conversation partner, and remark notices.
#include "PeopleDetailTestFixture.h"

#include "kit/GXAlertView.h"
#include "kit/GXPullRefreshTableView.h"
#include "people/GXPeopleChat.h"
#include "people/GXUserDetailsViewController.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "userrows/CellUserHome.h"
#include "userrows/SocialInfoButton.h"

#include <QJsonArray>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace people_testing;
using peers::PeopleDetailPeer;
using peers::UserCenterPeer;
using Reply = peers::HttpTestServer::Reply;

namespace {

// The report tests set their own reply for this path on the server and count its requests by the
// same path.
constexpr char kAccusePath[] = "/sid/accuseService/vid/postAccuse";

// Opens another user's page, triggers its actions through the same calls the header cell, alerts
// and sheets make, and then compares three places: the peer's relations, the page's userDetails
// and the texts of a header row asked for again. The student's own follow count in me is checked
// beside them, since it must move together with the follow.
class GXUserDetailsActionsTest : public PeopleDetailTest {
protected:
    // The toasts are read once after the push to empty them, so a test sees only the messages of
    // its own action.
    GXUserDetailsViewController* open(const QString& code = QString::fromLatin1(kOther)) {
        auto* page = new GXUserDetailsViewController();
        page->setUserCode(code);
        push(page);
        toasts();
        return page;
    }
    // Asks the page for its first row at each call, so the titles and counts checked after an
    // action come from the page's present state. The cast gives null for another cell type, and
    // the callers do not check it.
    CellUserHome* header(GXUserDetailsViewController* page) {
        return qobject_cast<CellUserHome*>(
            page->cellForRow(page->table()->table(), pf::IndexPath::forRow(0, 0)));
    }
};

// Without the switch the follow goes out at once with isRecommend 1. With it on, the page asks
// first, and the answer decides only isRecommend: a no sends 0 but still follows.
TEST_F(GXUserDetailsActionsTest, FollowAsksForARecommendationOnlyWhenTheSwitchIsOn) {
    struct Case {
        const char* name;
        std::optional<bool> recommendSwitch;  // nullopt: never written
        std::optional<bool> answer;           // the question's answer: true 是, false 否
        const char* isRecommend;
    };
    const Case cases[] = {
        {"never written", std::nullopt, std::nullopt, "1"},
        {"off", false, std::nullopt, "1"},
        {"on, yes", true, true, "1"},
        {"on, no", true, false, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a person not yet followed and a request count starting at zero, so the
        // follow of the case before must not remain.
        resetPeers();
        auto& defaults = pf::UserDefaults::standardUserDefaults();
        // This tests whether the optional holds a value, not the value itself: the case "off"
        // writes false, while "never written" removes the key. The two must behave alike.
        if (c.recommendSwitch)
            defaults.setBool(*c.recommendSwitch, QStringLiteral("recommendafterfollow"));
        else
            defaults.removeObjectForKey(QStringLiteral("recommendafterfollow"));
        me.numberAttentions = 5;
        auto* page = open();
        // Read before the follow, because the page's own number changes with it.
        const quint32 fans = page->userDetails()->numOfFans;
        page->userHomeCellDidFollowingButtonClicked(header(page));
        if (c.answer) {
            GXAlertView* question = page->openRecommendAlert();
            ASSERT_TRUE(question);
            // While the question is open nothing has been sent.
            EXPECT_EQ(server.requestCount(UserCenterPeer::kAddAttention), 0);
            if (*c.answer)
                question->delegate()->didClickDoneButton(question);
            else
                question->delegate()->didClickCancelButton(question);
        } else {
            EXPECT_FALSE(page->openRecommendAlert());
        }
        settle();
        ASSERT_EQ(server.requestCount(UserCenterPeer::kAddAttention), 1);
        EXPECT_EQ(server.requests(UserCenterPeer::kAddAttention).last().formField("isRecommend"),
                  c.isRecommend);
        EXPECT_TRUE(relations->follows(kMe, kOther));
        EXPECT_TRUE(page->userDetails()->isAttention);
        EXPECT_EQ(me.numberAttentions, 6);
        EXPECT_EQ(header(page)->btnFollowing()->title(), "取消关注");
        // The person has one fan more: the student.
        EXPECT_EQ(header(page)->btnFan()->labNumber()->text(), QString::number(fans + 1));
        EXPECT_EQ(toasts(), QStringList{"关注成功"});
    }
}

// The follow exists on the peer before the page opens, so the page loads as followed and its
// button leads to a confirmation. Only the confirming button, index 0, sends the request.
TEST_F(GXUserDetailsActionsTest, UnfollowAfterConfirmationLowersTheOwnFollowCount) {
    relations->follow(kMe, kOther);
    me.numberAttentions = 5;
    auto* page = open();
    ASSERT_TRUE(page->userDetails()->isAttention);
    const quint32 fans = page->userDetails()->numOfFans;
    // The count is unsigned, so fans - 1 would wrap to a huge number if the person had no fans.
    ASSERT_GE(fans, 1u);
    page->userHomeCellDidFollowingButtonClicked(header(page));
    pf::AlertView* confirm = page->openAlert();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->tag(), GXUserDetailsViewController::kUnfollowAlertTag);
    EXPECT_EQ(confirm->buttonTitleAtIndex(0), "确认");
    page->clickedButtonAtIndex(confirm, 0);
    settle();
    EXPECT_FALSE(relations->follows(kMe, kOther));
    EXPECT_FALSE(page->userDetails()->isAttention);
    EXPECT_EQ(me.numberAttentions, 4);
    EXPECT_EQ(header(page)->btnFollowing()->title(), "关注");
    EXPECT_EQ(header(page)->btnFan()->labNumber()->text(), QString::number(fans - 1));
    EXPECT_EQ(header(page)->btnFollowing()->title(), "关注");
    // A refused unfollow changes nothing and shows the refusal.
    relations->follow(kMe, kOther);
    auto* again = open();
    // The path now answers with a refusal in place of the peer, so the follow made above must
    // survive on the page.
    server.reply("POST", UserCenterPeer::kRemoveAttention, Reply::envelope(0, 1, "操作太频繁"));
    // Called directly, past the confirmation, as only the reply matters here. The own count stays
    // at 4 from the first half.
    again->unfollow();
    settle();
    EXPECT_TRUE(again->userDetails()->isAttention);
    EXPECT_EQ(me.numberAttentions, 4);
    EXPECT_EQ(toasts(), QStringList{"操作太频繁"});
}

// Menu entry 0 reports and entry 1 blacklists. Both go through clickedButtonAtIndex, where the
// page has to tell its menu from the sheet of reasons; flag() shows which one is current.
TEST_F(GXUserDetailsActionsTest, MenuBlacklistsAndReports) {
    relations->follow(kMe, kOther);
    server.reply("POST", kAccusePath, Reply::ok("1"));
    me.numberAttentions = 5;
    auto* page = open();
    const quint32 fans = page->userDetails()->numOfFans;
    ASSERT_GE(fans, 1u);
    // Blacklist: menu, confirmation, request; it ends the student's follow of the person, so the
    // page offers 关注 and counts one fan less, and the own follow count goes down.
    page->didMoreButtonClicked();
    ASSERT_TRUE(page->openSheet());
    EXPECT_EQ(page->openSheet()->buttonTitleAtIndex(1), "拉入黑名单");
    page->clickedButtonAtIndex(page->openSheet(), 1);
    ASSERT_TRUE(page->openAlert());
    EXPECT_EQ(page->openAlert()->tag(), GXUserDetailsViewController::kBlacklistAlertTag);
    page->clickedButtonAtIndex(page->openAlert(), 0);
    settle();
    EXPECT_EQ(server.requests(UserCenterPeer::kPullBlack).last().formField("state"), "1");
    EXPECT_TRUE(page->userDetails()->defriended);
    EXPECT_FALSE(relations->follows(kMe, kOther));
    EXPECT_FALSE(page->userDetails()->isAttention);
    EXPECT_EQ(header(page)->btnFollowing()->title(), "关注");
    EXPECT_EQ(header(page)->btnFan()->labNumber()->text(), QString::number(fans - 1));
    EXPECT_EQ(me.numberAttentions, 4);
    EXPECT_EQ(toasts(), QStringList{"已拉入黑名单"});
    // The menu is opened anew, and its second entry now offers the way back because the person is
    // blacklisted.
    page->didMoreButtonClicked();
    EXPECT_EQ(page->openSheet()->buttonTitleAtIndex(1), "解除黑名单");

    // Report: the reasons open 0.5 s after the menu; their order is the report type.
    const char* reasons[] = {"骚扰信息", "资料不当", "广告垃圾信息"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(reasons[i]);
        page->didMoreButtonClicked();
        pf::ActionSheet* menu = page->openSheet();
        page->clickedButtonAtIndex(menu, 0);
        EXPECT_EQ(page->flag(), GXUserDetailsViewController::kMenuSheet);
        // The test clock is moved by the exact delay, so no real time is waited. Until then the
        // flag still names the menu.
        clock.advance(GXUserDetailsViewController::kReportDelayMs);
        ASSERT_EQ(page->flag(), GXUserDetailsViewController::kReportSheet);
        ASSERT_NE(page->openSheet(), menu);
        EXPECT_EQ(page->openSheet()->buttonTitleAtIndex(i), reasons[i]);
        page->clickedButtonAtIndex(page->openSheet(), i);
        // The record is not cleared between rounds, so round i waits for i + 1 requests in total.
        EXPECT_TRUE(testing_support::spinUntil([&] { return server.requestCount(kAccusePath) == i + 1; }));
        const auto accuse = server.requests(kAccusePath).last();
        // Types count from 1 while buttons count from 0: the third reason, index 2, is sent as 3.
        EXPECT_EQ(accuse.formField("type"), QString::number(i + 1));
        EXPECT_EQ(accuse.formField("item"), "6");
        EXPECT_EQ(accuse.formField("id"), kOther);
        // Lets the reply be handled before the next round opens the menu again.
        settle();
    }
}

// Whatever form the reply's data takes, a greeting that succeeds hides the button and posts
// exactly one notice with the user's code. A dictionary also passes its greetContent on.
TEST_F(GXUserDetailsActionsTest, GreetingHidesTheButtonAndTellsTheMessagesList) {
    struct Case {
        const char* name;
        QJsonValue data;
        QVariantMap notice;
    };
    const Case cases[] = {
        {"dictionary",
         QJsonObject{{"greetContent", "你好"}},
         {{"greetContent", "你好"}, {"codeUser", kOther}, {"code", kOther}}},
        // Data that is no dictionary: the notice still names the user.
        {"text", QJsonValue("ok"), {{"code", kOther}}},
        {"null", QJsonValue(), {{"code", kOther}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset brings back a person who can still be greeted; the button would otherwise stay
        // hidden after the first case.
        resetPeers();
        details->setGreetingData(c.data);
        QList<QVariantMap> notices;
        const auto token = pf::NotificationCenter::defaultCenter().addObserver(
            this, QStringLiteral("hellosent"),
            [&notices](const pf::Notification& n) { notices.append(n.userInfo); });
        auto* page = open();
        ASSERT_FALSE(page->btnHello()->isHidden());
        page->btnHello()->sendActions(pf::Control::TouchUpInside);
        settle();
        // The observer writes into this round's list, so it must be gone before that list is
        // destroyed and the next round adds its own.
        pf::NotificationCenter::defaultCenter().removeObserverToken(token);
        EXPECT_TRUE(page->btnHello()->isHidden());
        EXPECT_FALSE(page->userDetails()->canSayHello);
        EXPECT_EQ(toasts(), QStringList{"打招呼成功"});
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices.first(), c.notice);
        EXPECT_EQ(details->greetings(), QStringList{QString("%1>%2").arg(kMe, kOther)});
    }
    // A refused greeting keeps the button.
    resetPeers();
    auto* page = open();
    // Set after the page has opened, so only the greeting is refused. The button and canSayHello
    // must both stay as they were.
    details->setFault(PeopleDetailPeer::kSayHello, Reply::envelope(0, 1, "对方不在线"));
    page->helloButtonClicked();
    settle();
    EXPECT_FALSE(page->btnHello()->isHidden());
    EXPECT_TRUE(page->userDetails()->canSayHello);
    EXPECT_EQ(toasts(), QStringList{"对方不在线"});
}

TEST_F(GXUserDetailsActionsTest, ChatNeedsMessagesOrAFollowAndKeepsOnePartner) {
    // kOther takes no messages from strangers.
    auto* page = open();
    page->userHomeCellDidChatButtonClicked(header(page));
    EXPECT_EQ(toasts(), QStringList{"您不是Ta的粉丝，不能给ta发私信哦。"});
    EXPECT_TRUE(chatOpenings.isEmpty());
    // Followed: the chat opens, with one new partner stored.
    relations->follow(kMe, kOther);
    // The follow was made on the peer, so a new page is opened to load it; the first one still
    // holds the state that refused the chat.
    page = open();
    page->startChat();
    ASSERT_EQ(chatOpenings.size(), 1);
    EXPECT_EQ(chatOpenings.last().value("userCode").toString(), kOther);
    EXPECT_TRUE(chatOpenings.last().value("newPartner").toBool());
    EXPECT_EQ(chatStore.inserts, 1);
    EXPECT_EQ(chatStore.saves, 1);
    // The cast is unchecked and holds only because the partners in this store are MemoryPartner
    // objects.
    auto partner = std::static_pointer_cast<MemoryPartner>(chatStore.partners.first());
    EXPECT_EQ(partner->id, kOther);
    EXPECT_EQ(partner->receiver, kMe);
    EXPECT_EQ(partner->nameText, "小红");
    EXPECT_EQ(partner->sex, "2");
    EXPECT_EQ(nav->viewControllers().last()->objectName(), "ChatingViewController");
    // Again from a page above that chat: the same partner, and the stack becomes the root and the chat.
    auto* above = new GXUserDetailsViewController();
    above->setUserCode(kOther);
    nav->pushViewController(above, false);
    // This page is pushed by hand, so asking for its view makes it load, and settle() waits for
    // the details before the chat starts.
    above->view();
    settle();
    above->startChat();
    EXPECT_EQ(chatOpenings.size(), 2);
    EXPECT_FALSE(chatOpenings.last().value("newPartner").toBool());
    // Still one insert after two openings: the second chat found the stored partner, which is why
    // newPartner is false.
    EXPECT_EQ(chatStore.inserts, 1);
    const auto stack = nav->viewControllers();
    ASSERT_EQ(stack.size(), 2);
    EXPECT_EQ(stack.last()->objectName(), "ChatingViewController");
    // A partner of another user on this device is not this user's conversation.
    chatStore.partners.clear();
    auto foreign = std::make_shared<MemoryPartner>();
    foreign->id = kOther;
    // The id matches but the receiver is not kMe. A lookup by id alone would take this partner for
    // the student's own.
    foreign->receiver = "10002";
    chatStore.partners.append(foreign);
    const auto made = GXPeopleChat::chatterFor(&chatStore, {kOther, "小红", {}, "2"}, kMe);
    EXPECT_FALSE(made.found);
    EXPECT_TRUE(made.stored);
    // The foreign partner stays and a new one is added beside it.
    EXPECT_EQ(chatStore.partners.size(), 2);
}

// The notices are posted by hand and the header is asked again after each. The code 20002 belongs
// to someone else and changes nothing; a remark shows in parentheses, and an empty one removes the
// parentheses too.
TEST_F(GXUserDetailsActionsTest, RemarkNoticesOfThisUserOnly) {
    auto* page = open();
    auto& center = pf::NotificationCenter::defaultCenter();
    center.postNotificationName("setremark", nullptr, {{"code", "20002"}, {"remark", "别人"}});
    EXPECT_EQ(header(page)->labRemark()->text(), "");
    center.postNotificationName("setremark", nullptr, {{"code", kOther}, {"remark", "同桌"}});
    EXPECT_EQ(header(page)->labRemark()->text(), "(同桌)");
    center.postNotificationName("setremark", nullptr, {{"code", kOther}, {"remark", ""}});
    EXPECT_EQ(header(page)->labRemark()->text(), "");
}

// The page is destroyed while its follow request is still waiting for a reply. The request must be
// cancelled, the activity indicator released, and neither the own follow count nor the toasts
// touched.
TEST_F(GXUserDetailsActionsTest, PageGoneBeforeTheReplyGetsNothing) {
    me.numberAttentions = 10;
    auto* page = open();
    // The long delay keeps the reply outstanding while the page is taken down.
    server.reply("POST", UserCenterPeer::kAddAttention, Reply::ok().delay(3000));
    server.clearRecord();
    page->follow(true);
    // Waits until the server has the request; destroying the page sooner would not show a
    // cancellation on the wire.
    ASSERT_TRUE(
        testing_support::spinUntil([&] { return server.requestCount(UserCenterPeer::kAddAttention) == 1; }));
    EXPECT_EQ(GXActivity::counter(), 1);
    // A QPointer turns null when its object is destroyed, so it can be checked where the plain
    // pointer could not.
    QPointer<GXUserDetailsViewController> watched(page);
    // Dropping the navigation stack takes the page with it.
    nav.reset();
    flush();
    EXPECT_FALSE(watched);
    EXPECT_EQ(GXActivity::counter(), 0) << "the indicator goes with the page";
    EXPECT_TRUE(testing_support::spinUntil([&] { return server.droppedRequests().size() == 1; }))
        << "cancelled on the wire";
    EXPECT_EQ(me.numberAttentions, 10);
    EXPECT_EQ(toasts(), QStringList());
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
