/*
 * Brings up an environment in which circle screens run against a local peer, and supplies the
 * reply builders and counters the tests share. SetUp starts the peer and its context first, then
 * makes the shell the shared context, and opens the window and the navigation stack last, so a
 * screen that is placed or pushed already finds the shell. TearDown goes the other way. A test
 * scripts the peer's replies, shows a screen, and then compares request counts, form fields and
 * rows. The shell and the clock are fixture members, so a test can change the login state or move
 * time while a screen is open.
 */
#pragma once

// The fixture of the circle tab's tests: a loopback community peer, a fresh application context,
// a logged-in shell stand-in, a key window and a navigation stack, with the helpers that wait for
// the screens' requests and read their toasts.
#include "kit/GXActivity.h"
#include "kit/GXAlertView.h"
#include "kit/GXAppContext.h"
#include "kit/GXController.h"
#include "kit/GXTipView.h"
#include "peers/HttpTestServer.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "router/GXScreenRegistry.h"
#include "services/GXSessionState.h"
#include "support/ScreenFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>
#include <optional>

namespace circle_tab_test {

using peers::HttpTestServer;
using Reply = HttpTestServer::Reply;

inline const QString kService = QStringLiteral("/sid/circleService/vid");
inline const QString kNetworkFail = QStringLiteral("网络异常, 请稍后再试");

class LoggedInShell final : public GXAppContext {
public:
    pf::NavigationController* currentNavController() const override { return nullptr; }
    bool isHasNewPostNotice() const override { return false; }
    bool hasNewFan() const override { return false; }
    QVariantMap launchDictionary() const override { return {}; }
    void setLaunchDictionary(const QVariantMap&) override {}
    void acquireCurrentUser(bool, bool) override {}
    // Answers with the login flag, so a test that sets loggedIn to false changes what screens are
    // told from their next call on.
    bool isRefreshTable() const override { return loggedIn; }
    bool loggedIn = true;
};

// A circle object of a reply.
inline QJsonObject circleJson(int i, int isJoin = 1, int range = 1, int typeCircle = 2) {
    // Ids start at 100, so circleJson(3) is circle "103", and tests derive a row's id from its
    // index.
    return QJsonObject{{"idCircle", QString::number(100 + i)},
                       {"nameCircle", QStringLiteral("圈%1").arg(i)},
                       {"descCircle", "d"},
                       {"numPost", i},
                       {"numEssence", 1},
                       {"numMember", 2},
                       {"isJoin", isJoin},
                       {"rangeCircle", range},
                       {"typeCircle", typeCircle}};
}

// first shifts the ids so that pages do not overlap: circlesJson(2, 30) holds circles 130 and 131.
inline QJsonArray circlesJson(int n, int first = 0) {
    QJsonArray list;
    for (int i = first; i < first + n; ++i) list.append(circleJson(i));
    return list;
}

class CircleTabFixture : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        // A failure here leaves SetUp at once and gtest skips the test body, but TearDown still
        // runs.
        ASSERT_TRUE(startPeerAndContext(QStringLiteral("10001")));
        GXAppContext::setShared(&shell);
        openWindow();
        openNavigation();
    }
    void TearDown() override {
        closeWindow();
        // Unset the shared pointer before the fixture goes, because the shell it points to is a
        // member and is destroyed with it.
        GXAppContext::setShared(nullptr);
        closeContext();
    }
    int count(const QString& path) const { return server.requestCount(path); }
    static pf::UserDefaults& defaults() { return pf::UserDefaults::standardUserDefaults(); }

    testing_support::ManualClock clock;
    LoggedInShell shell;
};

}  // namespace circle_tab_test
