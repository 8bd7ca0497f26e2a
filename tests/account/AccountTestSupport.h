/*
 * Builds one small world for each login test: local HTTP and Thrift servers whose addresses go
 * into the app's configuration, wiped defaults, a key window, and a shell and hooks installed
 * where the code under test looks them up. The shell and the hooks write to one list, so a single
 * comparison covers the order of shell steps and Thrift calls. A Thrift login stays pending until
 * the test answers it, so the state in between can be checked. TearDown turns the event loop
 * between its steps, so deferred deletions and background work run before the context goes.
 */
#pragma once

// Shared set-up of the login-road tests: the community hosts on a local HTTP server, the campus
// platform's identity service on a local Thrift server, a window for the toasts, a shell that
// records the steps asked of it, and re-login hooks whose Thrift login answers when the test says.
#include "kit/GXActivity.h"
#include "kit/GXAppContext.h"
#include "kit/GXTipView.h"
#include "peers/HttpTestServer.h"
#include "peers/ThriftTestServer.h"
#include "platform/Application.h"
#include "platform/Dispatcher.h"
#include "platform/NavigationController.h"
#include "platform/Reachability.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "router/GXScreenRegistry.h"
#include "services/GXBuildManager.h"
#include "services/GXHTTPQueue.h"
#include "services/GXSessionState.h"
#include "services/ReloginHooks.h"
#include "services/ServiceAPIManager.h"
#include "services/ServiceAccess.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The shell: every step of a login it is asked for, in order.
class RecordingShell final : public GXAppContext {
public:
    QStringList log;
    // Set by show() and not owned here; null until a test has shown a screen.
    pf::NavigationController* nav = nullptr;

    pf::NavigationController* currentNavController() const override { return nav; }
    bool isHasNewPostNotice() const override { return false; }
    bool hasNewFan() const override { return false; }
    QVariantMap launchDictionary() const override { return {}; }
    void setLaunchDictionary(const QVariantMap&) override {}
    void acquireCurrentUser(bool, bool) override { log << "acquireCurrentUser"; }
    void restartChatSession() override { log << "chat"; }
    void configTabViewControllers() override { log << "tabs"; }
    void setRefreshTable(bool refresh) override { log << (refresh ? "refresh" : "norefresh"); }
    void registerAPNS() override { log << "push"; }
    void showTabBarAtHome() override { log << "home"; }
    void startNoticeAndVersionChecks() override { log << "checks"; }
    void queryAudioGrade() override { log << "audio"; }
    void clearOfflineCache() override { log << "clearOffline"; }
    void dismissLoginPresentation(bool) override { log << "dismiss"; }
};

// The Thrift login of the session: recorded into the shell's log, answered by answerThrift().
class ScriptedHooks final : public ReloginHooks {
public:
    // Must point to a list before the first thriftLogin(), which writes through it unchecked;
    // SetUp aims it at the shell's log.
    QStringList* log = nullptr;
    // Non-empty exactly while a Thrift login waits for its answer, which is why tests wait for it
    // to differ from nullptr.
    std::function<void(int, const QString&)> pending;
    void thriftLogin(std::function<void(int, const QString&)> done) override {
        *log << "thrift:" + GXSessionState::sessionId().value_or(QString());
        pending = std::move(done);
    }
    void setSessionToken(const QString& token) override { *log << "token:" + token; }
    void answer(int state, const QString& token) {
        // The callback is taken out and the slot cleared before it runs, so a new thriftLogin()
        // started from inside it keeps its own callback. A second answer() finds the slot empty
        // and does nothing.
        auto done = std::move(pending);
        pending = nullptr;
        if (done) done(state, token);
    }
};

class AccountTest : public ::testing::Test {
protected:
    static constexpr char kAesKey[] = "test-aes-key";

    void SetUp() override {
        // The servers start first because the configuration below is built from their base URLs.
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(thrift.start());
        const QVariantMap config{
            {"mainservicehost", server.baseUrl()},
            {"zulserviceip", thrift.baseUrl()},
            {"zulfileserverip", server.baseUrl()},
            {"passwordaeskey", kAesKey},
            {"schoolcode", "10086"},
            {"umengchannelid", "campus-channel"},
            {"sinaapihost", server.baseUrl()},
            {"sinappkey", "sina-key"},
            {"renrenappsecretkey", "rr-secret"},
        };
        context.emplace(config);
        ServiceAccess::setUp();
        pf::Reachability::resetForTesting();
        clearDefaults();
        app = std::make_unique<pf::Application>();
        window = std::make_unique<pf::Window>();
        window->makeKeyAndVisible();
        hooks.log = &shell.log;
        ServiceAccess::setReloginHooks(&hooks);
        GXAppContext::setShared(&shell);
        GXScreenRegistry::resetForTesting();
        // A request the test has not scripted gets this refusal; accepted() in the community tests
        // uses 1 and 1 instead.
        server.setDefaultReply(peers::HttpTestServer::Reply::envelope(0, 0));
    }

    void TearDown() override {
        window.reset();
        flush();
        // Waits at most five seconds for background work, and goes on with the teardown even if
        // some is still pending.
        testing_support::spinUntil([] { return pf::Dispatcher::backgroundPending() == 0; }, 5000);
        app.reset();
        flush();
        GXAppContext::setShared(nullptr);
        GXScreenRegistry::resetForTesting();
        GXActivity::resetForTesting();
        context.reset();
        clearDefaults();
    }

    static pf::UserDefaults& defaults() { return pf::UserDefaults::standardUserDefaults(); }
    static void clearDefaults() {
        auto& store = defaults();
        // keys() returns a list of its own, so removing entries does not disturb the loop.
        for (const QString& key : store.dictionaryRepresentation().keys()) store.removeObjectForKey(key);
    }
    static void flush() {
        testing_support::spin();
        // Deferred deletions are sent explicitly, because Qt does not handle them when events are
        // merely processed outside a running event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The screen as the top of a navigation stack on the window, its view loaded.
    template <class T>
    T* show(T* screen) {
        auto* nav = new pf::NavigationController(screen);
        nav->setNavigationBarHidden(true);
        window->setRootViewController(nav);
        // Lets code that asks the shell for the current navigation controller push onto this
        // stack, and lets tests read its top screen.
        shell.nav = nav;
        screen->view();
        flush();
        return screen;
    }

    QStringList toasts() const {
        QStringList titles;
        // Looks only at the window's direct subviews; a tip nested deeper is not counted.
        for (pf::View* v : window->subviews())
            if (auto* tip = qobject_cast<GXTipView*>(v)) titles << tip->title();
        return titles;
    }
    void clearToasts() {
        for (pf::View* v : window->subviews()) {
            if (!qobject_cast<GXTipView*>(v)) continue;
            v->removeFromSuperview();
            v->deleteLater();
        }
        flush();
    }
    bool waitFor(const QString& path, int n = 1) {
        return testing_support::spinUntil([&] { return server.requestCount(path) >= n; });
    }
    // Lets replies on their way arrive.
    void settle(int ms = 200) {
        // The condition is never true, so events are processed for the whole time.
        testing_support::spinUntil([] { return false; }, ms);
    }
    QString stored(const char* key) const { return defaults().stringForKey(QString::fromLatin1(key)); }
    bool has(const char* key) const { return defaults().objectForKey(QString::fromLatin1(key)).isValid(); }

    testing_support::ManualClock clock;
    // Members are destroyed in reverse order, so both servers outlive the context configured with
    // their addresses.
    peers::HttpTestServer server;
    peers::ThriftTestServer thrift;
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
    RecordingShell shell;
    ScriptedHooks hooks;
};
