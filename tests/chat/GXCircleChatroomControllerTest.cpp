// The circle chat room and the notice editor headless: the member state's bar with the join and
// quit packets the relay of a real chat server receives, incoming messages and read marks, the
// text rate limit, the moderation menu with its marks, the notice banner, the editor's checks and
// save, and a rendered room.
#include "chat/GXCircleChatroomController.h"

#include "ChatScreensFixture.h"
#include "RoomChat.h"
#include "chat/ChatRoomMetrics.h"
#include "chat/ChatRoomNoticeCell.h"
#include "chat/ChatScreens.h"
#include "chat/GXChatRoomModerationMenu.h"
#include "chat/GXChatRoomNotice.h"
#include "chat/GXEditRoomNoticeController.h"
#include "circlemodels/GXCircleMemberBlacklisted.h"
#include "kit/GXChangeNotice.h"
#include "kit/GXTipView.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/NotificationCenter.h"
#include "platform/Render.h"
#include "platform/TextField.h"
#include "platform/TextView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSet>

#include <mutex>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using testing_support::spinUntil;

// Request paths as the test server sees them. Registering a reply and counting requests use the
// same constant, so the two cannot drift apart. That matters most where a test expects a count of
// 0: counting a mistyped path would pass without proving anything.
const char kShutup[] = "/sid/circleService/vid/postCircleMemShutup";
const char kBlack[] = "/sid/circleService/vid/postCircleMemberState";
const char kMutedList[] = "/sid/circleService/vid/getCircleMemShutupList";
const char kNotice[] = "/sid/circleService/vid/getCircleNotice";
const char kNoticeSave[] = "/sid/circleService/vid/modifyCircleNotice";

// Adds the room's helpers to the shared chat screen fixture. A test first stores its messages and
// sets the server's replies, then opens the room through the screen registry, acts on the
// controller directly and reads back its views, the store, the toasts and the requests. Time moves
// by the test clock alone, so delays are measured exactly, while answers from the server are
// waited for with spinUntil.
class GXCircleChatroomControllerTest : public ChatScreensFixture {
protected:
    // Registration by name has to come before the first open(), because the registry is asked for
    // the room and the editor by their names.
    void SetUp() override {
        ChatScreensFixture::SetUp();
        registerChatScreens();
    }
    // The shared services are emptied before the base goes down. The relay test points them at the
    // store, session and outbox of an object local to its body, which is gone by now; left in
    // place they would dangle for whatever reads the services next.
    void TearDown() override {
        GXChatServices::shared() = GXChatServices{};
        ChatScreensFixture::TearDown();
    }
    // Details of a circle that can be joined directly: the join test changes mdlCanJoin to 2 for a
    // refused user and mdlRange to 2 for a circle that takes applications. The result is shared
    // with the room, not copied for it, so a test that keeps its pointer sees what the room
    // changes, such as the member state going from 4 to 2 after a join.
    static std::shared_ptr<GXCircleDetailModel> model(int state, const QString& notice = {},
                                                      bool show = true) {
        auto m = std::make_shared<GXCircleDetailModel>();
        m->mdlMemberState = state;
        m->mdlCanJoin = 1;
        m->mdlRange = 1;
        m->contentNotice = notice;
        m->showNotice = show;
        return m;
    }
    // Hands the room its values in the same map a caller in the app would pass, and returns only
    // after settle(), so the history is loaded when the test looks. The cast yields null if the
    // registry gave another class. The room stays on the navigation stack until closeTop() or the
    // fixture removes it.
    GXCircleChatroomController* open(const QString& circle,
                                     const std::shared_ptr<GXCircleDetailModel>& details,
                                     bool moderates = false, bool viceOwner = false) {
        auto* screen = qobject_cast<GXCircleChatroomController*>(
            GXScreenRegistry::pushScreen(nav, "GXCircleChatroomController",
                                         {{"circleId", circle},
                                          {"circleName", "棋艺社"},
                                          {"isManager", viceOwner},
                                          {"modelDetails", QVariant::fromValue(details)},
                                          {"enableHeaderLongPress", moderates}}));
        settle();
        return screen;
    }
    // Puts a message straight into the store, past session and inbox, so no notification is posted
    // and an open room does not hear of it; a test that wants that posts the notification itself.
    // The read flag keeps its default, which the store counts as unread: three calls give an
    // unread count of 3.
    ChatMsg stored(const QString& circle, const QString& sender, const QString& text, int role = 0) {
        ChatMsg m;
        m.m_circleId = circle;
        m.m_senderId = sender;
        m.m_msgType = "1";
        m.m_msgContent = text;
        m.m_isManager = role;
        m.m_msgTime = m.m_recvTime = kNow;
        EXPECT_TRUE(store->insertMessage(m));
        return m;
    }
    // The push's animation ends on the test clock; the room loads its history once it is shown.
    void settle() {
        // The first flush runs what is already queued, so the animation has started before the
        // clock moves; the second delivers what its end has queued in turn. The call moves the
        // test clock by a full second, so a delay under test has to be measured from after it.
        flush();
        clock.advance(1000);
        flush();
    }
    // Toasts are subviews of the window, and the one latest in their order wins; with none the
    // result is an empty string. A toast still on the window answers too, so waiting for a text
    // proves something new only if another text was shown in between.
    QString lastToast() const {
        QString title;
        for (pf::View* view : window->subviews())
            if (auto* tip = qobject_cast<GXTipView*>(view)) title = tip->title();
        return title;
    }
    // Taking the top screen off the stack does not say who destroys it. The QPointer turns null if
    // the pop already did, and deleting null does nothing; otherwise the delete here ends it. The
    // destruction matters to the relay test, where a discarded room sends its quit packet.
    void closeTop() {
        QPointer<pf::ViewController> top = nav->topViewController();
        nav->popViewController(false);
        delete top.data();
        flush();
    }
};

