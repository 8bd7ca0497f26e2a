// The private chat screen headless: what it loads and asks for, sending without a session, the
// input bar's recording on the test clock, leaving, and rendered screenshots.
#include "chat/ChatingViewController.h"

#include "ChatScreensFixture.h"
#include "QuietChatHost.h"
#include "chat/ChatScreens.h"
#include "chat/FriendViewController.h"
#include "chat/GXChatInputBar.h"
#include "chat/GXChatKinds.h"
#include "chat/GXChatMediaSender.h"
#include "chat/GXChatOutbox.h"
#include "chat/GXRecordingTipView.h"
#include "chat/GXXMPPChatSession.h"
#include "chat/ImageCell.h"
#include "kit/GXIMMessage.h"
#include "kit/GXTabBarItem.h"
#include "kit/GXTipView.h"
#include "kit/UINavigationControllerBackSwipe.h"
#include "platform/AudioRecorder.h"
#include "platform/BlankText.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Dispatcher.h"
#include "platform/DurableFile.h"
#include "platform/ImagePicker.h"
#include "platform/ImageView.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/MusicPlayer.h"
#include "platform/NotificationCenter.h"
#include "platform/Reachability.h"
#include "platform/Render.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextField.h"
#include "posts/IMGBigView.h"
#include "support/DiskFault.h"
#include "support/OnScreenKeyboard.h"
#include "support/ScreenToasts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QThread>
#include <QUrl>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
namespace CAMPUS_TEST_FILE {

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

TEST_F(ChatingViewControllerTest, OpeningLoadsTwentyAsksForHistoryOnlyWhenEmptyOrUnreadAndNeverCleared) {
    server.reply(
        "POST", kHistory,
        HttpTestServer::Reply::ok(QJsonObject{{"list", QJsonArray{QJsonObject{{"type", "1"},
                                                                              {"content", "旧消息"},
                                                                              {"timeSend", "1767225500000"},
                                                                              {"codeSender", "u2"}}}}}));
    auto full = conversation("u1", 0, 1);
    full->historyRead = true;
    store->saveChatter(*full);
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

// 小红's first opening of a conversation that holds only 小明's message that reached her before:
// the history the campus holds is read once, every earlier message is there once and in the
// record's order, his message (also in the history, at the campus's time) once at its end; the
// next opening asks nothing. Before, a conversation holding anything never read its history.
TEST_F(ChatingViewControllerTest, AConversationHoldingWhatArrivedFirstReadsItsHistoryOnce) {
    QJsonArray list;
    const QStringList words{"你好", "明天去吗？", "去的", "几点？", "三点", "到了吗？"};
    for (int i = 0; i < words.size(); ++i)
        list.append(QJsonObject{{"type", "1"},
                                {"content", words[i]},
                                {"timeSend", QString::number(kNow - 3600000 + i * 60000)},
                                {"codeSender", i % 2 ? "u5" : "me"}});
    server.reply("POST", kHistory, HttpTestServer::Reply::ok(QJsonObject{{"list", list}}));
    auto partner = conversation("u5", 1, kNow);
    // His last message reached her first, stamped by her device's clock, which is behind the campus's.
    message(partner, "1", words.last(), kNow - 7200000, "u5");
    const auto shown = [&](ChatingViewController* chat) {
        QStringList texts;
        for (const ChatMsg& m : chat->conversation()->messages()) texts << m.m_msgContent;
        return texts;
    };
    auto* chat = open(partner);
    ASSERT_TRUE(testing_support::spinUntil([&] { return server.requestCount(kHistory) == 1; }));
    testing_support::spinUntil([&] { return GXActivity::counter() == 0; });
    EXPECT_EQ(shown(chat), words);
    EXPECT_EQ(chat->table()->numberOfSections(), words.size());
    ASSERT_TRUE(store->loadPrivateHistory(*partner));
    EXPECT_EQ(store->loadPrivateHistory(*partner)->size(), words.size());
    EXPECT_TRUE(partner->historyRead);
    nav->popViewController(false);
    flush();

    server.clearRecord();
    auto* again = open(partner);
    testing_support::spinUntil([&] { return GXActivity::counter() == 0; });
    EXPECT_EQ(server.requestCount(kHistory), 0);
    EXPECT_EQ(shown(again), words);
}

// A history the store could not read is said so: no empty list, and no download into the store.
TEST_F(ChatingViewControllerTest, AnUnreadableHistoryIsSaidSoAndNothingIsDownloaded) {
    auto partner = conversation("u1", 0, 1);
    for (int i = 0; i < 40; ++i)
        message(partner, "1", QString("m%1-").arg(i) + QString(300, QChar('x')), 1000 + i, "u1");
    inbox.reset();
    store.reset();
    const QString path = dir.path() + "/moraq.sqlite";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 at = file.readAll().indexOf("m20-");
        ASSERT_GT(at, 4096);
        ASSERT_TRUE(file.seek(at / 4096 * 4096));
        file.write(QByteArray(4096, char(0xA5)));
    }
    store = std::make_unique<GXChatStore>(path);
    inbox = std::make_unique<GXChatInbox>(store.get());
    GXChatServices::shared().store = store.get();
    GXChatServices::shared().inbox = inbox.get();
    testing_support::takeToasts(*window);

    auto* chat = open(store->conversation("u1", "me"));
    testing_support::spinUntil([&] { return GXActivity::counter() == 0; }, 500);
    EXPECT_EQ(testing_support::takeToasts(*window), QStringList{"聊天记录读取失败，请稍后再试"});
    EXPECT_EQ(server.requestCount(kHistory), 0);
    EXPECT_EQ(chat->table()->numberOfSections(), 0);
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

// A text of white space and invisible format characters only shows nothing: the bar's send button
// stays off, and neither the button's action nor the return key sends it (the campus refuses it).
// Failed before: each enabled the button and was sent as a message row.
TEST_F(ChatingViewControllerTest, ABlankTextIsNeverSent) {
    auto partner = conversation("u1", 3, 1);
    auto* screen = open(partner);
    for (const QString& blank :
         {QStringLiteral("   "), QStringLiteral("\u200B"), QStringLiteral(" \u200B\u2060\uFEFF\u3000")}) {
        SCOPED_TRACE(blank.toStdString());
        screen->inputBar()->tfdInputbox()->typeForTesting(blank);
        EXPECT_FALSE(screen->inputBar()->btnSend()->isEnabled());
        screen->inputBar()->sendMessage();
        EXPECT_TRUE(screen->inputBar()->textFieldShouldReturn(screen->inputBar()->tfdInputbox()));
        EXPECT_EQ(screen->conversation()->messages().size(), 0);
        screen->inputBar()->tfdInputbox()->setText({});
    }
    // A word among them is a text.
    screen->inputBar()->tfdInputbox()->typeForTesting(QStringLiteral("\u200B好"));
    EXPECT_TRUE(screen->inputBar()->btnSend()->isEnabled());
    screen->inputBar()->sendMessage();
    EXPECT_EQ(screen->conversation()->messages().size(), 1);
}

// Chat texts and comments keep one blank rule: the table of message kinds that the chat server and
// the chat bar read names blank exactly the code points the comment forms call blank.
TEST(OneBlankRule, TheChatTableAndTheCommentFormsCallTheSameCharactersBlank) {
    const GXChatKinds& kinds = GXChatKinds::shared();
    ASSERT_TRUE(kinds.isLoaded());
    QStringList apart;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const QString one = QString::fromUcs4(&c, 1);
        if (kinds.isBlank(one) != BlankText::isBlankCharacter(c)) apart << QString::number(c, 16);
    }
    EXPECT_EQ(apart.join(' ').toStdString(), "");
}

// A tap on a picture opens the full picture (the message's own address, not the thumbnail) in the
// registered viewer: from the chat cache, else after its download; a failed download says so.
TEST_F(ChatingViewControllerTest, APictureTapOpensTheFullPictureInTheViewer) {
    QStringList shown;
    GXScreenRegistry::registerAction("IMGBigView::show", [&](pf::ViewController*, const QVariantMap& values) {
        shown << values.value("path").toString();
    });
    QImage pixels(40, 30, QImage::Format_RGB32);
    pixels.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixels.save(&buffer, "PNG");
    server.reply("GET", "/fileserver/file/", HttpTestServer::Reply::raw(png, "image/png"));
    // Off Wi-Fi the rows fetch no thumbnails of their own.
    pf::Reachability::shared().setStatusForTesting(pf::Reachability::NetworkStatus::ReachableViaWWAN);
    auto partner = conversation("u1", 0, 1);
    auto* screen = open(partner);
    struct Row {
        const char* name;
        const char* file;
        bool cached;
        bool served;
        bool toast;
    } rows[] = {
        {"cached", "/picture/c.jpg", true, true, false},
        {"downloaded", "/picture/d.jpg", false, true, false},
        {"download failed", "/picture/f.jpg", false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        shown.clear();
        server.clearRecord();
        const QString full = server.baseUrl() + "/fileserver/file/?filePath=" + row.file + "&w=40&h=30";
        const QString path = GXFileManager::chatFilePathForURL(QUrl(full));
        if (row.cached) pixels.save(path, "PNG");
        if (!row.served) server.reply("GET", "/fileserver/file/", HttpTestServer::Reply::notFound());
        ChatMsg m;
        m.m_msgType = "2";
        m.m_msgContent = full;
        m.m_senderId = "u1";
        ImageCell cell;
        cell.setUser(partner, m);
        screen->cellImageClick(&cell);
        ASSERT_TRUE(testing_support::spinUntil([&] { return GXActivity::counter() == 0; }));
        EXPECT_EQ(shown, row.toast ? QStringList() : QStringList{path});
        EXPECT_EQ(server.requestCount("/fileserver/file/"), row.cached ? 0 : 1);
        // Other requests of the screen (its pictures) may come after the download: look at the
        // download's own.
        const auto downloads = server.requests("/fileserver/file/");
        if (!row.cached && !downloads.isEmpty()) {
            EXPECT_TRUE(downloads.last().target.endsWith(QByteArray(row.file) + "&w=40&h=30"));
        }
        bool toast = false;
        for (pf::View* view : window->subviews()) {
            if (auto* tip = qobject_cast<GXTipView*>(view)) toast = toast || tip->title() == "下载大图失败";
        }
        EXPECT_EQ(toast, row.toast);
    }
    // The posts folder's viewer shows the cached picture over the window.
    IMGBigView::registerAction();
    ChatMsg cached;
    cached.m_msgType = "2";
    cached.m_msgContent = server.baseUrl() + "/fileserver/file/?filePath=/picture/c.jpg&w=40&h=30";
    cached.m_senderId = "u1";
    ImageCell cell;
    cell.setUser(partner, cached);
    screen->cellImageClick(&cell);
    IMGBigView* viewer = nullptr;
    for (pf::View* view : window->subviews())
        if (auto* big = qobject_cast<IMGBigView*>(view)) viewer = big;
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->imageView()->image().pixels().pixelColor(5, 5), QColor(Qt::darkGreen));
    pf::Reachability::resetForTesting();
}

TEST_F(ChatingViewControllerTest, MusicPlayingWhenTheChatOpensIsResumedOnLeaving) {
    for (const bool playing : {true, false}) {
        SCOPED_TRACE(playing ? "playing" : "stopped");
        pf::MusicPlayer::resetForTesting();
        pf::MusicPlayer::shared().setPlaybackStateForTesting(
            playing ? pf::MusicPlayer::PlaybackState::Playing : pf::MusicPlayer::PlaybackState::Stopped);
        auto* screen = open(conversation(playing ? "u1" : "u2", 0, 1));
        EXPECT_EQ(screen->inputBar()->shouldResumeIPod(), playing);
        screen->back();
        EXPECT_EQ(pf::MusicPlayer::shared().requests().size(), playing ? 1 : 0);
        flush();
    }
    pf::MusicPlayer::resetForTesting();
}

TEST_F(ChatingViewControllerTest, TheBarAndTheListMoveWithTheKeyboardAndNoBackSwipeStartsWhileEditing) {
    testing_support::OnScreenKeyboard drawn;  // the desktop's covers nothing and moves nothing
    auto* screen = open(conversation("u1", 0, 1));
    const double height = screen->view()->bounds().height();
    // The desktop may hand the field the focus when the screen shows: start from a closed keyboard.
    screen->inputBar()->dismissKeybord();
    clock.advance(1000);
    EXPECT_EQ(screen->inputBar()->frame().y(), height - 48);
    EXPECT_TRUE(UINavigationControllerBackSwipe::gestureShouldBegin(nav));
    screen->inputBar()->tfdInputbox()->becomeFirstResponder();
    clock.advance(1000);
    EXPECT_EQ(screen->inputBar()->frame().y(), height - pf::Keyboard::kOnScreenHeight - 48);
    EXPECT_EQ(screen->table()->frame().bottom(), height - pf::Keyboard::kOnScreenHeight - 48);
    EXPECT_TRUE(screen->isTextFieldEditing());
    EXPECT_FALSE(UINavigationControllerBackSwipe::gestureShouldBegin(nav));
    screen->inputBar()->dismissKeybord();
    clock.advance(1000);
    EXPECT_EQ(screen->inputBar()->frame().y(), height - 48);
    EXPECT_TRUE(UINavigationControllerBackSwipe::gestureShouldBegin(nav));
}

// Opened by the partner's code alone (no stored partner, no name): the history comes first, then
// the partner's profile, whose name becomes the title and the rows' partner.
TEST_F(ChatingViewControllerTest, OpenedByCodeAloneTheProfileAfterTheHistoryNamesThePartner) {
    server.reply(
        "POST", kHistory,
        HttpTestServer::Reply::ok(QJsonObject{{"list", QJsonArray{QJsonObject{{"type", "1"},
                                                                              {"content", "你好"},
                                                                              {"timeSend", "1767225500000"},
                                                                              {"codeSender", "u7"}}}}}));
    const QString profile = "/sid/findPersonService/vid/userInfo";
    server.reply(
        "POST", profile,
        HttpTestServer::Reply::ok(QJsonObject{{"codeUser", "u7"}, {"nameUser", "小红"}, {"codeSex", "2"}}));
    registerChatScreens();
    auto* screen = qobject_cast<ChatingViewController*>(
        GXScreenRegistry::pushScreen(nav, "ChatingViewController", {{"userCode", "u7"}}));
    ASSERT_NE(screen, nullptr);
    screen->view();
    EXPECT_EQ(screen->navbar()->title(), "");
    ASSERT_TRUE(testing_support::spinUntil([&] { return server.requestCount(kHistory) == 1; }));
    ASSERT_TRUE(testing_support::spinUntil([&] {
        return server.requestCount(profile) == 1 && screen->user()->f_name == "小红";
    })) << server.requestCount(profile);
    EXPECT_EQ(screen->navbar()->title(), "小红");
    EXPECT_EQ(screen->user()->f_name, "小红");
    EXPECT_EQ(screen->table()->numberOfSections(), 1);

    // A partner known by name keeps the title it opened with.
    server.clearRecord();
    auto known = conversation("u8", 0, 1);
    known->f_name = "小明";
    message(known, "1", "在吗", 1000, "u8");
    server.reply("POST", profile,
                 HttpTestServer::Reply::ok(QJsonObject{{"codeUser", "u8"}, {"nameUser", "别名"}}));
    auto* chat = open(known);
    ASSERT_TRUE(testing_support::spinUntil([&] { return known->f_name == "别名"; }));
    EXPECT_EQ(chat->navbar()->title(), "小明");
}

// The system conversation has no input bar to see: its field draws nothing over the last card.
// In an ordinary one, a tap on the list while typing closes the keyboard; otherwise the rows
// take the tap.
TEST_F(ChatingViewControllerTest, TheSystemBarIsHiddenAndATapOnTheListClosesTheKeyboard) {
    auto* system = open(conversation("100", 0, 1));
    EXPECT_FALSE(system->inputBar()->tfdInputbox()->isVisibleTo(system->view()));
    EXPECT_FALSE(system->inputBar()->isUserInteractionEnabled());

    auto* screen = open(conversation("u1", 0, 1));
    ASSERT_TRUE(screen->inputBar()->tfdInputbox()->isVisibleTo(screen->view()));
    auto taps = screen->table()->gestureRecognizers();
    pf::TapGestureRecognizer* tap = nullptr;
    for (pf::GestureRecognizer* g : taps)
        if (auto* t = qobject_cast<pf::TapGestureRecognizer*>(g)) tap = t;
    ASSERT_NE(tap, nullptr);
    screen->inputBar()->tfdInputbox()->becomeFirstResponder();
    clock.advance(1000);
    ASSERT_TRUE(screen->isTextFieldEditing());
    tap->fireForTesting(QPointF(100, 100));
    clock.advance(1000);
    EXPECT_FALSE(screen->isTextFieldEditing());
    EXPECT_EQ(screen->inputBar()->frame().y(), screen->view()->bounds().height() - 48);
}

// Opened by name from another screen (a member list, a user's page): the messages list learns whose
// conversation is on screen, and the screen knows whether it opened a listed conversation or one the
// opener has just stored.
TEST_F(ChatingViewControllerTest, OpenedByNameTheMessagesListLearnsThePartnerAndHowItOpened) {
    registerChatScreens();
    struct Row {
        const char* name;
        const char* code;
        bool stored;
        bool newPartner;
        bool fromOtherData;
        bool inChattingSection;
    } rows[] = {
        {"a listed conversation", "u7", true, false, false, true},
        {"a partner the opener has just stored", "u8", true, true, true, false},
        {"nobody stored yet", "u9", false, false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::shared_ptr<Chatter> stored;
        if (row.stored) stored = conversation(row.code, 0, 1);
        auto* screen = qobject_cast<ChatingViewController*>(GXScreenRegistry::pushScreen(
            nav, "ChatingViewController", {{"userCode", row.code}, {"newPartner", row.newPartner}}));
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->user());
        EXPECT_EQ(screen->user()->f_id, row.code);
        EXPECT_EQ(screen->user()->f_receiverId, "me");
        if (stored) {
            EXPECT_EQ(screen->user()->rowId, stored->rowId);
        }
        EXPECT_EQ(screen->fromOtherData(), row.fromOtherData);
        EXPECT_EQ(screen->inChattingSection(), row.inChattingSection);
        EXPECT_EQ(inbox->currentChaterId(), row.code);
        nav->popToRootViewController(false);
        flush();
    }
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

// The shell posts the server's refusal notice as it parsed it; the open chat shows it only when it
// concerns its own partner.
TEST_F(ChatingViewControllerTest, APartnersRefusalShowsItsMessageAndAnotherUsersShowsNothing) {
    open(conversation("u5", 0, kNow));
    const auto toasts = [&] {
        QStringList titles;
        for (pf::View* view : window->subviews()) {
            if (auto* tip = qobject_cast<GXTipView*>(view)) titles << tip->title();
        }
        return titles;
    };
    const auto refuse = [](const QString& code, const QString& text) {
        auto notice =
            GXIMMessage::imMessageFromDic(QVariantMap{{"type", "16"}, {"codeUser", code}, {"message", text}});
        pf::NotificationCenter::defaultCenter().postNotificationName("cannotsendmsg", nullptr,
                                                                     {{"msg", QVariant::fromValue(notice)}});
    };
    refuse("u6", "对方拒绝接收你的消息");
    EXPECT_FALSE(toasts().contains("对方拒绝接收你的消息"));
    refuse("u5", "对方已把你拉黑");
    EXPECT_TRUE(toasts().contains("对方已把你拉黑"));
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
    void inputBarSendImage(const QString& address) override {
        images << address;
        EXPECT_TRUE(QFile::exists(GXFileManager::chatFilePathForURL(QUrl(address))));
    }
    QStringList images;
    void inputBarSendAudio(const QString& address, const QString& duration) override {
        sent << duration;
        EXPECT_TRUE(QFile::exists(GXFileManager::chatFilePathForURL(QUrl(address))));
    }
    QStringList sent;
    std::unique_ptr<GXChatInputBar> bar;
    std::unique_ptr<pf::View> host;

    // A recording's end and a chat file are written off the window's thread: their answers come
    // from the event loop.
    static void settle() {
        testing_support::spin();
        EXPECT_TRUE(testing_support::spinUntil([] { return pf::Dispatcher::backgroundPending() == 0; }));
        testing_support::spin();
    }
};

// A picture's and a voice note's address lie on the main host's file server whether the
// configuration ends the host with a slash or not (the checked-in one does not), and name a file
// of the chat folder.
TEST_F(RecordingTest, MediaAddressesLieOnTheMainHostsFileServer) {
    const QString base = server.baseUrl();
    for (const QString& host : {base, base + "/"}) {
        SCOPED_TRACE(host.toStdString());
        context.reset();
        context.emplace(QVariantMap{{"mainservicehost", host}});
        const QString picture = GXChatInputBar::pictureAddress(1700000000000, QSizeF(640, 480));
        EXPECT_EQ(picture, base + "/fileserver/file/?filePath=/picture/1700000000000.jpg&w=640&h=480");
        EXPECT_FALSE(GXFileManager::chatFilePathForURL(QUrl(picture)).isEmpty());
        const QString voice = GXChatInputBar::audioAddress(1700000000000);
        EXPECT_EQ(voice, base + "/fileserver/file/?filePath=/audio/1700000000000.caf");
        EXPECT_FALSE(GXFileManager::chatFilePathForURL(QUrl(voice)).isEmpty());
    }
}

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
        settle();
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
        settle();
        EXPECT_EQ(sent, QStringList{row.duration});
        // Still holding, then releasing: nothing more.
        clock.advance(10000);
        bar->completeRecored();
        settle();
        EXPECT_EQ(sent, QStringList{row.duration});
    }
}

