#pragma once
// The takeaway screens' fixture: the commerce services on a loopback Thrift server (BusinessPeer
// with the demo data set), a fresh application context on it, the test clock, a key window and a
// navigation stack whose root is a plain screen. Screens are pushed with push() and the peer's
// answers awaited with settle(); the app's own delays move with clock.advance().

#include "kit/GXActivity.h"
#include "kit/GXController.h"
#include "kit/GXTipView.h"
#include "peers/BusinessData.h"
#include "peers/BusinessPeer.h"
#include "peers/ThriftTestServer.h"
#include "platform/Application.h"
#include "platform/Dispatcher.h"
#include "platform/LocationManager.h"
#include "platform/NavigationController.h"
#include "platform/Reachability.h"
#include "platform/Window.h"
#include "router/GXScreenRegistry.h"
#include "services/ServiceAccess.h"
#include "support/ScopedApplicationContext.h"
#include "support/ScreenToasts.h"
#include "support/TestSupport.h"
#include "takeaway/TakeawayScreens.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace takeaway_testing {

using peers::BusinessPeer;
using peers::ThriftTestServer;
using testing_support::spinUntil;

// The demo data set's present and its shop user.
inline constexpr int64_t kNow = 1700000000000LL;
inline constexpr int64_t kShopUser = 10001;

class TakeawayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        ServiceAccess::setUp();
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration(server.baseUrl()));
        pf::Reachability::resetForTesting();
        pf::LocationManager::resetForTesting();
        GXActivity::resetForTesting();
        peer = std::make_unique<BusinessPeer>(peers::businessDemoData(kNow, kShopUser));
        peer->install(server);
        registerTakeawayScreens();
        app = std::make_unique<pf::Application>();
        window = std::make_unique<pf::Window>();
        window->makeKeyAndVisible();
        root = new GXController();
        nav = std::make_unique<pf::NavigationController>(root);
        window->setRootViewController(nav.get());
        flush();
    }
    void TearDown() override {
        spinUntil([] { return pf::Dispatcher::backgroundPending() == 0; });
        flush();
        nav.reset();
        window.reset();
        app.reset();
        flush();
        GXActivity::resetForTesting();
        context.reset();
        pf::LocationManager::resetForTesting();
        pf::Reachability::resetForTesting();
    }

    static void flush() {
        testing_support::spin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Waits until no Thrift call runs and no request shows the progress indicator.
    static void settle() {
        EXPECT_TRUE(
            spinUntil([] { return pf::Dispatcher::backgroundPending() == 0 && GXActivity::counter() == 0; }));
        flush();
    }
    // Pushes the screen (not animated) and lets its first loads answer.
    template <class Screen>
    Screen* push(Screen* screen) {
        nav->pushViewController(screen, false);
        flush();
        settle();
        return screen;
    }
    QStringList toasts() { return testing_support::takeToasts(*window); }
    // The peer's calls of one method of a service ("oCartService", "addItem").
    std::vector<BusinessPeer::Call> calls(const std::string& service, const std::string& method) const {
        return peer->calls(service, method);
    }
    void fail(const QString& service, const std::string& method, int times = -1) {
        server.setFault(service, method, ThriftTestServer::Fault::status(500), times);
    }

    testing_support::ManualClock clock{kNow};
    ThriftTestServer server;
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<BusinessPeer> peer;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
    std::unique_ptr<pf::NavigationController> nav;
    GXController* root = nullptr;
};

}  // namespace takeaway_testing
