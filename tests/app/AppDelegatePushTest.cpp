// Push: the token's arrival, registration and binding; opened payloads; the life cycle; the chat
// store's opening.
#include "ShellTestSupport.h"

#include "services/DatabaseManager.h"

#include "app/GXTabBarController.h"
#include "chat/ChatStoreProblem.h"
#include "chat/FriendViewController.h"
#include "chat/GXChatStore.h"
#include "kit/GXTipView.h"
#include "platform/Dispatcher.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "router/GXScreenRegistry.h"
#include "services/TARVELPush.h"
#include "support/ScreenToasts.h"

#include "../chat/FullDisk.h"
#include "../chat/OldChatStore.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using Reply = peers::HttpTestServer::Reply;

const QByteArray kToken = QByteArray::fromHex("0a1b2c3d4e5f60718293a4b5c6d7e8f9");
const QString kRegister = "/plugins/pushApi/iphone_register";
const QString kBinding = "/pushbound/bound";

class AppDelegatePushTest : public ShellTest {
protected:
    // Whether a label shown inside view (the view itself included) holds exactly text.
    static bool showsText(const pf::View* view, const QString& text) {
        if (!view || view->isHidden()) return false;
        if (auto* label = qobject_cast<const pf::Label*>(view); label && label->text() == text) return true;
        const QList<pf::View*> subviews = view->subviews();
        return std::any_of(subviews.cbegin(), subviews.cend(),
                           [&](const pf::View* sub) { return showsText(sub, text); });
    }
};

TEST_F(AppDelegatePushTest, ATokenIsRegisteredThenBoundToTheUser) {
    server.reply("POST", kRegister, Reply::json(QJsonObject{{"result", "I1001"}}));
    server.reply("POST", kBinding, Reply::ok());
    launch();
    ASSERT_EQ(pf::PushService::shared().registrationRequests(), QList<int>{7});
    defaults().setObject("10001", "username");

    application->deliverDeviceToken(QByteArray());  // an empty token is ignored
    EXPECT_FALSE(defaults().objectForKey("pushtoken").isValid());
    const int pending = pf::Clock::shared().pendingCount(delegate);
    application->deliverDeviceToken(kToken);
    EXPECT_EQ(defaults().dataForKey("pushtoken"), kToken);
    ASSERT_TRUE(waitForRequests(kRegister));
    // The push service's answer schedules the binding.
    ASSERT_TRUE(
        testing_support::spinUntil([&] { return pf::Clock::shared().pendingCount(delegate) > pending; }));
    const auto registration = server.requests(kRegister).front();
    EXPECT_EQ(registration.formField("codeApp"), "campus-test");
    EXPECT_EQ(registration.formField("clientSecret"), "push-key");
    // The binding follows one second after the push service's "I1001".
    clock.advance(999);
    settle();
    EXPECT_EQ(server.requestCount(kBinding), 0);
    clock.advance(1);
    ASSERT_TRUE(waitForRequests(kBinding));
    const auto binding = server.requests(kBinding).front();
    EXPECT_EQ(binding.formField("token"), TARVELPush::tokenDescription(kToken));
    EXPECT_EQ(binding.formField("codeUser"), "10001");
}

TEST_F(AppDelegatePushTest, ARefusedRegistrationIsNotBound) {
    server.reply("POST", kRegister, Reply::json(QJsonObject{{"result", "E2001"}}));
    defaults().setObject("10001", "username");
    launch();
    application->deliverDeviceToken(kToken);
    ASSERT_TRUE(waitForRequests(kRegister));
    settle();
    clock.advance(2000);
    settle();
    EXPECT_EQ(server.requestCount(kBinding), 0);
}

TEST_F(AppDelegatePushTest, AStoredTokenIsOnlyBoundAgainAndNeverForNobody) {
    defaults().setObject(kToken, "pushtoken");
    launch();
    EXPECT_TRUE(pf::PushService::shared().registrationRequests().isEmpty());
    // No user code yet: the binding waits for a login.
    delegate->registerAPNS();
    settle();
    EXPECT_EQ(server.requestCount(kBinding), 0);

    defaults().setObject("10002", "username");
    delegate->registerAPNS();
    ASSERT_TRUE(waitForRequests(kBinding));
    settle();
    EXPECT_EQ(server.requestCount(kBinding), 1);
    EXPECT_EQ(server.requests(kBinding).front().formField("codeUser"), "10002");
    EXPECT_TRUE(pf::PushService::shared().registrationRequests().isEmpty());
}