TEST_F(GXCircleChatroomControllerTest, MemberStateSetsTheBarAndWatchersJoinAndQuitTheRelay) {
    ROOMCHAT_REQUIRE_SERVER();
    // The whole test configuration: the chat domain of the chat server too.
    context.reset();
    context.emplace(testing_support::ScopedApplicationContext::testConfiguration(server.baseUrl() + "/"));
    GXAppContext::setShared(&shell);
    // SetUp registered the screens under the context just replaced. They are registered again so
    // that open() finds the room under the new configuration.
    registerChatScreens();
    auto relay = roomchat::startRelay();
    const QString me = roomchat::newAccount("roomw");
    roomchat::App app(me, dir.path() + "/me.sqlite");
    // Both ends have to be online before the first room opens. Otherwise a join packet that does
    // not arrive could mean a late connection as well as a room that sent none.
    ASSERT_TRUE(spinUntil([&] { return relay->isOnline() && app.session.isOnline(); }));
    pf::UserDefaults::standardUserDefaults().setObject(me, "username");
    // These are plain pointers into the local app object, so a room using them has to go before it
    // does. The loop closes its room in each pass, and TearDown empties the services afterwards.
    GXChatServices::shared().store = &app.store;
    GXChatServices::shared().session = &app.session;
    GXChatServices::shared().outbox = app.outbox.get();

    // One row for each member state. States 1 and 2 show the input bar and send nothing; 3 and 4
    // are watchers, who see the join button instead and send both packets; 5 has the input bar and
    // sends no join, yet still quits when its room goes.
    struct Row {
        int state;
        bool joinShown;
        const char* title;
        bool joins;  // the join packet goes when the room opens
        bool quits;  // the quit packet goes when the room is discarded
    } rows[] = {
        {1, false, "", false, false},    {2, false, "", false, false},
        {3, true, "待审核", true, true}, {4, true, "点击加入圈子和大家一起畅聊", true, true},
        {5, false, "", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        // A circle of its own for each state keeps the relay's member lists apart: the join sent
        // for s3 cannot satisfy the check for s4.
        const QString circle = QString("s%1").arg(row.state);
        // Members are known to the relay beforehand; watchers join with their packet.
        if (!row.joins) relay->setRoomMembers(circle, {me});
        auto* room = open(circle, model(row.state));
        ASSERT_TRUE(room);
        EXPECT_EQ(room->btnJoin()->isHidden(), !row.joinShown);
        if (row.joinShown) {
            EXPECT_EQ(room->btnJoin()->title(), QString::fromUtf8(row.title));
        }
        // The join button and the input bar's controls replace each other, so one flag serves both
        // checks with opposite sense. In state 4 joinShown is true: the button must not be hidden,
        // and the text field and send button must be.
        EXPECT_EQ(room->inputBar()->tfdInputbox()->isHidden(), row.joinShown);
        EXPECT_EQ(room->inputBar()->btnSend()->isHidden(), row.joinShown);
        if (row.joins) {
            // The packet travels through the chat server to the relay, so its effect is waited
            // for, not read at once.
            EXPECT_TRUE(spinUntil([&] { return relay->members(circle).contains(me); }));
        }
        closeTop();
        // The room was destroyed by closeTop() just above. For states 3, 4 and 5 that must take
        // the user off the relay's list. For 1 and 2 the user was put on the list beforehand and
        // must still be there.
        if (row.quits) {
            EXPECT_TRUE(spinUntil([&] { return !relay->members(circle).contains(me); }));
        } else {
            // A marker packet after the room went: when it arrived, a quit would have too.
            app.outbox->sendRoomPacket(GXChatBody::roomJoin("marker" + circle));
            ASSERT_TRUE(spinUntil([&] { return relay->members("marker" + circle).contains(me); }));
            EXPECT_TRUE(relay->members(circle).contains(me));
        }
    }
}

TEST_F(GXCircleChatroomControllerTest, IncomingMessagesAreReadWhenShownAndNotAppendedUnderAnotherScreen) {
    // Three unread messages with role 2. Opening the room has to show them, carry the role through
    // from the store and bring the unread count from 3 to 0.
    for (int i = 0; i < 3; ++i) stored("c1", "u1", QString("旧%1").arg(i), 2);
    ASSERT_EQ(store->countUnreadCircleMessages("c1"), 3);
    auto* room = open("c1", model(2));
    ASSERT_EQ(room->messages()->messages().size(), 3);
    EXPECT_EQ(room->messages()->messages().first().m_isManager, 2);
    EXPECT_EQ(store->countUnreadCircleMessages("c1"), 0);

    // Plays the part of the receiving side: the message is stored first and then announced under
    // "chatroomMsg" followed by the circle id. The order matters, since the room marks messages as
    // read in the store and the new row has to be there by then.
    const auto deliver = [&](const QString& text) {
        const ChatMsg m = stored("c1", "u2", text);
        pf::NotificationCenter::defaultCenter().postNotificationName("chatroomMsgc1", nullptr,
                                                                     {{"msg", QVariant::fromValue(m)}});
    };
    deliver("新消息");
    ASSERT_EQ(room->messages()->messages().size(), 4);
    EXPECT_EQ(room->messages()->messages().last().m_msgContent, "新消息");
    EXPECT_EQ(store->countUnreadCircleMessages("c1"), 0);

    // An empty screen on top covers the room while leaving it alive and still subscribed to its
    // notification.
    nav->pushViewController(new pf::ViewController(), false);
    settle();
    // The covered room must neither append the message nor mark it read. Its list stays at 4, also
    // after the cover is popped, and the stored row remains as the one unread message.
    deliver("被盖住时");
    EXPECT_EQ(room->messages()->messages().size(), 4);
    closeTop();
    EXPECT_EQ(room->messages()->messages().size(), 4);
    EXPECT_EQ(store->countUnreadCircleMessages("c1"), 1);  // shown when the room opens again
}

// A pull-down brings the held-back messages at once and ends a moment later; one pull at a time.
TEST_F(GXCircleChatroomControllerTest, APullBringsOlderMessagesOnceAtATime) {
    // Five messages more than the room shows on opening: 20 appear at first and the pull brings
    // the remaining 5. With 20 or fewer there would be nothing held back to test.
    for (int i = 0; i < 25; ++i) stored("c1", "u1", QString("第%1").arg(i));
    auto* room = open("c1", model(2));
    ASSERT_EQ(room->messages()->messages().size(), 20);
    ASSERT_TRUE(room->list()->refresh());
    EXPECT_EQ(room->messages()->messages().size(), 25);
    EXPECT_FALSE(room->list()->refresh()) << "one pull at a time";
    // Checks the end of the pull on both sides of its limit: one millisecond before kPullEndMs the
    // list is still loading, and with the last millisecond it is done. The messages themselves
    // were there from the start of the pull.
    clock.advance(chatroom::kPullEndMs - 1);
    EXPECT_TRUE(room->list()->isLoading());
    clock.advance(1);
    EXPECT_FALSE(room->list()->isLoading());
    // The table has to agree with the message list after the pull, and the activity counter must
    // be back at 0, or a busy indicator would stay on.
    EXPECT_EQ(room->table()->table()->numberOfRows(0), 25);
    EXPECT_EQ(GXActivity::counter(), 0);
}

TEST_F(GXCircleChatroomControllerTest, TextsAreLimitedToOneInFiveSecondsAndMediaAreNot) {
    auto* room = open("c1", model(2));
    pf::TextField* input = room->inputBar()->tfdInputbox();
    input->typeForTesting("第一条");
    // This send starts the five seconds. There is no session, so the message is kept and shown as
    // failed, and it still counts for the limit: the next text is refused although this one did
    // not go out.
    room->sendMessage();
    ASSERT_EQ(room->messages()->messages().size(), 1);
    EXPECT_EQ(room->messages()->messages().last().m_needUpload, ChatMsg::kSendFailed);  // no session
    EXPECT_EQ(store->roomHistory("c1").size(), 1);

    // 4.9 s after the first text, just inside the limit. The refused text must stay in the field
    // so that the user can send it again without retyping.
    clock.advance(4900);
    input->typeForTesting("第二条");
    room->sendMessage();
    EXPECT_EQ(room->messages()->messages().size(), 1);
    EXPECT_EQ(lastToast(), "发言太快，休息5秒再试试^-^");
    EXPECT_EQ(input->text(), "第二条");
    room->inputBarSendImage("http://files.example/p.jpg");  // a picture right after: not limited
    EXPECT_EQ(room->messages()->messages().size(), 2);

    // Now exactly 5 s after the first text, which is enough. It also shows that neither the
    // refused attempt at 4.9 s nor the picture restarted the wait, since only 100 ms have passed
    // since those. The list then holds text, picture and text, and the field is cleared because
    // the send was taken.
    clock.advance(100);
    room->sendMessage();
    EXPECT_EQ(room->messages()->messages().size(), 3);
    EXPECT_TRUE(input->text().isEmpty());
}

// The circles' muted members as the record keeps them: a mute or unmute accepted changes them, and
// the muted list answers from them. Kept by the server's handlers as long as they are asked.
class MutedRecord {
public:
    // Both handlers hold their own reference to the state, so they stay valid if the server still
    // answers after this object has gone. The lock is needed because the handlers and the test's
    // own mute() need not run on the same thread.
    explicit MutedRecord(HttpTestServer& server) {
        server.handle("POST", kShutup, [state = _state](const HttpTestServer::Request& request) {
            std::lock_guard<std::mutex> lock(state->mutex);
            // A member is kept as circle id, a blank and user code, for example "c1 u1". The pair
            // is the key because a mute holds for one circle only, and the muted list takes the
            // two parts apart again at the first blank, so a circle id must not contain one.
            const QString member = request.formField("idCircle") + " " + request.formField("codeUser");
            // "1" mutes and any other value unmutes. With a set, repeating either one changes
            // nothing.
            if (request.formField("flagShutup") == "1")
                state->muted.insert(member);
            else
                state->muted.remove(member);
            return HttpTestServer::Reply::envelope(1, 1);
        });
        // Answers with the rows of the requested circle alone: with "c1 u1" and "c2 u2" kept, a
        // request for c1 gets the single row u1. A circle without muted members gets an empty
        // list, which is still a successful answer.
        server.handle("POST", kMutedList, [state = _state](const HttpTestServer::Request& request) {
            std::lock_guard<std::mutex> lock(state->mutex);
            QJsonArray rows;
            for (const QString& member : std::as_const(state->muted))
                if (member.section(' ', 0, 0) == request.formField("idCircle"))
                    rows.append(QJsonObject{{"codeUser", member.section(' ', 1)}, {"isShutup", "1"}});
            return HttpTestServer::Reply::ok(QJsonObject{{"list", rows}});
        });
    }
    // Muted elsewhere (the member management, another phone).
    void mute(const QString& circle, const QString& user) {
        // No request is made, so the count of mute requests stays at 0 and a test can tell the
        // room's own mutes from this one.
        std::lock_guard<std::mutex> lock(_state->mutex);
        _state->muted.insert(circle + " " + user);
    }

private:
    struct State {
        std::mutex mutex;
        QSet<QString> muted;
    };
    // Created by its initializer, before the constructor's body runs, so the handlers registered
    // there capture a state that exists.
    std::shared_ptr<State> _state = std::make_shared<State>();
};

TEST_F(GXCircleChatroomControllerTest, LongPressMenuMutesUnmutesAndBlacklistsPerCircle) {
    stored("c1", "u1", "成员发言");
    stored("c2", "u1", "另一个圈子");
    MutedRecord record(server);
    server.reply("POST", kBlack, HttpTestServer::Reply::envelope(1, 1));
    auto* room = open("c1", model(1), true);
    // The menu is created on demand and bound to the member pressed, so the buttons that follow
    // act on u1. Its first button is titled from what the room knows of that member: "禁言" for one
    // who is not muted, "取消禁言" for one who is.
    room->onHeaderLongPressed("u1");
    ASSERT_TRUE(room->maskView());
    EXPECT_FALSE(room->maskView()->isHidden());
    EXPECT_EQ(room->maskView()->shutupButton()->title(), "禁言");
    room->shutupButtonClick();
    // The menu closes with the tap, before the server has answered; the result comes later as a
    // toast. This is why each further step presses the header again.
    EXPECT_TRUE(room->maskView()->isHidden());
    // The steps alternate between muting and unmuting, so each wait looks for a text different
    // from the toast before it. Two mutes in a row would let the second wait succeed on the first
    // one's toast.
    ASSERT_TRUE(spinUntil([&] { return lastToast() == "禁言成功"; }));
    EXPECT_EQ(server.lastRequest().body, "codeUser=u1&flagShutup=1&idCircle=c1");
    room->onHeaderLongPressed("u1");
    EXPECT_EQ(room->maskView()->shutupButton()->title(), "取消禁言");
    room->shutupButtonClick();
    ASSERT_TRUE(spinUntil([&] { return lastToast() == "取消成功"; }));
    EXPECT_EQ(server.lastRequest().formField("flagShutup"), "0");
    room->onHeaderLongPressed("u1");
    EXPECT_EQ(room->maskView()->shutupButton()->title(), "禁言");
    room->shutupButtonClick();
    ASSERT_TRUE(spinUntil([&] { return lastToast() == "禁言成功"; }));

    // What the room tells the circle's page under it of each blacklisting.
    QObject listener;
    QStringList told;
    // Collects each change as circle, user and flag, so a blacklisting of u1 in c1 reads "c1 u1
    // 1". The subscription is tied to the listener and stays for the rest of the test, also across
    // the change of rooms.
    GXChangeNotice<GXCircleMemberBlacklisted>::observe(
        &listener, [&](const GXCircleMemberBlacklisted& change) {
            told << QStringLiteral("%1 %2 %3").arg(change.circleId, change.userCode).arg(change.blacklisted);
        });
    room->onHeaderLongPressed("u1");
    room->blackButtonClick();
    ASSERT_TRUE(spinUntil([&] { return lastToast() == "拉黑成功"; }));
    EXPECT_EQ(server.lastRequest().body, "codeUser=u1&state=1&idCircle=c1");
    EXPECT_EQ(told, QStringList{"c1 u1 1"});
    room->onHeaderLongPressed("u1");
    // The second attempt is answered from what the room already knows: the toast comes without
    // waiting, and the request count stays at 1.
    room->blackButtonClick();
    EXPECT_EQ(lastToast(), "该用户已在黑名单列表中");
    EXPECT_EQ(server.requestCount(kBlack), 1);
    room->onHeaderLongPressed("u1");
    room->cancelButtonClick();
    EXPECT_TRUE(room->maskView()->isHidden());

    // The same member in another circle's room is neither muted nor blacklisted there.
    closeTop();
    // At this point u1 is both muted and blacklisted in c1. The menu in c2 must offer "禁言" again,
    // and blacklisting must send a second request, not report that he is on the list already.
    auto* other = open("c2", model(1), true);
    other->onHeaderLongPressed("u1");
    EXPECT_EQ(other->maskView()->shutupButton()->title(), "禁言");
    other->blackButtonClick();
    // The count is part of the condition so that the toast is tied to the second request and not
    // to the one made from c1.
    ASSERT_TRUE(spinUntil([&] { return server.requestCount(kBlack) == 2 && lastToast() == "拉黑成功"; }));
    EXPECT_EQ(told, QStringList({"c1 u1 1", "c2 u1 1"}));
    // A failed reply with a message shows the message; without a body the screen's own text.
    server.reply("POST", kShutup, HttpTestServer::Reply::raw(QByteArray(), "application/json"));
    // The empty reply set above now answers in place of the record's handler. With no body to take
    // a message from, the room falls back to its own "禁言失败".
    other->onHeaderLongPressed("u1");
    other->shutupButtonClick();
    ASSERT_TRUE(spinUntil([&] { return lastToast() == "禁言失败"; }));
}

// A member muted elsewhere (the member management, another phone) after the room last heard of
// him: the menu offers "取消禁言" once the record answered, and a tap made on "禁言" before that is
// told he is muted already, with no mute sent. Before, the room knew only its own mutes: it offered
// "禁言" and said "禁言成功" a second time.
TEST_F(GXCircleChatroomControllerTest, AMemberMutedElsewhereIsNotMutedAgainFromTheRoom) {
    stored("c1", "u2", "成员发言");
    MutedRecord record(server);
    // The record holds the mute before the room opens, so the room can learn of it only by asking
    // the server.
    record.mute("c1", "u2");
    auto* room = open("c1", model(1), true);
    room->onHeaderLongPressed("u2");
    ASSERT_TRUE(room->maskView());
    // The title may read "禁言" at first and changes when the muted list has arrived, so it is
    // waited for. The text streamed behind it shows which title was stuck if the wait runs out.
    EXPECT_TRUE(spinUntil([&] { return room->maskView()->shutupButton()->title() == "取消禁言"; }))
        << room->maskView()->shutupButton()->title().toStdString();

    // Forgotten by the room again (a tap faster than the record's answer).
    room->messages()->setMuted("u2", false);
    room->onHeaderLongPressed("u2");
    // Tapped right after the press, with the room's memory saying "not muted" and the record
    // saying muted. The record decides: the toast reports the existing mute, and the mute path is
    // not requested at all.
    room->shutupButtonClick();
    EXPECT_TRUE(spinUntil([&] { return lastToast() == "该用户已被禁言"; })) << lastToast().toStdString();
    EXPECT_EQ(server.requestCount(kShutup), 0);
    room->onHeaderLongPressed("u2");
    // No wait this time: the answer behind the toast has also corrected the room's memory, so the
    // menu has the right title at once.
    EXPECT_EQ(room->maskView()->shutupButton()->title(), "取消禁言");
}

TEST_F(GXCircleChatroomControllerTest, TheNoticeBannerShowsFoldsAndOpens) {
    const QString notice = "欢迎来到棋艺社。时间:每晚八点";
    // A notice containing "时间:" gets that part set off by a blank line, hence the two line breaks;
    // a text without it is returned unchanged. The height of the banner depends on this shown
    // text.
    EXPECT_EQ(ChatRoomNoticeCell::shownText(notice), "欢迎来到棋艺社。\n\n时间:每晚八点");
    EXPECT_EQ(ChatRoomNoticeCell::shownText("没有时间"), "没有时间");
    struct Row {
        const char* name;
        QString text;
        bool show;
        bool banner;
    } rows[] = {
        {"hidden by the switch", notice, false, false},
        {"empty notice", "", true, false},
        {"shown", notice, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* room = open("c1", model(2, row.text, row.show));
        // Height 0 stands for no banner. The switch and the text both have to allow it: a text
        // with the switch off gives none, and so does the switch on with an empty text.
        EXPECT_EQ(room->noticeHeight() > 0, row.banner);
        if (row.banner) {
            const double open = room->noticeHeight();
            EXPECT_DOUBLE_EQ(open, ChatRoomNoticeCell::heightForContent(notice, true));
            EXPECT_GT(open, 52);
            // The call toggles, despite its name: 16 when folded, the full height again after the
            // second call. The third call leaves this room folded on purpose, so that the room
            // opened after the loop shows that the fold is not carried over.
            room->dismissContentNotice();
            EXPECT_DOUBLE_EQ(room->noticeHeight(), 16);
            room->dismissContentNotice();
            EXPECT_DOUBLE_EQ(room->noticeHeight(), open);
            room->dismissContentNotice();
        }
        closeTop();
    }
    // Each new room starts open.
    auto* again = open("c1", model(2, notice, true));
    EXPECT_TRUE(again->isNoticeExpand());
    // 52 is the height of an open banner without text, which is why the filled one above has to be
    // taller than that.
    EXPECT_DOUBLE_EQ(ChatRoomNoticeCell::heightForContent(QString(), true), 52);
}

TEST_F(GXCircleChatroomControllerTest, TheNoticeEditorChecksBeforeSavingAndSavesWholeMilliseconds) {
    // A load without data: the circle and today's span stay, so the save names the circle.
    server.reply("POST", kNotice, HttpTestServer::Reply::envelope(1, 1));
    server.reply("POST", kNoticeSave, HttpTestServer::Reply::ok());
    auto* editor = qobject_cast<GXEditRoomNoticeController*>(
        GXScreenRegistry::pushScreen(nav, "GXEditRoomNoticeController", {{"circleid", "31"}}));
    ASSERT_TRUE(editor);
    settle();
    // Both conditions are needed. The counter is also 0 before the load has begun, and the request
    // count reaches 1 before its answer has been handled; only together do they mean that the load
    // is over.
    ASSERT_TRUE(spinUntil([&] { return GXActivity::counter() == 0 && server.requestCount(kNotice) == 1; }));
    EXPECT_EQ(server.lastRequest().formField("idCircle"), "31");
    EXPECT_EQ(editor->notice().circleid, "31");
    EXPECT_GT(editor->notice().endTime, editor->notice().startTime);

    struct Row {
        const char* name;
        QString text;
        bool tick;
        const char* toast;
    } rows[] = {
        {"empty, unticked", "", false, "还没有公告内容哦"},
        {"empty, ticked", "", true, "公告内容为空时无法显示，请填写公告内容"},
        {"141 units", QString(141, QChar(0x4e00)), false, "公告内容不能超过140个字"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Setting the text from code does not go through typing, so the change handler is called
        // by hand to bring the editor's state and counter in line. The row's own text is then
        // typed as a user would.
        editor->tvNotice()->setText(QString());
        editor->textViewDidChange(editor->tvNotice());
        if (!row.text.isEmpty()) editor->tvNotice()->typeForTesting(row.text);
        // The check button only toggles and its state carries over from the previous row, so it is
        // pressed just when it differs from what the row wants: on for the second row, off again
        // for the third.
        if (editor->btnCheck()->isSelected() != row.tick) editor->checkButtonClicked();
        editor->finishButtonClicked();
        EXPECT_EQ(lastToast(), QString::fromUtf8(row.toast));
        // A refused save has to stop before the network. The toast alone would not show that.
        EXPECT_EQ(server.requestCount(kNoticeSave), 0);
    }

    editor->tvNotice()->setText(QString());
    editor->textViewDidChange(editor->tvNotice());
    // Exactly at the limit, where the table's 141 was one too many. The counter shows what is
    // left, 140 - 140 = 0, and the save must go through.
    editor->tvNotice()->typeForTesting(QString(140, QChar(0x4e00)));
    EXPECT_EQ(editor->btnClear()->title(), "0");
    if (!editor->btnCheck()->isSelected()) editor->checkButtonClicked();
    editor->finishButtonClicked();
    ASSERT_TRUE(spinUntil([&] { return server.requestCount(kNoticeSave) == 1; }));
    const auto saved = server.lastRequest();
    EXPECT_EQ(saved.formField("idCircle"), "31");
    EXPECT_EQ(saved.formField("isShowNotice"), "1");
    for (const char* key : {"timeBegin", "timeEnd"}) {
        SCOPED_TRACE(key);
        const QString ms = saved.formField(key);
        // A current time in milliseconds has 13 digits. Turning the field into a number and back
        // must give the same text, which rules out a fraction, an exponent or leading zeros.
        EXPECT_EQ(ms.size(), 13);
        EXPECT_TRUE(ms.toLongLong() > 0 && QString::number(ms.toLongLong()) == ms);
    }
    // A successful save closes the editor by itself, so the end is seen from the navigation stack.
    // From here on the editor pointer may only be compared, not followed.
    ASSERT_TRUE(spinUntil([&] { return nav->topViewController() != editor; }));
    EXPECT_EQ(lastToast(), "保存成功");
}

// The counter and the clear glyph share one small button: in the drawn button every column of the
// counter's ink lies left of every column of the glyph's, whatever the count.
TEST_F(GXCircleChatroomControllerTest, TheNoticeEditorsCounterNeverRunsIntoTheClearGlyph) {
    server.reply("POST", kNotice, HttpTestServer::Reply::envelope(1, 1));
    auto* editor = qobject_cast<GXEditRoomNoticeController*>(
        GXScreenRegistry::pushScreen(nav, "GXEditRoomNoticeController", {{"circleid", "31"}}));
    ASSERT_TRUE(editor);
    settle();
    ASSERT_TRUE(spinUntil([&] { return GXActivity::counter() == 0 && server.requestCount(kNotice) == 1; }));
    // Chosen for the width of the counter: it reads 140, 121, 107, 40, 1, 0 and -10, so three
    // digits, two, one and a minus sign each occur. The last is over the limit, where the count
    // goes negative.
    for (const int letters : {0, 19, 33, 100, 139, 140, 150}) {
        editor->tvNotice()->setText(QString(letters, QChar(0x4e00)));
        editor->textViewDidChange(editor->tvNotice());
        const QString counter = QString::number(GXChatRoomNotice::kContentLimit - letters);
        SCOPED_TRACE(counter.toStdString());
        ASSERT_EQ(editor->btnClear()->title(), counter);
        // Converted to a format without transparency, so the pixels compared below are plain red,
        // green and blue.
        const QImage drawn = pf::Render::toImage(editor->btnClear()).convertToFormat(QImage::Format_RGB32);
        // The counter's ink is a bluish grey (798b94) on a light grey, the glyph a neutral grey.
        int counterRight = -1;
        // Both start at values no pixel can give, -1 and the image width. If a colour is not found
        // they keep them, and the two assertions after the loops fail there; without those, an
        // empty button would pass the comparison.
        int glyphLeft = drawn.width();
        for (int x = 0; x < drawn.width(); ++x) {
            for (int y = 0; y < drawn.height(); ++y) {
                const QColor c = drawn.pixelColor(x, y);
                // The counter's colour has red 121 and blue 148, a difference of 27, far above 8.
                // The glyph has nearly equal red and blue and is told from the light background by
                // a brightness under 215. Blended edge pixels with a difference between the two
                // limits count for neither.
                if (c.blue() - c.red() > 8)
                    counterRight = std::max(counterRight, x);
                else if (std::abs(c.red() - c.blue()) < 4 && c.value() < 215)
                    glyphLeft = std::min(glyphLeft, x);
            }
        }
        ASSERT_GE(counterRight, 0) << "no counter drawn";
        ASSERT_LT(glyphLeft, drawn.width()) << "no glyph drawn";
        EXPECT_LT(counterRight, glyphLeft) << "the counter runs into the glyph";
        // Both inside the button, the counter whole.
        EXPECT_GE(editor->btnClear()->titleLabel()->frame().left(), 0);
        EXPECT_LE(editor->btnClear()->imageView()->frame().right(), editor->btnClear()->frame().width());
        // The label must be at least as wide as its text asks for. Keeping the counter clear of
        // the glyph by cutting it short would pass the comparison of columns but fail here.
        EXPECT_GE(editor->btnClear()->titleLabel()->frame().width(),
                  editor->btnClear()->titleLabel()->sizeThatFits({}).width());
    }
}

// A notice saved in the editor shows in the room of its circle that is open under it, at once;
// another circle's room keeps its own.
TEST_F(GXCircleChatroomControllerTest, ASavedNoticeShowsInTheOpenRoomOfItsCircle) {
    server.reply("POST", kNotice,
                 HttpTestServer::Reply::ok(QJsonObject{{"content", "旧的公告"}, {"isShowNotice", 1}}));
    server.reply("POST", kNoticeSave, HttpTestServer::Reply::ok());
    // Lists the texts of the notice cells that can really be seen. The search through the children
    // also finds hidden cells, so each is checked against the window; a leftover cell with the old
    // text would show up as a second entry only if it is visible.
    const auto shownNotices = [&](GXCircleChatroomController* room) {
        QStringList shown;
        for (auto* cell : room->view()->findChildren<ChatRoomNoticeCell*>())
            if (cell->isVisibleTo(window.get())) shown << cell->labContent()->text();
        return shown;
    };
    auto otherDetails = model(1, "象棋社的公告");
    // The circle's own id is set in both models, because a saved notice has to be matched to its
    // circle: 31 is edited and 32 must stay untouched. Both rooms are on the stack at the same
    // time, with 32 at the bottom.
    otherDetails->mdlId = "32";
    auto* other = open("32", otherDetails);
    auto details = model(1, "旧的公告");
    details->mdlId = "31";
    auto* room = open("31", details);
    ASSERT_EQ(shownNotices(room), QStringList{ChatRoomNoticeCell::shownText("旧的公告")});

    auto* editor = qobject_cast<GXEditRoomNoticeController*>(
        GXScreenRegistry::pushScreen(nav, "GXEditRoomNoticeController", {{"circleid", "31"}}));
    ASSERT_TRUE(editor);
    settle();
    ASSERT_TRUE(spinUntil([&] { return GXActivity::counter() == 0 && server.requestCount(kNotice) == 1; }));
    ASSERT_EQ(editor->tvNotice()->text(), "旧的公告");
    editor->tvNotice()->setText(QString());
    editor->textViewDidChange(editor->tvNotice());
    editor->tvNotice()->typeForTesting(QStringLiteral("今晚的棋局改到周六"));
    editor->finishButtonClicked();
    // The editor closes after the save and the same room object is on top again. The new notice
    // therefore has to reach a room that already exists; it is not loaded by opening a new one.
    ASSERT_TRUE(spinUntil([&] { return nav->topViewController() == room; }));
    EXPECT_EQ(lastToast(), "保存成功");
    settle();
    // The room works on the details object this test still holds, so the new text must be in the
    // object as well as on the screen. The details of circle 32 keep their old text and stay
    // attached to their room.
    EXPECT_EQ(details->contentNotice, "今晚的棋局改到周六");
    EXPECT_EQ(shownNotices(room), QStringList{ChatRoomNoticeCell::shownText("今晚的棋局改到周六")});
    EXPECT_EQ(otherDetails->contentNotice, "象棋社的公告");
    EXPECT_EQ(other->modelDetails(), otherDetails);
}

TEST_F(GXCircleChatroomControllerTest, TheBackButtonAsksOnlyWhenTheNoticeChanged) {
    server.reply("POST", kNotice,
                 HttpTestServer::Reply::ok(QJsonObject{{"content", "公告"}, {"isShowNotice", 1}}));
    auto* editor = qobject_cast<GXEditRoomNoticeController*>(
        GXScreenRegistry::pushScreen(nav, "GXEditRoomNoticeController", {{"circleid", "31"}}));
    settle();
    ASSERT_TRUE(spinUntil([&] { return GXActivity::counter() == 0 && server.requestCount(kNotice) == 1; }));
    EXPECT_EQ(editor->tvNotice()->text(), "公告");
    editor->checkButtonClicked();
    editor->checkButtonClicked();  // ticked and unticked again: equal to the loaded notice
    editor->back();
    flush();
    // The editor left at once, without a question, so the comparison is with the loaded notice and
    // not with whether something was touched.
    EXPECT_EQ(nav->topViewController(), root);

    // Changed: the question first; "否" stays, "是" leaves.
    auto* changed = qobject_cast<GXEditRoomNoticeController*>(
        GXScreenRegistry::pushScreen(nav, "GXEditRoomNoticeController", {{"circleid", "31"}}));
    settle();
    // The count runs on from the first editor, so the second load is complete at 2.
    ASSERT_TRUE(spinUntil([&] { return GXActivity::counter() == 0 && server.requestCount(kNotice) == 2; }));
    changed->checkButtonClicked();
    // Answer 1 is "否" and comes first, because it keeps the editor open for the second pass; 0 is
    // "是" and leaves. Pressing back only asks, so the editor is still on top in both passes until
    // the button is tapped.
    for (int answer : {1, 0}) {
        SCOPED_TRACE(answer);
        changed->back();
        flush();
        EXPECT_EQ(nav->topViewController(), changed);
        const auto alerts = window->findChildren<pf::AlertView*>();
        ASSERT_FALSE(alerts.isEmpty());
        // The alert from the first pass may still be among the window's children, so the last one
        // is taken as the current one.
        EXPECT_EQ(alerts.last()->message(), "放弃正在编辑的内容？");
        alerts.last()->tapButtonForTesting(answer);
        settle();
    }
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(GXCircleChatroomControllerTest, ARoomWithItsNoticeAndMessagesRenders) {
    stored("c1", "u1", "大家好，今晚有人下棋吗？", 2);
    stored("c1", "me", "我来！");
    auto* room = open("c1", model(1, "欢迎来到棋艺社聊天室。时间:每晚 20:00-22:00", true), true);
    ASSERT_EQ(room->messages()->messages().size(), 2);
    // Draws the whole window with a banner and two messages of different roles. The check is only
    // that something was painted; it does not compare the picture with a stored one.
    const QImage shot = pf::Render::toImage(window.get());
    EXPECT_FALSE(pf::Render::isBlank(shot));
}

namespace {

// Joining from the room: a blacklisted user is told so; a public circle joins after "加入" and the
// send bar comes; a circle that asks for an application opens the application page, whose success
// makes the user pending.
TEST_F(GXCircleChatroomControllerTest, TheJoinButtonJoinsAppliesOrRefuses) {
    // Gives null when there is no alert, which the assertions test before they use it. With
    // several, the last one found is the current question.
    const auto lastAlert = [&] {
        const auto alerts = window->findChildren<pf::AlertView*>();
        return alerts.isEmpty() ? nullptr : alerts.last();
    };
    auto blacklisted = model(4);
    // The member state is the same 4 as in the cases below; mdlCanJoin alone makes the difference.
    // The refusal comes at once as a toast, and no join request is sent.
    blacklisted->mdlCanJoin = 2;
    auto* refused = open("c1", blacklisted);
    refused->btnJoinClick();
    EXPECT_EQ(lastToast(), "您已经被圈主拉黑, 不能加入圈子");
    EXPECT_EQ(server.requestCount("/sid/circleService/vid/postJoinCircle"), 0);
    closeTop();

    server.reply("POST", "/sid/circleService/vid/postJoinCircle", HttpTestServer::Reply::envelope(1, 1));
    auto details = model(4);
    auto* room = open("c1", details);
    room->btnJoinClick();
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ(lastAlert()->title(), "是否加入圈子？");
    lastAlert()->tapButtonForTesting(0);
    ASSERT_TRUE(spinUntil([&] { return lastToast() == "加入圈子成功"; }));
    EXPECT_EQ(server.lastRequest().body, "action=join&idCircle=c1");
    // The join is written to the shared details as state 2, and the open room switches over
    // without being reopened: the join button goes and the text field comes.
    EXPECT_EQ(details->memberState(), 2);
    EXPECT_TRUE(room->btnJoin()->isHidden());
    EXPECT_FALSE(room->inputBar()->tfdInputbox()->isHidden());
    closeTop();
    flush();

    GXScreenBlock applied;
    // Stands in for the application page under its registered name. It keeps the block it was
    // given, so the test can report success itself, and checks that the page was opened for circle
    // c3.
    GXScreenRegistry::registerScreen("GXCircleApplyJoinViewController", [&](const QVariantMap& values) {
        applied = values.value("successBlock").value<GXScreenBlock>();
        EXPECT_EQ(values.value("circleId").toString(), "c3");
        return new pf::ViewController();
    });
    auto byApplication = model(4);
    byApplication->mdlRange = 2;
    auto* pending = open("c3", byApplication);
    pending->btnJoinClick();
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ(lastAlert()->title(), "加入该圈子需申请，是否加入？");
    lastAlert()->tapButtonForTesting(0);
    // The page is opened within the tap itself, so the block is there without a wait. An empty
    // block would mean that the page was not asked for or got no way to report back.
    ASSERT_TRUE(applied);
    // Calling the block is what the page would do after a successful application. The user goes
    // from 4 to 3, not to 2, because the circle still has to approve, and the button of the room
    // under the page changes to "待审核".
    applied();
    EXPECT_EQ(byApplication->memberState(), 3);
    EXPECT_EQ(pending->btnJoin()->title(), "待审核");
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
