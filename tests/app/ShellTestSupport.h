#pragma once

// Shared set-up of the shell tests: every community host on a local HTTP server, the Thrift
// services on a local Thrift server, a clean set of user defaults and documents, the manual
// clock, and an application whose delegate is the real AppDelegate.
#include "app/AppDelegate.h"
#include "campus/GradeService.h"
#include "chat/GXNullChatSession.h"
#include "kit/GXActivity.h"
#include "peers/HttpTestServer.h"
#include "peers/ThriftTestServer.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/DeviceInfo.h"
#include "platform/Dispatcher.h"
#include "platform/NotificationCenter.h"
#include "platform/PushService.h"
#include "platform/Reachability.h"
#include "platform/SystemSound.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/GXBuildManager.h"
#include "services/GXFileManager.h"
#include "services/GXHTTPQueue.h"
#include "services/ServiceAPIManager.h"
#include "services/ServiceAccess.h"
#include "sharing/ShareManager.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include <memory>
#include <optional>

class ShellTest : public ::testing::Test {
protected:
    static constexpr char kAesKey[] = "test-aes-key";

    // The services of a launched application on this fixture's peers; a test adds its chat server.
    QVariantMap launchConfig() const {
        const QString base = server.baseUrl();
        return {
            {"mainservicehost", base},
            {"pushservicehost", base},
            {"snsservicehost", base},
            {"announceservicehost", base},
            {"zulfileserverip", base},
            {"ecomserviceip", thrift.baseUrl()},
            {"zulserviceip", thrift.baseUrl()},
            {"zul_at", "app-token"},
            {"tarvelproductcode", "campus-test"},
            {"passwordaeskey", kAesKey},
        };
    }

    void SetUp() override {
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(thrift.start());
        const QString base = server.baseUrl();
        QVariantMap config{
            {"mainservicehost", base},
            {"pushservicehost", base},
            {"snsservicehost", base},
            {"announceservicehost", base},
            {"ecomserviceip", thrift.baseUrl()},
            {"zul_at", "app-token"},
            {"tarvelproductcode", "campus-test"},
            {"tarvelpushclientkey", "push-key"},
            {"passwordaeskey", kAesKey},
        };
        config.insert(configuration);
        context.emplace(config);
        ServiceAccess::setUp();
        pf::PushService::resetForTesting();
        pf::SystemSound::resetForTesting();
        pf::Analytics::resetForTesting();
        pf::Reachability::resetForTesting();
        pf::DeviceInfo::resetForTesting();
        ShareManager::instance().resetForTesting();
        GradeService::shareInstance().resetForTesting();
        clearDefaults();
        QDir(GXFileManager::documentPath()).removeRecursively();
        // Unscripted requests of the launch (system notices, version check) get an empty reply.
        server.setDefaultReply(peers::HttpTestServer::Reply::envelope(0, 0));
    }

    void TearDown() override {
        application.reset();
        flush();
        testing_support::spinUntil([] { return pf::Dispatcher::backgroundPending() == 0; }, 5000);
        GXActivity::resetForTesting();
        context.reset();
        pf::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
        clearDefaults();
    }

    static pf::UserDefaults& defaults() { return pf::UserDefaults::standardUserDefaults(); }
    static void clearDefaults() {
        auto& store = defaults();
        for (const QString& key : store.dictionaryRepresentation().keys()) store.removeObjectForKey(key);
        // Every launch but the first of an installation keeps the stored login.
        store.setBool(true, "clearlastuser");
    }
    static void flush() {
        testing_support::spin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Makes the application with a fresh AppDelegate and launches it.
    AppDelegate* launch(const pf::LaunchOptions& options = {}) {
        application = std::make_unique<pf::Application>(std::make_unique<AppDelegate>());
        delegate = AppDelegate::app();
        auto session = std::make_unique<GXNullChatSession>();
        chat = session.get();
        delegate->setChatSession(std::move(session));
        application->launch(options);
        return delegate;
    }
    // Launches and moves past the hand-over to the main screen.
    AppDelegate* launchToTabs(const pf::LaunchOptions& options = {}) {
        launch(options);
        clock.advance(1500);
        flush();
        return delegate;
    }
    // Waits for the local server to have seen n requests of path.
    bool waitForRequests(const QString& path, int n = 1) {
        return testing_support::spinUntil([&] { return server.requestCount(path) >= n; });
    }
    // Lets replies that are on their way arrive (real sockets, not the application's delays).
    void settle(int ms = 150) {
        testing_support::spinUntil([] { return false; }, ms);
    }

    testing_support::ManualClock clock;
    peers::HttpTestServer server;
    peers::ThriftTestServer thrift;
    // Settings the configuration adds or replaces (set before SetUp).
    QVariantMap configuration;
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<pf::Application> application;
    AppDelegate* delegate = nullptr;
    GXNullChatSession* chat = nullptr;
};
