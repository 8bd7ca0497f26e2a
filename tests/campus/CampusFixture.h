/*
 * Starts the server first, because the context, the configuration and the peers all take their
 * address or replies from it, then resets process-wide state and builds the application, window
 * and navigation stack on top. A test pushes a screen on nav, calls settle() until the requests
 * are done, and then reads the screen, toasts() or the calls the server recorded. Teardown goes
 * the other way: background work ends first, then the screens go, then the singletons and the
 * context under them.
 */
#pragma once
// The campus screens' fixture: one loopback server that is both the Thrift platform (with the
// score service) and the HTTP services (academic pages, running count, share picture, binding),
// a fresh application context on it, the test clock, a key window and a navigation stack.

#include "campus/Config.h"
#include "campus/GradeService.h"
#include "kit/GXActivity.h"
#include "kit/GXController.h"
#include "kit/GXTipView.h"
#include "peers/CampusPeer.h"
#include "peers/ScorePeer.h"
#include "peers/ThriftTestServer.h"
#include "platform/Application.h"
#include "platform/Dispatcher.h"
#include "platform/NavigationController.h"
#include "platform/Reachability.h"
#include "platform/Window.h"
#include "services/GXSessionState.h"
#include "services/ServiceAccess.h"
#include "sharing/ShareSheet.h"
#include "support/ScopedApplicationContext.h"
#include "support/ScreenToasts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonObject>

#include <memory>
#include <optional>

namespace campus_testing {

using peers::CampusPeer;
using peers::HttpTestServer;
using peers::ScorePeer;
using peers::ThriftTestServer;
using Reply = HttpTestServer::Reply;
using testing_support::spinUntil;

// Given both to the application context and to CampusPeer, so the client and the peer work with
// the same key.
inline constexpr char kHeraldKey[] = "0123456789ABCDEF0123456789ABCDEF";
inline constexpr char kStudent[] = "10001";

class CampusFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal check: everything below needs baseUrl(), and a failed SetUp keeps the test body
        // from running.
        ASSERT_TRUE(server.start());
        ServiceAccess::setUp();
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration(
            server.baseUrl(),
            {{"heraldhost", server.baseUrl()}, {"heraldappid", QString::fromLatin1(kHeraldKey)}}));
        pf::Reachability::resetForTesting();
        GXActivity::resetForTesting();
        GradeService::shareInstance().resetForTesting();
        ShareSheet::resetForTesting();
        GXSessionState::setUserCode(kStudent);
        // The prefix sends the academic pages to CampusPeer's part of the same server.
        Config::shareSingleton().setHost(server.baseUrl() + QString::fromLatin1(CampusPeer::kAcademicPrefix));
        score = std::make_unique<ScorePeer>();
        score->install(server);
        campus = std::make_unique<CampusPeer>(QString::fromLatin1(kHeraldKey));
        campus->install(server.http());
        app = std::make_unique<pf::Application>();
        window = std::make_unique<pf::Window>();
        window->makeKeyAndVisible();
        root = new GXController();
        nav = std::make_unique<pf::NavigationController>(root);
        window->setRootViewController(nav.get());
    }
    void TearDown() override {
        // Background work has to finish while the screens and the context still exist, since it
        // may report back to them.
        spinUntil([] { return pf::Dispatcher::backgroundPending() == 0; });
        flush();
        nav.reset();
        window.reset();
        app.reset();
        flush();
        GradeService::shareInstance().resetForTesting();
        ShareSheet::resetForTesting();
        GXActivity::resetForTesting();
        // Config is shared by the whole process; without this the host set in SetUp would reach
        // the next test.
        Config::shareSingleton().reload();
        context.reset();
        pf::Reachability::resetForTesting();
    }

    // Objects given to deleteLater() are not destroyed by merely spinning events at this level, so
    // their DeferredDelete events are sent explicitly.
    static void flush() {
        testing_support::spin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Waits until no request shows the progress indicator and no score call runs.
    static void settle() {
        // A timeout fails the test but does not stop it.
        EXPECT_TRUE(
            spinUntil([] { return GXActivity::counter() == 0 && pf::Dispatcher::backgroundPending() == 0; }));
        flush();
    }
    QStringList toasts() { return testing_support::takeToasts(*window); }
    // With no request recorded the result is a default Request, since last() may not be called on
    // an empty list.
    HttpTestServer::Request lastRequest(const QString& path) {
        const auto all = server.http().requests(path);
        return all.isEmpty() ? HttpTestServer::Request() : all.last();
    }
    void bind(const QJsonObject& data) { server.http().reply("*", CampusPeer::kBoundList, Reply::ok(data)); }
    void bindWith(const Reply& reply) { server.http().reply("*", CampusPeer::kBoundList, reply); }

    testing_support::ManualClock clock;
    // Declared before the peers installed on it, so it is destroyed after them.
    ThriftTestServer server;
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<ScorePeer> score;
    std::unique_ptr<CampusPeer> campus;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
    std::unique_ptr<pf::NavigationController> nav;
    GXController* root = nullptr;
};

}  // namespace campus_testing