// When the overlay does not end a recording, the recorder stops itself at "audioSeconds" + 1 s
// and its finish report sends the note once; the release afterwards sends nothing more.
TEST_F(RecordingTest, TheRecordersOwnMaximumSendsOnce) {
    struct Row {
        const char* name;
        QVariant audioSeconds;
        qint64 maximumMs;
        const char* duration;
    } rows[] = {
        {"absent: 31 s", QVariant(), 31000, "00:30"},
        {"10: 11 s", 10, 11000, "00:10"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sent.clear();
        if (row.audioSeconds.isValid()) {
            pf::UserDefaults::standardUserDefaults().setObject(row.audioSeconds, "audioSeconds");
        } else {
            pf::UserDefaults::standardUserDefaults().removeObjectForKey("audioSeconds");
        }
        EXPECT_EQ(GXChatInputBar::maximumRecordingSeconds() * 1000, row.maximumMs);
        bar->recordButtonClick();
        bar->startRecord();
        ASSERT_TRUE(bar->recordingTipView());
        bar->recordingTipView()->setDelegate(nullptr);  // the count-down ends nothing
        clock.advance(row.maximumMs - 1);
        EXPECT_TRUE(sent.isEmpty());
        EXPECT_TRUE(bar->isRecording());
        clock.advance(1);
        settle();
        EXPECT_EQ(sent, QStringList{row.duration});
        EXPECT_FALSE(bar->isRecording());
        EXPECT_TRUE(bar->btnRecord()->isHidden());
        EXPECT_FALSE(bar->btnMedia()->isHidden());
        clock.advance(5000);
        bar->completeRecored();
        settle();
        EXPECT_EQ(sent, QStringList{row.duration});
        bar->recordingTipView()->setDelegate(bar.get());
    }
}

// Music that plays when a recording starts is paused and plays again after it, however the
// recording ends; music that was not playing is left alone.
TEST_F(RecordingTest, MusicIsPausedForARecordingAndPlaysAgainAfterIt) {
    using State = pf::MusicPlayer::PlaybackState;
    using Request = pf::MusicPlayer::Request;
    enum class End { Release, Cancel, Maximum };
    struct Row {
        const char* name;
        State music;
        qint64 holdMs;
        End end;
        QList<Request> requests;
    } rows[] = {
        {"sent", State::Playing, 2000, End::Release, {Request::Pause, Request::Play}},
        {"too short", State::Playing, 1000, End::Release, {Request::Pause, Request::Play}},
        {"cancelled", State::SeekingForward, 3000, End::Cancel, {Request::Pause, Request::Play}},
        {"the recorder's maximum",
         State::SeekingBackward,
         31000,
         End::Maximum,
         {Request::Pause, Request::Play}},
        {"music paused", State::Paused, 2000, End::Release, {}},
        {"no music", State::Stopped, 2000, End::Release, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bar = std::make_unique<GXChatInputBar>(this);
        bar->setHost(host.get());
        pf::MusicPlayer::resetForTesting();
        pf::MusicPlayer::shared().setPlaybackStateForTesting(row.music);
        bar->recordButtonClick();
        bar->startRecord();
        if (row.end == End::Maximum) bar->recordingTipView()->setDelegate(nullptr);
        EXPECT_EQ(pf::MusicPlayer::shared().requests().size(), row.requests.isEmpty() ? 0 : 1);
        clock.advance(row.holdMs);
        if (row.end == End::Release) bar->completeRecored();
        if (row.end == End::Cancel) bar->cancelRecord();
        settle();
        EXPECT_EQ(pf::MusicPlayer::shared().requests(), row.requests);
        EXPECT_FALSE(bar->btnMedia()->isHidden());
        EXPECT_TRUE(bar->btnKeybord()->isHidden());
    }
    pf::MusicPlayer::resetForTesting();
}

TEST_F(RecordingTest, PickedPicturesAreShrunkAndKeyedByTimeAndSize) {
    struct Row {
        const char* name;
        QSize size;
        qint64 bytes;
        const char* key;
    } rows[] = {
        {"small picture unchanged", QSize(320, 480), 150 * 1024, "&w=320&h=480"},
        {"large picture shrunk", QSize(3000, 2000), 2 * 1024 * 1024, "&w=1200&h=800"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        images.clear();
        QImage picture(row.size, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        pf::ImagePicker::shared().enqueuePickForTesting({picture, row.bytes, "p.jpg"});
        bar->imageButtonClick();
        settle();
        ASSERT_EQ(images.size(), 1);
        EXPECT_TRUE(images[0].endsWith(row.key)) << images[0].toStdString();
        EXPECT_TRUE(images[0].contains(QString("/picture/%1.jpg").arg(clock_now())))
            << images[0].toStdString();
        EXPECT_FALSE(QImage(GXFileManager::chatFilePathForURL(QUrl(images[0]))).isNull());
    }
}

// A picture or a voice note whose file the disk does not take is not sent (its message would name
// a file that is not there): the student is told, and nothing is left in the chat folder. For a
// voice note that is the chat folder's copy or the recorder's own file, whichever fails.
TEST_F(RecordingTest, AChatFileTheDiskDoesNotTakeIsNotSentAndTheStudentIsTold) {
    using Step = pf::DurableFile::Step;
    const auto recordNote = [&] {
        bar->recordButtonClick();
        bar->startRecord();
        clock.advance(2000);
        bar->completeRecored();
        settle();
    };
    const auto noteAddress = [&] {
        return GXFileManager::chatFilePathForURL(
            QUrl(GXChatInputBar::audioAddress(pf::Clock::shared().wallTime() + 2000)));
    };
    struct Row {
        const char* name;
        std::function<QString()> path;  // the chat file the message would name
        std::function<void()> send;
        std::function<QString()> failing{};  // the file the disk does not take; unset: path
    } rows[] = {
        {"picture",
         [&] {
             return GXFileManager::chatFilePathForURL(
                 QUrl(GXChatInputBar::pictureAddress(pf::Clock::shared().wallTime(), QSizeF(320, 480))));
         },
         [&] {
             QImage picture(QSize(320, 480), QImage::Format_RGB32);
             picture.fill(Qt::darkCyan);
             pf::ImagePicker::shared().enqueuePickForTesting({picture, 150 * 1024, "p.jpg"});
             bar->imageButtonClick();
             settle();
         }},
        {"voice note", noteAddress, recordNote},
        {"voice note, the recorder's own file", noteAddress, recordNote, &GXChatInputBar::recordingPath},
    };
    for (const Row& row : rows) {
        for (const Step step : {Step::Open, Step::Sync, Step::Rename}) {
            SCOPED_TRACE(QStringLiteral("%1, step %2").arg(row.name).arg(int(step)).toStdString());
            images.clear();
            sent.clear();
            testing_support::takeToasts(*window);
            const QString path = row.path();
            {
                testing_support::DiskFault fault(step, row.failing ? row.failing() : path);
                row.send();
            }
            EXPECT_TRUE(images.isEmpty());
            EXPECT_TRUE(sent.isEmpty());
            EXPECT_FALSE(QFile::exists(path));
            EXPECT_EQ(testing_support::takeToasts(*window), QStringList{"保存失败，请检查存储空间"});
            clock.advance(1000);  // the next file gets a name of its own
        }
    }
}

// A picture's and a voice note's files are written off the window's thread: the message goes once
// its file is in place, and an answer that comes after the bar went reaches nothing.
TEST_F(RecordingTest, ChatFilesAreWrittenOffTheWindowsThreadAndTheMessageWaitsForThem) {
    using Step = pf::DurableFile::Step;
    // The disk holds every write at its start until released, and says what the window's thread
    // synced.
    struct Disk {
        std::mutex mutex;
        std::condition_variable released;
        bool holding = false;
        QStringList syncedOnTheWindowsThread;
    };
    auto disk = std::make_shared<Disk>();
    QThread* window = QThread::currentThread();
    pf::DurableFile::setFaultForTesting([disk, window](Step step, const QString& path) {
        std::unique_lock lock(disk->mutex);
        if (step == Step::Sync && QThread::currentThread() == window)
            disk->syncedOnTheWindowsThread << QFileInfo(path).fileName();
        if (step == Step::Open)
            disk->released.wait_for(lock, std::chrono::seconds(10), [&] { return !disk->holding; });
        return false;
    });
    const auto hold = [disk](bool holding) {
        {
            std::lock_guard lock(disk->mutex);
            disk->holding = holding;
        }
        disk->released.notify_all();
    };
    const struct {
        const char* name;
        std::function<void()> send;
        const QStringList& messages;
    } rows[] = {
        {"picture",
         [&] {
             QImage picture(QSize(320, 480), QImage::Format_RGB32);
             picture.fill(Qt::darkCyan);
             pf::ImagePicker::shared().enqueuePickForTesting({picture, 150 * 1024, "p.jpg"});
             bar->imageButtonClick();
             testing_support::spin();
         },
         images},
        {"voice note",
         [&] {
             bar->recordButtonClick();
             bar->startRecord();
             clock.advance(2000);
             bar->completeRecored();
             testing_support::spin();
         },
         sent},
    };
    for (const auto& row : rows) {
        for (const bool barGoes : {false, true}) {
            SCOPED_TRACE(
                QStringLiteral("%1%2").arg(row.name, barGoes ? ", the bar goes first" : "").toStdString());
            images.clear();
            sent.clear();
            bar = std::make_unique<GXChatInputBar>(this);
            bar->setHost(host.get());
            hold(true);
            row.send();
            // The message waits for its file (the delegate checks the file is there).
            EXPECT_TRUE(row.messages.isEmpty());
            if (barGoes) bar.reset();
            hold(false);
            settle();
            EXPECT_EQ(row.messages.size(), barGoes ? 0 : 1);
            clock.advance(1000);  // the next file gets a name of its own
        }
    }
    pf::DurableFile::setFaultForTesting({});
    std::lock_guard lock(disk->mutex);
    EXPECT_EQ(disk->syncedOnTheWindowsThread, QStringList());
}

// Screenshots of the tab with badges and of one conversation with every kind of row, written into
// $CAMPUS_CHAT_SHOTS when that is set.
TEST_F(ChatingViewControllerTest, ScreenshotsOfTheTabAndAConversationAreNotBlank) {
    const QString out = qEnvironmentVariable("CAMPUS_CHAT_SHOTS");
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
    if (!out.isEmpty()) tabShot.save(out + "/chat-tab.png");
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
    if (!out.isEmpty()) chatShot.save(out + "/chat-conversation.png");
    EXPECT_FALSE(pf::Render::isBlank(chatShot));
}

namespace {

// A picture row that leaves the table does not take its upload with it: the message ends sent
// or visibly failed, never left sending.
TEST_F(ChatingViewControllerTest, APictureWhoseRowGoesAwayStillFinishesItsUpload) {
    QuietChatHost host;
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

}  // namespace CAMPUS_TEST_FILE
}  // namespace
