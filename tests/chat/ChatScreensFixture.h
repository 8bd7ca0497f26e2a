/*
 * SetUp builds the chain from the bottom up: server, configuration holding its URL, store, inbox,
 * application, window, then the shell. Screens find the store and inbox through GXChatServices and
 * the shell through GXAppContext, so a test has no need to pass them along. Tests seed rows with
 * conversation() and message() and check the outcome with showsText(). TearDown withdraws the
 * shell and drains pending deletions before it takes the rest apart.
 */
#pragma once

// A headless shell for the chat screens: a window with a navigation controller, the shell's
// context, the chat store and inbox published to the screens, the community service on a loopback
// peer, and the application clock held still.
#include "chat/GXChatInbox.h"
#include "chat/GXChatServices.h"
#include "chat/GXChatStore.h"
#include "kit/GXActivity.h"
#include "kit/GXAppContext.h"
#include "peers/HttpTestServer.h"
#include "platform/Application.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "router/GXScreenRegistry.h"
#include "services/GXBuildManager.h"
#include "services/GXFileManager.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <optional>

// Answers from public fields that a test can set beforehand and read afterwards.
class FakeShell final : public GXAppContext {
public:
    pf::NavigationController* currentNavController() const override { return nav; }
    bool isHasNewPostNotice() const override { return newPostNotice; }
    QString feedDesc() const override { return "有人评论了你的动态"; }
    void clearMyLatestNotice() override { newPostNotice = false; }
    bool hasNewFan() const override { return false; }
    QVariantMap launchDictionary() const override { return payload; }
    void setLaunchDictionary(const QVariantMap& value) override { payload = value; }
    // Only records the two flags, in call order; no user is loaded.
    void acquireCurrentUser(bool showProgress, bool force) override {
        acquired.append({showProgress, force});
    }

    pf::NavigationController* nav = nullptr;
    bool newPostNotice = false;
    QVariantMap payload;
    QList<std::pair<bool, bool>> acquired;
};

class ChatScreensFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT here skips the rest of SetUp and the test body, yet TearDown still runs,
        // so what it resets may be empty.
        ASSERT_TRUE(server.start());
        context.emplace(QVariantMap{{"mainservicehost", server.baseUrl() + "/"}});
        pf::UserDefaults::standardUserDefaults().setObject("me", "username");
        GXFileManager::createAllPath();
        store = std::make_unique<GXChatStore>(dir.path() + "/moraq.sqlite");
        inbox = std::make_unique<GXChatInbox>(store.get());
        GXChatServices::shared().store = store.get();
        GXChatServices::shared().inbox = inbox.get();
        app = std::make_unique<pf::Application>();
        window = std::make_unique<pf::Window>(QRectF(0, 0, 320, 568));
        root = new pf::ViewController();
        nav = new pf::NavigationController(root);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        // Set before the shell is published, so that nobody obtains a shell with a null navigation
        // controller.
        shell.nav = nav;
        GXAppContext::setShared(&shell);
        GXActivity::resetForTesting();
        GXScreenRegistry::resetForTesting();
        server.setDefaultReply(peers::HttpTestServer::Reply::ok());
    }
    // The order matters: pending deletions are delivered while the window, application and store
    // still exist, the window goes before the application, and the inbox before the store it was
    // built on.
    void TearDown() override {
        GXAppContext::setShared(nullptr);
        flush();
        window.reset();
        app.reset();
        GXScreenRegistry::resetForTesting();
        GXActivity::resetForTesting();
        context.reset();
        inbox.reset();
        store.reset();
    }
    static void flush() {
        testing_support::spin();
        // Objects passed to deleteLater() wait for a DeferredDelete event; the null receiver
        // delivers those of all objects now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Whether a label shown inside view (the view itself included) holds exactly text.
    static bool showsText(const pf::View* view, const QString& text) {
        // A hidden view ends the search for its whole subtree, even if a label below it matches.
        if (!view || view->isHidden()) return false;
        if (auto* label = qobject_cast<const pf::Label*>(view); label && label->text() == text) return true;
        const QList<pf::View*> subviews = view->subviews();
        return std::any_of(subviews.cbegin(), subviews.cend(),
                           [&](const pf::View* sub) { return showsText(sub, text); });
    }
    // Saves the chatter first, then its latest message. conversation("bob", 2, t) stores an unread
    // count of 2 and the preview "hi bob"; the count is set directly, not derived from messages.
    std::shared_ptr<Chatter> conversation(const QString& id, int unread, qint64 latestMs) {
        auto chatter = store->newChatter();
        chatter->f_id = id;
        chatter->f_receiverId = "me";
        chatter->f_unreadCount = unread;
        chatter->f_msgTime = latestMs;
        store->saveChatter(*chatter);
        store->replaceLatestMessage(*chatter, LatterstMsg{0, "1", "hi " + id, latestMs, latestMs, id});
        return chatter;
    }
    // The chatter should come from conversation(), since its rowId links the message to it. EXPECT
    // is used because ASSERT cannot appear in a function that returns a value.
    ChatMsg message(const std::shared_ptr<Chatter>& chatter, const QString& type, const QString& content,
                    qint64 ms, const QString& sender) {
        ChatMsg m;
        m.chatter = chatter->rowId;
        m.m_msgType = type;
        m.m_msgContent = content;
        m.m_msgTime = m.m_recvTime = ms;
        m.m_senderId = sender;
        EXPECT_TRUE(store->insertMessage(m));
        return m;
    }

    static constexpr qint64 kNow = 1767225600000LL;
    static qint64 clock_now() { return kNow; }
    // Declared ahead of the other members, so it is constructed before them and destroyed after
    // them.
    testing_support::ManualClock clock{kNow};
    QTemporaryDir dir;
    peers::HttpTestServer server;
    // Optional because it can be built only once the server is started and its URL known.
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<GXChatStore> store;
    std::unique_ptr<GXChatInbox> inbox;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
    pf::ViewController* root = nullptr;
    pf::NavigationController* nav = nullptr;
    FakeShell shell;
};
