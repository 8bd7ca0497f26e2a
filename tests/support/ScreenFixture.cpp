/*
 * Sets up and takes down the peer, context, window and navigation stack of a screen test, and
 * reads toasts from the window's subviews. openNavigation() needs the window to exist, and
 * closeWindow() releases things in the reverse of the order they were opened. settle() relies on
 * the shared activity counter, which is reset both when the context is made and when it goes.
 */
#include "support/ScreenFixture.h"

#include "kit/GXActivity.h"
#include "kit/GXController.h"
#include "kit/GXTipView.h"
#include "services/GXSessionState.h"
#include "support/TestSupport.h"

#include <QCoreApplication>

namespace testing_support {

bool ScreenFixture::startPeerAndContext(const QString& userCode, const QVariantMap& extra) {
    if (!server.start()) return false;
    // The peer has to be listening by now, because its base address goes into the configuration.
    context.emplace(ScopedApplicationContext::testConfiguration(server.baseUrl(), extra));
    GXActivity::resetForTesting();
    if (!userCode.isEmpty()) GXSessionState::setUserCode(userCode);
    return true;
}

void ScreenFixture::openWindow() {
    app = std::make_unique<pf::Application>();
    window = std::make_unique<pf::Window>();
    window->makeKeyAndVisible();
}

void ScreenFixture::openNavigation() {
    nav = std::make_unique<pf::NavigationController>(new GXController());
    window->setRootViewController(nav.get());
}

void ScreenFixture::closeWindow() {
    nav.reset();
    window.reset();
    app.reset();
    flush();
}

void ScreenFixture::closeContext() {
    GXActivity::resetForTesting();
    context.reset();
}

void ScreenFixture::flush() {
    spin();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ScreenFixture::settle() {
    // A wait that times out is recorded as a failure but does not stop the test, so the flush
    // below still runs.
    EXPECT_TRUE(spinUntil([] { return GXActivity::counter() == 0; }));
    flush();
}

void ScreenFixture::pushScreen(pf::ViewController* screen) {
    nav->pushViewController(screen, false);
    // Called for its effect: the view loads here, so that requests it starts are already counted
    // when settle() looks.
    screen->view();
    settle();
}

QStringList ScreenFixture::toasts() const {
    QStringList titles;
    for (pf::View* v : window->subviews())
        if (auto* tip = qobject_cast<GXTipView*>(v)) titles << tip->title();
    return titles;
}

QStringList ScreenFixture::takeToasts() {
    QStringList titles;
    for (pf::View* v : window->subviews())
        if (auto* tip = qobject_cast<GXTipView*>(v)) {
            titles << tip->title();
            v->removeFromSuperview();
            v->deleteLater();
        }
    return titles;
}

void ScreenFixture::clearToasts() {
    takeToasts();
    flush();
}

}  // namespace testing_support
