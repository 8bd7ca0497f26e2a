#pragma once

// The fixture of the user centre's screen tests: a loopback server with the user-centre peer, a
// fresh application context signed in as kMe, a key window and a navigation stack.
#include "kit/GXActivity.h"
#include "kit/GXController.h"
#include "kit/GXTipView.h"
#include "peers/HttpTestServer.h"
#include "peers/UserCenterPeer.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"
#include "services/GXSessionState.h"
#include "support/ScopedApplicationContext.h"
#include "support/ScreenToasts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace usercenter_testing {

class UserCenterScreenTest : public ::testing::Test {
protected:
    static constexpr char kMe[] = "10001";
    static constexpr char kOther[] = "30001";
    static constexpr char kNetworkFail[] = "网络异常, 请稍后再试";

    void SetUp() override {
        ASSERT_TRUE(server.start());
        context.emplace(
            testing_support::ScopedApplicationContext::testConfiguration(server.baseUrl(), configuration));
        GXActivity::resetForTesting();
        GXSessionState::setUserCode(kMe);
        resetPeer();
        app = std::make_unique<pf::Application>();
        window = std::make_unique<pf::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        nav.reset();
        window.reset();
        app.reset();
        flush();
        GXActivity::resetForTesting();
        context.reset();
    }
    // A fresh peer knowing the current user and kOther; the server's scripts are cleared.
    void resetPeer() {
        server.clearScript();
        peer = std::make_unique<peers::UserCenterPeer>();
        peer->addPerson({kMe, "小明", "计算机学院", 1, {}, {}});
        peer->addPerson({kOther, "小红", "外国语学院", 2, {}, {}});
        peer->install(server, [](const peers::HttpTestServer::Request&) { return QString::fromLatin1(kMe); });
    }
    static void flush() {
        testing_support::spin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Waits until no request of the screen runs (each one shows the progress indicator).
    static void settle() {
        EXPECT_TRUE(testing_support::spinUntil([] { return GXActivity::counter() == 0; }));
        flush();
    }
    // Pushes the screen on a fresh navigation stack in the window and waits for its first load.
    template <class Screen>
    Screen* push(Screen* screen) {
        nav = std::make_unique<pf::NavigationController>(new GXController());
        window->setRootViewController(nav.get());
        nav->pushViewController(screen, false);
        screen->view();
        settle();
        return screen;
    }
    // The toasts shown since the last call (taken off the window).
    QStringList toasts() { return testing_support::takeToasts(*window); }

    // Settings the test configuration adds or replaces (set before SetUp).
    QVariantMap configuration;
    peers::HttpTestServer server;
    std::unique_ptr<peers::UserCenterPeer> peer;
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
    std::unique_ptr<pf::NavigationController> nav;
};

}  // namespace usercenter_testing
