/*
 * Runs composer screens against a local server with process-wide state reset before each test. A
 * test pushes a controller on nav, calls settle() until its requests have ended, then reads what
 * appeared from the window's subviews and what was sent from the server's recorded requests.
 * Delays pass through the manual clock, so a timed step needs clock.advance(). A derived fixture
 * with its own SetUp or TearDown must call the ones here too.
 */
#pragma once

// What the composer tests share: the local composer peer on loopback, a fresh application
// context, the test clock, a key window with a navigation stack, and readers of toasts, alerts
// and requests.
#include "kit/GXActivity.h"
#include "kit/GXController.h"
#include "kit/GXTipView.h"
#include "peers/HttpTestServer.h"
#include "peers/PostComposerPeer.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Application.h"
#include "platform/AudioFilePlayer.h"
#include "platform/AudioRecorder.h"
#include "platform/AudioSession.h"
#include "platform/DeviceInfo.h"
#include "platform/Geocoder.h"
#include "platform/ImagePicker.h"
#include "platform/Keyboard.h"
#include "platform/LocationManager.h"
#include "platform/MusicPlayer.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"
#include "router/GXScreenRegistry.h"
#include "services/GXSessionState.h"
#include "session/GXUserCenterModel.h"
#include "sharing/ShareManager.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <memory>
#include <optional>
#include <ostream>

namespace composer_testing {

using peers::HttpTestServer;
using peers::PostComposerPeer;
using Reply = HttpTestServer::Reply;

class ComposerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The server has to listen first because the context's configuration takes its base URL.
        // If this fails, googletest skips the test body but still runs TearDown, which copes with
        // the members left empty.
        ASSERT_TRUE(server.start());
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration(server.baseUrl()));
        GXActivity::resetForTesting();
        GXSessionState::setUserCode(QStringLiteral("10001"));
        // The lambda captures this fixture, so TearDown must clear the source before the fixture
        // is destroyed.
        GXUserCenterModel::setCurrentSource([this] { return &me; });
        pf::LocationManager::resetForTesting();
        pf::Geocoder::resetForTesting();
        pf::ImagePicker::resetForTesting();
        pf::Keyboard::shared().reset();
        pf::AudioSession::resetForTesting();
        pf::AudioFilePlayer::resetForTesting();
        pf::MusicPlayer::resetForTesting();
        pf::DeviceInfo::resetForTesting();
        pf::AudioRecorder::failNextStartsForTesting(0);
        ShareManager::instance().resetForTesting();
        peer = std::make_unique<PostComposerPeer>();
        peer->setNames({QStringLiteral("小明"), QStringLiteral("Alice"), QStringLiteral("alex"),
                        QStringLiteral("小红")});
        peer->install(server);
        app = std::make_unique<pf::Application>();
        window = std::make_unique<pf::Window>();
        window->makeKeyAndVisible();
        nav = std::make_unique<pf::NavigationController>(new GXController());
        window->setRootViewController(nav.get());
    }
    void TearDown() override {
        // Screens go before the window and the application. The flush then runs their deferred
        // deletions while the context still exists.
        nav.reset();
        window.reset();
        app.reset();
        flush();
        pf::Keyboard::shared().reset();
        GXUserCenterModel::setCurrentSource(nullptr);
        GXActivity::resetForTesting();
        pf::AudioRecorder::failNextStartsForTesting(0);
        context.reset();
    }
    // Spinning alone may leave deleteLater() objects alive, as Qt ties their deletion to the event
    // loop level, so those events are sent explicitly.
    static void flush() {
        testing_support::spin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Waits until no request of the screen runs (each shows the progress indicator).
    void settle() {
        // Waiting comes first: a toast raised by a reply must exist before the clock moves for its
        // time to pass.
        EXPECT_TRUE(testing_support::spinUntil([] { return GXActivity::counter() == 0; }));
        clock.advance(1000);  // animations and the toasts' own time
        flush();
    }
    // Looks at direct children of the window only, in subview order, so the last entry is the one
    // added last or raised highest.
    template <class T>
    QList<T*> shown() const {
        QList<T*> found;
        for (pf::View* v : window->subviews())
            if (auto* view = qobject_cast<T*>(v)) found << view;
        return found;
    }
    QStringList toasts() const {
        QStringList titles;
        for (GXTipView* tip : shown<GXTipView>()) titles << tip->title();
        return titles;
    }
    void clearToasts() {
        for (pf::View* v : window->subviews())
            if (qobject_cast<GXTipView*>(v) || qobject_cast<pf::AlertView*>(v) ||
                qobject_cast<pf::ActionSheet*>(v)) {
                // Removal hides the view from shown() at once; the object itself is freed by the
                // flush below.
                v->removeFromSuperview();
                v->deleteLater();
            }
        flush();
    }
    // The message of the alert on screen, or none.
    QString alertMessage() const {
        const auto alerts = shown<pf::AlertView>();
        return alerts.isEmpty() ? QString() : alerts.last()->message();
    }
    // Taps the last alert. The assertion ends only this helper, so the calling test runs on after
    // a failure.
    void tapAlert(int index) {
        auto alerts = shown<pf::AlertView>();
        ASSERT_FALSE(alerts.isEmpty());
        alerts.last()->tapButtonForTesting(index);
        flush();
    }
    static pf::Image picture(int size, QRgb colour) {
        QImage image(size, size, QImage::Format_RGB32);
        image.fill(colour);
        return pf::Image(image);
    }
    // Gives an empty request when none reached the path, so a caller's field checks fail instead
    // of reading past the list.
    HttpTestServer::Request lastTo(const QString& path) const {
        const auto list = server.requests(path);
        return list.isEmpty() ? HttpTestServer::Request{} : list.last();
    }
    static QStringList fieldNames(const HttpTestServer::Request& request) {
        QStringList names;
        for (const auto& field : request.formFields) names << field.first;
        return names;
    }

    // Members are destroyed in reverse order, so the clock and the server, declared first, outlive
    // the context and the screens.
    testing_support::ManualClock clock;
    HttpTestServer server;
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<PostComposerPeer> peer;
    GXUserCenterModel me;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
    std::unique_ptr<pf::NavigationController> nav;
};

}  // namespace composer_testing
