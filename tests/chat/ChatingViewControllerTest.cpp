// The private chat screen headless: what it loads and asks for, sending without a session, the
// input bar's recording on the test clock, leaving, and rendered screenshots.
#include "chat/ChatingViewController.h"

#include "ChatScreensFixture.h"
#include "chat/ChatScreens.h"
#include "chat/FriendViewController.h"
#include "chat/GXChatInputBar.h"
#include "chat/GXChatMediaSender.h"
#include "chat/GXChatOutbox.h"
#include "chat/GXRecordingTipView.h"
#include "chat/GXXMPPChatSession.h"
#include "chat/ImageCell.h"
#include "kit/GXTabBarItem.h"
#include "kit/GXTipView.h"
#include "platform/AudioRecorder.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Render.h"
#include "platform/TextField.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QUrl>

namespace {

using peers::HttpTestServer;

const char kHistory[] = "/sid/imService/vid/chatRecords";

class ChatingViewControllerTest : public ChatScreensFixture {
protected:
    ChatingViewController* open(const std::shared_ptr<Chatter>& partner) {
        auto* screen = new ChatingViewController();
        screen->setUser(partner);
        screen->setFromChattingSection(true);
        nav->pushViewController(screen, false);
        screen->view();
        flush();
        return screen;
    }
};

TEST_F(ChatingViewControllerTest, OpeningLoadsTwentyAsksForHistoryOnlyWhenEmptyAndNeverCleared) {
    server.reply(
        "POST", kHistory,
        HttpTestServer::Reply::ok(QJsonObject{{"list", QJsonArray{QJsonObject{{"type", "1"},
                                                                              {"content", "旧消息"},
                                                                              {"timeSend", "1767225500000"},
                                                                              {"codeSender", "u2"}}}}}));
    auto full = conversation("u1", 0, 1);
    for (int i = 0; i < 21; ++i) message(full, "1", QString("m%1").arg(i), 1000 + i, "u1");
    auto* screen = open(full);
    EXPECT_EQ(screen->table()->numberOfSections(), 20);
    screen->pullOlder();
    EXPECT_EQ(screen->table()->numberOfSections(), 21);
    EXPECT_EQ(server.requestCount(kHistory), 0);

    struct Row {
        const char* name;
        const char* id;
        const char* cleared;
        int requests;
        int rows;
    } rows[] = {
        {"empty conversation", "u2", "", 1, 1},
        {"cleared conversation", "u3", "1", 0, 0},
        {"system conversation", "100", "", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.clearRecord();
        auto partner = conversation(row.id, 0, 1);
        partner->f_hasClearHistory = row.cleared;
        auto* chat = open(partner);
        testing_support::spinUntil([&] { return GXActivity::counter() == 0; });
        EXPECT_EQ(server.requestCount(kHistory), row.requests);
        EXPECT_EQ(chat->table()->numberOfSections(), row.rows);
        EXPECT_EQ(chat->inputBar()->isUserInteractionEnabled(), QString(row.id) != "100");
    }
}

TEST_F(ChatingViewControllerTest, WithoutASessionATextFailsAtOnceAndLeavingCopiesTheSummary) {
    auto partner = conversation("u1", 3, 1);
    auto* screen = open(partner);
    std::optional<ChatMsg> moved;
    screen->setMoveBlock([&](const ChatMsg& last) { moved = last; });
    screen->inputBar()->tfdInputbox()->typeForTesting("你好");
    EXPECT_TRUE(screen->inputBar()->btnSend()->isEnabled());
    screen->inputBar()->sendMessage();
    ASSERT_EQ(screen->conversation()->messages().size(), 1);
    EXPECT_EQ(screen->conversation()->messages().last().m_needUpload, ChatMsg::kSendFailed);
    EXPECT_EQ(store->privateHistory(*partner).last().m_msgContent, "你好");
    EXPECT_TRUE(screen->inputBar()->tfdInputbox()->text().isEmpty());
    EXPECT_FALSE(screen->inputBar()->btnSend()->isEnabled());
    screen->back();
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->m_msgContent, "你好");
    EXPECT_EQ(partner->f_unreadCount, 0);
}

TEST_F(ChatingViewControllerTest, OpeningWithoutAPartnerShowsAToastAndOpensNothing) {
    registerChatScreens();
    EXPECT_EQ(GXScreenRegistry::pushScreen(nav, "ChatingViewController", {}), nullptr);
    EXPECT_EQ(nav->viewControllers().size(), 1);
    bool toast = false;
    for (pf::View* view : window->subviews()) {
        if (auto* tip = qobject_cast<GXTipView*>(view))
            toast = tip->title() == ChatingViewController::kNoPartnerText;
    }
    EXPECT_TRUE(toast);
    // With a partner code the conversation opens.
    auto* screen = GXScreenRegistry::pushScreen(nav, "ChatingViewController", {{"userCode", "u9"}});
    ASSERT_TRUE(screen);
    EXPECT_EQ(qobject_cast<ChatingViewController*>(screen)->user()->f_id, "u9");
}

class RecordingTest : public ChatScreensFixture, public GXChatInputBarDelegate {
protected:
    void SetUp() override {
        ChatScreensFixture::SetUp();
        pf::UserDefaults::standardUserDefaults().removeObjectForKey("audioSeconds");
        bar = std::make_unique<GXChatInputBar>(this);
        host = std::make_unique<pf::View>(QRectF(0, 0, 320, 568));
        bar->setHost(host.get());
    }
    void TearDown() override {
        bar.reset();
        host.reset();
        pf::UserDefaults::standardUserDefaults().removeObjectForKey("audioSeconds");
        ChatScreensFixture::TearDown();
    }
    void inputBarSendText(const QString&) override {}
    void inputBarSendImage(const QString&) override {}
    void inputBarSendAudio(const QString& address, const QString& duration) override {
        sent << duration;
        EXPECT_TRUE(QFile::exists(GXFileManager::chatFilePathForURL(QUrl(address))));
    }
    QStringList sent;
    std::unique_ptr<GXChatInputBar> bar;
    std::unique_ptr<pf::View> host;
};

TEST_F(RecordingTest, ShortRecordingsAreDiscardedLongerOnesSentOnce) {
    struct Row {
        const char* name;
        qint64 holdMs;
        bool slideOff;
        QStringList sent;
    } rows[] = {
        {"1 s: too short", 1000, false, {}},     {"1.499 s: too short", 1499, false, {}},
        {"1.5 s", 1500, false, {"00:02"}},       {"2 s", 2000, false, {"00:02"}},
        {"slid off the button", 5000, true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sent.clear();
        bar->recordButtonClick();
        bar->startRecord();
        EXPECT_EQ(bar->btnRecord()->title(), "松开发送");
        clock.advance(row.holdMs);
        if (row.slideOff) {
            bar->cancelRecord();
        } else {
            bar->completeRecored();
        }
        EXPECT_EQ(sent, row.sent);
        EXPECT_FALSE(bar->isRecording());
        EXPECT_FALSE(QFile::exists(GXChatInputBar::recordingPath()) && row.sent.isEmpty() &&
                     pf::AudioRecorder::durationOfFile(GXChatInputBar::recordingPath()) > 0);
        EXPECT_TRUE(bar->btnRecord()->isHidden());
        EXPECT_FALSE(bar->btnMedia()->isHidden());
    }
}

TEST_F(RecordingTest, TheCountDownEndsAtTheConfiguredSecondsAndSendsOnce) {
    struct Row {
        const char* name;
        QVariant audioSeconds;
        qint64 endMs;
        const char* duration;
    } rows[] = {
        {"absent: 30 s", QVariant(), 30000, "00:30"},
        {"10 s", 10, 10000, "00:10"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sent.clear();
        if (row.audioSeconds.isValid()) {
            pf::UserDefaults::standardUserDefaults().setObject(row.audioSeconds, "audioSeconds");
        } else {
            pf::UserDefaults::standardUserDefaults().removeObjectForKey("audioSeconds");
        }
        bar->recordButtonClick();
        bar->startRecord();
        GXRecordingTipView* tip = bar->recordingTipView();
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->labText()->text(), QString("录音中，%1秒").arg(row.endMs / 1000));
        clock.advance(row.endMs - 1);
        EXPECT_TRUE(sent.isEmpty());
        EXPECT_EQ(tip->labText()->text(), "录音中，1秒");
        clock.advance(1);
        EXPECT_EQ(sent, QStringList{row.duration});
        // Still holding, then releasing: nothing more.
        clock.advance(10000);
        bar->completeRecored();
        EXPECT_EQ(sent, QStringList{row.duration});
    }
}

// Screenshots of the tab with badges and of one conversation with every kind of row.
TEST_F(ChatingViewControllerTest, ScreenshotsOfTheTabAndAConversationAreNotBlank) {
    const QString out = qEnvironmentVariable("CAMPUS_CHAT_SHOTS", QDir::tempPath());
    auto friendRow = conversation("u1", 3, clock_now());
    friendRow->f_name = "林小雨";
    store->saveChatter(*friendRow);
    auto other = conversation("u2", 12, clock_now() - 60000);
    other->f_name = "陈同学";
    store->saveChatter(*other);

    auto* tab = new FriendViewController();
    GXTabBarItem item;
    tab->setManageContext(store.get());
    tab->setInbox(inbox.get());
    tab->setTabItem(&item);
    nav->pushViewController(tab, false);
    flush();
    tab->refreshBadge();
    window->layoutIfNeeded();
    const QImage tabShot = pf::Render::toImage(window.get());
    tabShot.save(out + "/chat-tab.png");
    EXPECT_FALSE(pf::Render::isBlank(tabShot));
    EXPECT_EQ(item.badgeString(), " ");

    // A conversation with text, a cached picture, voice, a greeting and a system card.
    const QString picture = "http://127.0.0.1:9/fileserver/file/?filePath=/picture/1.jpg&w=300&h=200";
    QImage pixels(300, 200, QImage::Format_RGB32);
    pixels.fill(QColor(0x4a, 0x90, 0xd9));
    QPainter(&pixels).fillRect(40, 40, 120, 80, QColor(0xf5, 0xa6, 0x23));
    pixels.save(GXFileManager::chatFilePathForURL(QUrl(picture)), "JPG");
    message(friendRow, "1", "今晚图书馆见？", clock_now() - 50000, "u1");
    message(friendRow, "1", "好的，七点在二楼。", clock_now() - 40000, "me");
    message(friendRow, "2", picture, clock_now() - 30000, "u1");
    ChatMsg voice = message(friendRow, "3", "http://127.0.0.1:9/fileserver/file/?filePath=/audio/2.caf",
                            clock_now() - 20000, "me");
    voice.m_audioDuration = "00:07";
    store->updateMessage(voice);
    ChatMsg hello = message(friendRow, "1", "你好，我们是同一个社团的！", clock_now() - 10000, "u1");
    hello.isHello = true;
    store->updateMessage(hello);
    ChatMsg cardMsg = message(friendRow, "1", "你关注的圈子有新活动", clock_now(), "100");
    cardMsg.smType = 5;
    cardMsg.smParseType = 501;
    cardMsg.smTitle = "摄影社";
    cardMsg.smMembers = 128;
    cardMsg.smPosts = 42;
    store->updateMessage(cardMsg);
    auto* chat = open(friendRow);
    window->layoutIfNeeded();
    EXPECT_EQ(chat->table()->numberOfSections(), 6);
    const QImage chatShot = pf::Render::toImage(window.get());
    chatShot.save(out + "/chat-conversation.png");
    EXPECT_FALSE(pf::Render::isBlank(chatShot));
}

}  // namespace

namespace {

class SilentHost final : public GXChatSessionHost {
public:
    bool shouldReconnect() const override { return false; }
    void setShouldReconnect(bool) override {}
    bool canTip() const override { return false; }
    void setCanTip(bool) override {}
    void enableTip() override {}
    void handleNotice(const std::shared_ptr<GXIMMessage>&) override {}
    void handleNoticeBody(const QVariantMap&) override {}
};

// A picture row that leaves the table does not take its upload with it: the message ends sent
// or visibly failed, never left sending.
TEST_F(ChatingViewControllerTest, APictureWhoseRowGoesAwayStillFinishesItsUpload) {
    SilentHost host;
    GXXMPPChatSession session(&host);  // no stream: the body's send fails
    GXChatOutbox outbox(store.get(), &session, "me");
    GXChatMediaSender media(store.get(), &outbox, "me");
    GXChatServices::shared().outbox = &outbox;
    GXChatServices::shared().media = &media;
    server.reply(
        "POST", "/file/sid/message/flagTemp/0/",
        HttpTestServer::Reply::ok(QJsonArray{QJsonObject{{"filePath", "/picture/up.jpg"}}}).delay(50));
    auto partner = conversation("u1", 0, 1);
    const QString address = server.baseUrl() + "/fileserver/file/?filePath=/picture/up.jpg&w=10&h=10";
    QImage(10, 10, QImage::Format_RGB32).save(GXFileManager::chatFilePathForURL(QUrl(address)), "JPG");
    ChatMsg m = message(partner, "2", address, kNow, "me");
    store->setSendState(m.rowId, ChatMsg::kMediaStored);
    m.m_needUpload = ChatMsg::kMediaStored;
    {
        ImageCell cell;
        cell.setSenderId("u1");
        cell.setUser(partner, m);  // state 1: the row starts the upload
        EXPECT_EQ(store->message(m.rowId)->m_needUpload, ChatMsg::kUploading);
    }  // the row leaves the table
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return store->message(m.rowId)->m_needUpload != ChatMsg::kUploading; }));
    testing_support::spinUntil([&] { return store->message(m.rowId)->m_needUpload == ChatMsg::kSendFailed; },
                               3000);
    EXPECT_EQ(server.requestCount("/file/sid/message/flagTemp/0/"), 1);
    EXPECT_EQ(store->message(m.rowId)->m_fid, "/picture/up.jpg");
    EXPECT_EQ(store->message(m.rowId)->m_needUpload, ChatMsg::kSendFailed);
    GXChatServices::shared().outbox = nullptr;
    GXChatServices::shared().media = nullptr;
}

}  // namespace