TEST_F(AppDelegatePushTest, OpenedPushesAreRoutedByTheirType) {
    struct Case {
        const char* type;
        bool active;
        const char* pushed;        // screen on the current tab afterwards, "" for none
        const char* conversation;  // conversation opened by the messages tab, "" for none
    };
    const Case cases[] = {
        {"201", false, "DynamicDetailController", ""},
        {"209", false, "DynamicDetailController", ""},
        {"201", true, "", ""},
        {"210", false, "", ""},
        {"206", false, "", "55"},
        {"101", false, "", "100"},
        {"999", false, "", ""},
    };
    launchToTabs();
    pf::NavigationController* nav = delegate->currentNavController();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.active ? " active" : " background"));
        nav->popToRootViewController(false);
        flush();
        delegate->setLaunchDictionary({});
        application->setApplicationIconBadgeNumber(3);
        const int opened = delegate->friendController()->openedConversations().size();
        if (c.active)
            application->moveToForeground();
        else
            application->moveToBackground();
        application->setApplicationIconBadgeNumber(3);
        application->deliverRemoteNotification({{"type", c.type}, {"url", "55"}});
        clock.advance(499);
        EXPECT_EQ(nav->viewControllers().size(), 1);
        clock.advance(1 + 1000);
        if (*c.pushed) {
            ASSERT_EQ(nav->viewControllers().size(), 2);
            EXPECT_STREQ(nav->topViewController()->metaObject()->className(), c.pushed);
            EXPECT_EQ(nav->topViewController()->property("initpostid").toString(), "55");
            EXPECT_EQ(application->applicationIconBadgeNumber(), 0);
            EXPECT_TRUE(delegate->launchDictionary().isEmpty());
        } else {
            EXPECT_EQ(nav->viewControllers().size(), 1);
        }
        const QStringList conversations = delegate->friendController()->openedConversations();
        if (*c.conversation) {
            ASSERT_EQ(conversations.size(), opened + 1);
            EXPECT_EQ(conversations.last(), c.conversation);
        } else {
            EXPECT_EQ(conversations.size(), opened);
        }
        application->moveToForeground();
    }
}

TEST_F(AppDelegatePushTest, AGradePushOpensTheGradeQueryOnTheCurrentTab) {
    launchToTabs();
    QList<pf::ViewController*> from;
    QVariantMap info;
    GXScreenRegistry::registerAction("GradeManager::enterGradeQueryWithNavController",
                                     [&](pf::ViewController* nav, const QVariantMap& payload) {
                                         from << nav;
                                         info = payload;
                                     });
    application->moveToBackground();
    application->deliverRemoteNotification({{"type", "215"}, {"url", "55"}});
    clock.advance(500);
    GXScreenRegistry::registerAction("GradeManager::enterGradeQueryWithNavController",
                                     [](pf::ViewController*, const QVariantMap&) {});
    EXPECT_EQ(from, QList<pf::ViewController*>{delegate->currentNavController()});
    EXPECT_EQ(info.value("type").toString(), "215");
    EXPECT_TRUE(delegate->launchDictionary().isEmpty());
}

TEST_F(AppDelegatePushTest, LifeCycleTakesTheChatOfflineAndBackAndHandsOpenedAddressesOn) {
    launch();
    chat->clearCalls();
    application->moveToBackground();
    EXPECT_EQ(chat->calls(), QStringList{"disconnect"});
    chat->clearCalls();
    application->moveToForeground();
    EXPECT_TRUE(chat->calls().isEmpty());  // no chat authentication yet
    delegate->setShouldReconnect(true);
    application->moveToBackground();
    application->setApplicationIconBadgeNumber(4);
    chat->clearCalls();
    application->moveToForeground();
    EXPECT_EQ(chat->calls(), QStringList{"connect"});
    EXPECT_EQ(application->applicationIconBadgeNumber(), 0);

    EXPECT_TRUE(application->deliverOpenURL(QUrl("wb123://response?state=1")));
    EXPECT_EQ(delegate->openurl(), "wb123://response?state=1");
    EXPECT_EQ(ShareManager::instance().openedURLs(), QList<QUrl>{QUrl("wb123://response?state=1")});
}

