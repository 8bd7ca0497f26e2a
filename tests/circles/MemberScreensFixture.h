#pragma once

// The fixture of the member screens' tests: a loopback community peer, a fresh application context
// with user 10001 signed in, a key window and a navigation stack, with the helpers that wait for
// the screens' requests and read their toasts.
#include "kit/GXActivity.h"
#include "kit/GXController.h"
#include "kit/GXTipView.h"
#include "peers/HttpTestServer.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"
#include "router/GXScreenRegistry.h"
#include "services/GXSessionState.h"
#include "support/ScreenFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonObject>
#include <QUrl>

#include <memory>
#include <optional>

namespace circle_member_test {

using peers::HttpTestServer;

// The path of a service address, as the peer is scripted by.
inline QString screenPath(const QString& url) { return QUrl(url).path(); }

inline QJsonObject screenMemberRow(const QString& code, int role = 0) {
    return QJsonObject{{"codeUser", code}, {"nameUser", "同学" + code}, {"isCircleCreator2", role}};
}

class MemberScreensFixture : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(startPeerAndContext(QStringLiteral("10001")));
        openWindow();
    }
    void TearDown() override {
        closeWindow();
        GXScreenRegistry::resetForTesting();
        closeContext();
    }
    // Pushes the screen on a fresh navigation stack and loads its view, without waiting.
    template <class T>
    T* push(T* screen) {
        openNavigation();
        nav->pushViewController(screen, false);
        screen->view();
        return screen;
    }
    void closeAll() {
        nav.reset();
        flush();
        for (pf::View* v : window->subviews()) v->deleteLater();
        flush();
    }
};

}  // namespace circle_member_test
