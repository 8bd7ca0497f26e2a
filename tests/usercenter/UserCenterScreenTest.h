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
#include "support/ScreenFixture.h"
#include "support/ScreenToasts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace usercenter_testing {

class UserCenterScreenTest : public testing_support::ScreenFixture {
protected:
    static constexpr char kMe[] = "10001";
    static constexpr char kOther[] = "30001";
    static constexpr char kNetworkFail[] = "网络异常, 请稍后再试";

    void SetUp() override {
        ASSERT_TRUE(startPeerAndContext(QString::fromLatin1(kMe), configuration));
        resetPeer();
        openWindow();
    }
    void TearDown() override {
        closeWindow();
        closeContext();
    }
    // A fresh peer knowing the current user and kOther; the server's scripts are cleared.
    void resetPeer() {
        server.clearScript();
        peer = std::make_unique<peers::UserCenterPeer>();
        peer->addPerson({kMe, "小明", "计算机学院", 1, {}, {}});
        peer->addPerson({kOther, "小红", "外国语学院", 2, {}, {}});
        peer->install(server, [](const peers::HttpTestServer::Request&) { return QString::fromLatin1(kMe); });
    }
    // Pushes the screen on a fresh navigation stack in the window and waits for its first load.
    template <class Screen>
    Screen* push(Screen* screen) {
        openNavigation();
        return ScreenFixture::push(screen);
    }
    // The toasts shown since the last call (taken off the window).
    QStringList toasts() { return testing_support::takeToasts(*window); }

    // Settings the test configuration adds or replaces (set before SetUp).
    QVariantMap configuration;
    std::unique_ptr<peers::UserCenterPeer> peer;
};

}  // namespace usercenter_testing