TEST_F(AppDelegatePushTest, ChatStoreStartsEmptyWhenItsFileIsDamagedAndRefusesWritesWhenItCannotBeMade) {
    const QString path = GXFileManager::documentPath() + "/" + GXChatStore::kFileName;
    QDir().mkpath(GXFileManager::documentPath());
    {
        QFile damaged(path);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(4096, 'x'));
    }
    launch();
    GXChatStore* store = delegate->managedObjectContext();
    ASSERT_TRUE(store);
    EXPECT_EQ(delegate->managedObjectContext(), store);
    EXPECT_TRUE(store->isPersistent());
    EXPECT_TRUE(store->wasRecreated());
    QSqlQuery query(store->database());
    EXPECT_TRUE(query.exec("INSERT INTO Chatter (f_id, f_name) VALUES ('10002', '小红')"));
    store->markChanged();
    application->fireWillResignActiveForTesting();
    EXPECT_FALSE(store->hasChanges());

    // A path that cannot hold a file: the store is an empty one in memory that refuses every write
    // (nothing counts as kept that is not in the file; the chat's messages wait on the server).
    const QString blocked = GXFileManager::documentPath() + "/blocked";
    QDir().mkpath(blocked + "/" + GXChatStore::kFileName + "/inside");
    GXChatStore fallback(blocked + "/" + GXChatStore::kFileName);
    EXPECT_FALSE(fallback.isPersistent());
    QSqlQuery memory(fallback.database());
    EXPECT_FALSE(memory.exec("INSERT INTO ChatMsg (m_circleId, m_flagRead) VALUES ('7', 0)"));
    EXPECT_TRUE(memory.exec("SELECT count(*) FROM ChatMsg") && memory.next());
    EXPECT_EQ(memory.value(0).toInt(), 0);
    memory.finish();
    EXPECT_FALSE(fallback.canWrite());
}

TEST_F(AppDelegatePushTest, PartnerLookUpsReadAndWriteTheChatStore) {
    launch();
    // Before the store is opened the look-ups find nothing.
    EXPECT_EQ(DatabaseManager::getSpecificUserById("10002"), nullptr);
    GXChatStore* store = delegate->managedObjectContext();
    ASSERT_TRUE(store);

    auto made = DatabaseManager::getSpecificUser(
        {{"codeUser", "10002"}, {"nameUser", "小红"}, {"iconUser", "/i/2.png"}});
    ASSERT_TRUE(made);
    auto again = DatabaseManager::getSpecificUserById("10002");
    EXPECT_EQ(again, made);  // the same record while it is held
    made->setName("小红红");
    delegate->saveContext();
    EXPECT_FALSE(store->hasChanges());
    QSqlQuery unread(store->database());
    ASSERT_TRUE(
        unread.exec("INSERT INTO ChatMsg (m_circleId, m_flagRead) VALUES ('7', 0), ('7', 1), ('8', 0)"));
    EXPECT_EQ(store->countUnreadCircleMessages("7"), 1);
    made.reset();
    again.reset();

    // A new launch reads what the last one saved.
    application.reset();
    flush();
    launch();
    delegate->managedObjectContext();
    auto stored = DatabaseManager::getSpecificUserById("10002");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name(), "小红红");
    EXPECT_EQ(stored->iconUrl(), "/i/2.png");
    // An unknown user code becomes a new, saved partner.
    auto fresh = DatabaseManager::getSpecificUserById("10003");
    ASSERT_TRUE(fresh);
    QSqlQuery count(delegate->managedObjectContext()->database());
    ASSERT_TRUE(count.exec("SELECT count(*) FROM Chatter") && count.next());
    EXPECT_EQ(count.value(0).toInt(), 2);
}

