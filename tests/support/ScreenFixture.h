#pragma once

// The stage of a screen test, compiled once for every program that links it: a loopback HTTP
// peer, a fresh application context pointed at it, the application, a key window and a navigation
// stack, with the helpers that let the screens' requests finish and read their toasts. A fixture
// derives from it, registers and resets what it needs itself, and calls the steps below from its
// SetUp and TearDown in its own order.
#include "peers/HttpTestServer.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"
#include "support/ScopedApplicationContext.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace pf {
class ViewController;
}

namespace testing_support {

class ScreenFixture : public ::testing::Test {
protected:
    // Starts the peer and makes the application context (the test configuration on the peer, with
    // `extra` added), no request running, signed in as userCode when one is given. False when the
    // peer did not start.
    [[nodiscard]] bool startPeerAndContext(const QString& userCode = {}, const QVariantMap& extra = {});
    // The application and its key window.
    void openWindow();
    // A fresh navigation stack with an empty root screen, the window's root.
    void openNavigation();
    // The navigation stack, the window and the application go, and what they left behind is
    // deleted.
    void closeWindow();
    // No request running, and the application context gone.
    void closeContext();

    // Runs what is queued and deletes what was left to be deleted.
    static void flush();
    // Waits until no request of a screen runs (each one shows the progress indicator), then flushes.
    static void settle();
    // Pushes the screen on the navigation stack, loads its view and settles.
    template <class Screen>
    Screen* push(Screen* screen) {
        pushScreen(screen);
        return screen;
    }
    void pushScreen(pf::ViewController* screen);
    // The titles of the toasts on the window, in order; they stay.
    QStringList toasts() const;
    // The titles of the toasts on the window, in order, taken off it (deleted when the loop next
    // runs).
    QStringList takeToasts();
    // The toasts taken off the window and deleted.
    void clearToasts();

    peers::HttpTestServer server;
    std::optional<ScopedApplicationContext> context;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
    std::unique_ptr<pf::NavigationController> nav;
};

}  // namespace testing_support
