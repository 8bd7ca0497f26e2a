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
#include "support/ScopedApplicationContext.h"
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

class MemberScreensFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration(server.baseUrl()));
        GXActivity::resetForTesting();
        GXSessionState::setUserCode(QStringLiteral("10001"));
        app = std::make_unique<pf::Application>();
        window = std::make_unique<pf::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        nav.reset();
        window.reset();
        app.reset();
        flush();
        GXScreenRegistry::resetForTesting();
        GXActivity::resetForTesting();
        context.reset();
    }
    static void flush() {
        testing_support::spin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void settle() {
        EXPECT_TRUE(testing_support::spinUntil([] { return GXActivity::counter() == 0; }));
        flush();
    }
    template <class T>
    T* push(T* screen) {
        nav = std::make_unique<pf::NavigationController>(new GXController());
        window->setRootViewController(nav.get());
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
    QStringList toasts() const {
        QStringList titles;
        for (pf::View* v : window->subviews())
            if (auto* tip = qobject_cast<GXTipView*>(v)) titles << tip->title();
        return titles;
    }

    HttpTestServer server;
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
    std::unique_ptr<pf::NavigationController> nav;
};

}  // namespace circle_member_test