// The student reads what kept the chat store from keeping messages: a damaged store set aside (once,
// at the opening or when a write met the damage), a full disk, or messages not saved while the
// store writes again (the server sends them again) - never a full disk that is none, and the same
// words never twice in a run.
TEST_F(AppDelegatePushTest, EachChatStoreProblemIsToldForWhatItIs) {
    const QString folder = GXFileManager::documentPath();
    const QString path = folder + "/" + GXChatStore::kFileName;
    const QString setAside = "聊天记录文件已损坏，已另存备份，新消息将保存在新的记录中";
    const QString diskFull = "手机存储空间不足，新消息暂时无法保存";
    const QString notSavedNow = "新消息暂时无法保存，稍后将重新接收";
    QDir().mkpath(folder);
    // The store's words at a launch wait for the tabs to stand (the splash faded).
    auto standTabs = [&] {
        for (int ms = 0; ms < 4000; ms += 100) {
            clock.advance(100);
            flush();
        }
    };
    auto reopen = [&] {
        application.reset();
        flush();
        launch();
        delegate->managedObjectContext();
        standTabs();
        return testing_support::takeToasts(*delegate->window());
    };
    {
        QFile damaged(path);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(4096, 'x'));
    }
    launch();
    delegate->managedObjectContext();
    standTabs();
    EXPECT_EQ(testing_support::takeToasts(*delegate->window()), QStringList{setAside});
    delegate->chatMessagesNotSaved();
    // The whole-file check follows the log's checkpoint on the store's syncing thread.
    ASSERT_TRUE(testing_support::spinUntil([&] {
        return !delegate->managedObjectContext()->checkpointPending() &&
               pf::Dispatcher::backgroundPending() == 0;
    }));
    EXPECT_EQ(testing_support::takeToasts(*delegate->window()), QStringList{notSavedNow});

    // Damage past the first page that a write met: set aside and told once.
    {
        GXChatStore* store = delegate->managedObjectContext();
        QSqlQuery fill(store->database());
        for (int i = 0; i < 50; ++i)
            ASSERT_TRUE(fill.exec(QString("INSERT INTO ChatMsg (m_msgContent) VALUES ('%1')")
                                      .arg(QString(500, QChar('a' + i % 26)))));
    }
    EXPECT_TRUE(reopen().isEmpty());
    application.reset();
    flush();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(4096 * 5));
        file.write(QByteArray(4096, char(0xA5)));
    }
    EXPECT_TRUE(reopen().isEmpty());  // nothing read it yet
    delegate->chatMessagesNotSaved();
    // The store answers once it has read its whole file, off the main thread, and carried what
    // reads of it into a new one, on a thread of its own (the store is on its file again then).
    // The whole-file check follows the log's checkpoint on the store's syncing thread.
    ASSERT_TRUE(testing_support::spinUntil([&] {
        return !delegate->managedObjectContext()->checkpointPending() &&
               pf::Dispatcher::backgroundPending() == 0;
    }));
    clock.advance(0);
    ASSERT_TRUE(testing_support::spinUntil([&] { return delegate->managedObjectContext()->isPersistent(); }));
    clock.advance(0);
    EXPECT_EQ(testing_support::takeToasts(*delegate->window()), QStringList{setAside});
    EXPECT_EQ(QDir(folder).entryList({QString(GXChatStore::kFileName) + ".unreadable-*"}).size(), 2);

    // A store another instance holds, then a full disk, in one run: nothing is kept, and the student
    // reads each problem once, whether the opening or the chat's login (messages it could not save)
    // met it.
    application.reset();
    flush();
    {
        FullDisk disk(folder);
        auto other = std::make_unique<GXChatStore>(path);
        ASSERT_TRUE(other->isPersistent());
        EXPECT_EQ(reopen(), QStringList{"聊天记录正被其他程序使用，新消息暂时无法保存，稍后将重新接收"});
        GXChatStore* store = delegate->managedObjectContext();
        EXPECT_FALSE(store->isPersistent());
        delegate->chatMessagesNotSaved();
        EXPECT_TRUE(testing_support::takeToasts(*delegate->window()).isEmpty());
        other.reset();
        ASSERT_TRUE(store->canWrite());
        disk.setFull(true);
        delegate->chatMessagesNotSaved();
        EXPECT_EQ(testing_support::takeToasts(*delegate->window()), QStringList{diskFull});
        delegate->chatMessagesNotSaved();
        EXPECT_TRUE(testing_support::takeToasts(*delegate->window()).isEmpty());
        application.reset();
        flush();

        // A store of an older build whose upgrade waits for room: its history cannot be viewed
        // until the upgrade is done, and new messages wait on the server.
        disk.setFull(false);
        for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(path + suffix);
        writeVersion4Layout(path, "old store");
        disk.setFull(true);
        EXPECT_EQ(reopen(), QStringList{"手机存储空间不足，聊天记录升级完成前无法查看，新消息暂时无法保存"});
        EXPECT_FALSE(delegate->managedObjectContext()->isPersistent());
        application.reset();
        flush();
    }
}

