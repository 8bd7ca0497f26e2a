/*
 * Runs the activity screens with a local HTTP peer behind them and fixture members around them, so
 * that a test can drive a screen and then read the outcome from the peer, the screen, the user's
 * counters or the toasts. SetUp builds from the outside in: server and context, user and shell,
 * screen factories, peer, and last the window with its stack. Factories for other folders' screens
 * return recorders that keep the name and values they were opened with. The user source and the
 * shared shell point into the fixture, so TearDown clears both before the members are destroyed.
 */
#pragma once

// The screens of the activity folder against the local activities peer: a fresh context, the
// test clock, a window with a navigation stack, the shell's countdown timer and recorded pushes of
// other folders' screens.
#include "activities/ActivitiesScreens.h"
#include "kit/GXActivity.h"
#include "kit/GXAlertView.h"
#include "kit/GXAppContext.h"
#include "kit/GXController.h"
#include "kit/GXTipView.h"
#include "peers/ActivitiesPeer.h"
#include "peers/HttpTestServer.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Observable.h"
#include "platform/Render.h"
#include "platform/Window.h"
#include "router/GXScreenRegistry.h"
#include "services/GXSessionState.h"
#include "session/GXUserCenterModel.h"
#include "support/ScreenFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include <memory>
#include <optional>

namespace activities_test {

// The context is started for this user and the peer takes every request as coming from the same
// one, so a state set on the peer under this id is what the screens see as their own.
inline constexpr char kMe[] = "10001";

// The shell's half-second countdown timer, as the application delegate runs it.
class CountDownShell final : public GXAppContext {
public:
    pf::NavigationController* currentNavController() const override { return nullptr; }
    bool isHasNewPostNotice() const override { return false; }
    bool hasNewFan() const override { return false; }
    QVariantMap launchDictionary() const override { return {}; }
    void setLaunchDictionary(const QVariantMap&) override {}
    void acquireCurrentUser(bool, bool) override {}
    pf::Observable<bool>* refreshTableFlag() override { return &loggedIn; }
    bool timerRunning() const { return _timer != 0; }
    int starts = 0;
    // The shell's flag, set again after each login.
    pf::Observable<bool> loggedIn{true};

protected:
    // A second start replaces the running timer, so one repeat at most is active. Posting at once
    // spares listeners the first 500 milliseconds of waiting.
    void startCountDownTimer() override {
        ++starts;
        stopCountDownTimer();
        _timer = pf::Clock::shared().repeat(500, [] { post(); });
        post();
    }
    // An id of 0 means that no timer runs, which makes a repeated stop harmless.
    void stopCountDownTimer() override {
        if (_timer) pf::Clock::shared().cancel(_timer);
        _timer = 0;
    }

private:
    static void post() {
        pf::NotificationCenter::defaultCenter().postNotificationName(
            QStringLiteral("GXDirectCountDownTimerNotification"));
    }
    pf::Clock::TimerId _timer = 0;
};

// A screen of another folder: records the values it was opened with.
class OpenedScreen final : public GXController {
    Q_OBJECT
public:
    QString className;
    QVariantMap values;
};

class ActivitiesFixture : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        // A failed assertion in SetUp makes the test framework skip the test body.
        ASSERT_TRUE(startPeerAndContext(QString::fromLatin1(kMe)));
        GXUserCenterModel::setCurrentSource([this] { return &me; });
        GXAppContext::setShared(&shell);
        registerActivitiesScreens();
        for (const char* name : {"GXCullingAlbumController", "GXCullingSubjectController",
                                 "DynamicDetailController", "GXCircleDetailsViewController",
                                 "GXUserCenterRootViewController", "GXUserDetailsViewController",
                                 "PostController", "GXCircleApplyJoinViewController", "IMGOrigController",
                                 "sendCommentController", "GXLocationController", "ParticipantController"}) {
            // The factory keeps just the pointer to the name; that is enough because it points to
            // a string literal.
            GXScreenRegistry::registerScreen(QString::fromLatin1(name), [name](const QVariantMap& values) {
                auto* screen = new OpenedScreen();
                screen->className = QString::fromLatin1(name);
                screen->values = values;
                return screen;
            });
        }
        peer = std::make_unique<peers::ActivitiesPeer>();
        peer->install(server, [](const peers::HttpTestServer::Request&) { return QString::fromLatin1(kMe); });
        openWindow();
        openNavigation();
    }
    // The window closes first, while the shell and the user are still set for screens that reach
    // for them on their way out.
    void TearDown() override {
        closeWindow();
        GXAppContext::setShared(nullptr);
        GXUserCenterModel::setCurrentSource(nullptr);
        closeContext();
    }
    pf::ViewController* top() const { return nav->topViewController(); }
    // A recorder answers with the name it was registered under, as its meta-object would give the
    // same class name for all of them. An empty stack gives an empty text.
    QString topClass() const {
        if (auto* opened = dynamic_cast<OpenedScreen*>(top())) return opened->className;
        return top() ? QString::fromLatin1(top()->metaObject()->className()) : QString();
    }
    QVariantMap topValues() const {
        auto* opened = dynamic_cast<OpenedScreen*>(top());
        return opened ? opened->values : QVariantMap();
    }
    // The toasts shown since the last call (taken off the window).
    QStringList toasts() { return takeToasts(); }
    // A picture of the screen: not blank, kept when CAMPUS_SHOTS_DIR names a folder.
    static void shoot(pf::ViewController* screen, const QString& name) {
        const QImage shot = pf::Render::toImage(screen->view(), 1);
        EXPECT_FALSE(pf::Render::isBlank(shot)) << qPrintable(name);
        // Without the variable no file is written, but the check for a blank picture has already
        // run.
        const QString folder = qEnvironmentVariable("CAMPUS_SHOTS_DIR");
        if (!folder.isEmpty()) shot.save(folder + "/" + name + ".png");
    }

    testing_support::ManualClock clock;
    std::unique_ptr<peers::ActivitiesPeer> peer;
    GXUserCenterModel me;
    CountDownShell shell;
};

}  // namespace activities_test