// The chat store's words at a launch, whatever kept it from its file: drawn once the tabs stand
// (the store opens at the hand-over, under the splash picture), readable for as long as they take
// to read, once, and alone (the messages tab does not add words of its own); while the store is
// off its file the messages list itself says its history could not be read.
TEST_F(AppDelegatePushTest, TheChatStoresWordsAreReadOnceTheTabsStand) {
    const QString folder = GXFileManager::documentPath();
    const QString path = folder + "/" + GXChatStore::kFileName;
    const QString splash = server.baseUrl() + "/splash/one.png";
    std::optional<FullDisk> disk;
    std::unique_ptr<GXChatStore> other;
    struct Case {
        const char* name;
        std::function<void()> before;
        QString words;
        bool offFile;
    } cases[] = {
        {"a damaged file",
         [&] {
             QFile damaged(path);
             ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
             damaged.write(QByteArray(4096, 'x'));
         },
         "聊天记录文件已损坏，已另存备份，新消息将保存在新的记录中", false},
        {"a file another program holds", [&] { other = std::make_unique<GXChatStore>(path); },
         "聊天记录正被其他程序使用，新消息暂时无法保存，稍后将重新接收", true},
        {"an upgrade waiting for room",
         [&] {
             disk.emplace(folder);
             writeVersion4Layout(path, "old store");
             disk->setFull(true);
         },
         "手机存储空间不足，聊天记录升级完成前无法查看，新消息暂时无法保存", true},
        {"a file that cannot be made", [&] { ASSERT_TRUE(QDir().mkpath(path + "/inside")); },
         "聊天记录无法读取，新消息暂时无法保存，稍后将重新接收", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        // A cached splash picture lies over the tabs from the hand-over until it has faded.
        defaults().setObject(splash, "flashimageurl");
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(folder + "/" + GXFileManager::fileNameFromURL(QUrl(splash))));
        c.before();
        launch();

        // Watched as the student sees the window: the toasts shown, and for how long the store's
        // words lie readable (drawn at least half opaque, nothing over them) over tabs that stand (their
        // fades and the watch's steps take up to half a second).
        QSet<const GXTipView*> shown;
        QStringList told;
        qint64 readableMs = 0;
        for (int ms = 0; ms < 15000; ms += 100) {
            pf::Window* window = delegate->window();
            const bool standing = qobject_cast<GXTabBarController*>(window->rootViewController()) &&
                                  !window->viewWithTag(AppDelegate::kFlashImageTag);
            const QList<pf::View*> layers = window->subviews();
            for (int i = 0; i < layers.size(); ++i) {
                auto* tip = qobject_cast<const GXTipView*>(layers[i]);
                if (!tip) continue;
                if (!shown.contains(tip)) {
                    shown.insert(tip);
                    told << tip->title();
                }
                const bool covered = std::any_of(layers.begin() + i + 1, layers.end(), [&](pf::View* above) {
                    return !above->isHidden() && above->effectiveAlpha() > 0.02 &&
                           above->frame().intersects(tip->frame());
                });
                if (standing && tip->title() == c.words && !tip->isHidden() && tip->effectiveAlpha() > 0.5 &&
                    !covered)
                    readableMs += 100;
            }
            clock.advance(100);
            flush();
        }
        EXPECT_EQ(told, QStringList{c.words});
        EXPECT_GE(readableMs, qint64(GXTipView::readingSeconds(c.words) * 1000) - 500);

        // The messages tab, opened later: while the store is off its file, its list says so.
        FriendViewController* friends = delegate->friendController();
        ASSERT_TRUE(friends);
        friends->view();
        friends->getSectionData();
        EXPECT_EQ(showsText(friends->table(), QString::fromUtf8(kChatHistoryUnreadText)), c.offFile);
        EXPECT_TRUE(testing_support::takeToasts(*delegate->window()).isEmpty());

        application.reset();
        flush();
        other.reset();
        disk.reset();
    }
}

TEST_F(AppDelegatePushTest, ChatConnectionNeedsANetworkFirst) {
    launch();
    chat->setStreamConnectedForTesting(true);
    EXPECT_TRUE(GXChatSession::connectedToNetwork());
    EXPECT_TRUE(chat->isConnected());
    pf::Reachability::shared().setStatusForTesting(pf::Reachability::NetworkStatus::NotReachable);
    EXPECT_FALSE(GXChatSession::connectedToNetwork());
    EXPECT_FALSE(chat->isConnected()) << "whatever the stream says";
    pf::Reachability::shared().setStatusForTesting(pf::Reachability::NetworkStatus::ReachableViaWWAN);
    EXPECT_TRUE(chat->isConnected());

    // The reminder gate the session closes after a reminder opens again through the shell.
    GXChatSessionHost& host = *delegate;
    host.setCanTip(false);
    host.enableTip();
    EXPECT_TRUE(host.canTip());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
