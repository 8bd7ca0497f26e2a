/*
 * Ties a top-level view to the application's state and to a root view controller. Showing, hiding,
 * minimising and restoring move the application between foreground and background, but only for
 * the key window. The first show sets _shown; a root set before that is only installed and hears
 * of its appearance in showEvent, while one set later gets its appearance calls during the
 * exchange itself.
 */
#include "platform/Window.h"

#include "platform/Application.h"
#include "platform/Keyboard.h"
#include "platform/Screen.h"
#include "platform/ViewController.h"

#include <QCloseEvent>
#include <QShowEvent>

namespace pf {

Window::Window(const QRectF& frame) : View(frame.isEmpty() ? Screen::mainScreen().bounds() : frame) {
    setAttribute(Qt::WA_NoSystemBackground, false);
    if (auto* app = Application::shared()) app->addWindow(this);
}

Window::~Window() {
    // The window's views go before the screens that show them: a field of this window that has the
    // keyboard takes it along quietly, so no screen hears of the keyboard while its views go.
    if (View* responder = Keyboard::shared().firstResponder();
        responder && (responder == this || isAncestorOf(responder)))
        Keyboard::shared().reset();
    if (auto* app = Application::shared()) app->removeWindow(this);
}

void Window::setRootViewController(ViewController* vc) {
    if (vc == _root) return;
    // Held weakly: if the appearance calls below destroy the old controller, the later checks see
    // null. Its ownership flag is copied now because _ownsRoot is soon overwritten for the new
    // one.
    QPointer<ViewController> old = _root;
    const bool owned = _ownsRoot;
    if (old && _shown) old->beginAppearanceTransition(false, false);
    _root = vc;
    _ownsRoot = false;
    if (vc) {
        // A controller that already has a parent stays with it, so replacing it later does not
        // delete it.
        if (!vc->parent()) {
            vc->setParent(this);
            _ownsRoot = true;
        }
        View* v = vc->view();
        v->setFrame(bounds());
        insertSubview(v, 0);
        if (_shown) vc->beginAppearanceTransition(true, false);
    }
    if (old) {
        // A view that has moved to another superview since is left where it is.
        if (View* ov = old->viewIfLoaded(); ov && ov->superview() == this) ov->removeFromSuperview();
        if (_shown) old->endAppearanceTransition();
    }
    if (vc && _shown) vc->endAppearanceTransition();
    // Deleted from the event loop, so a controller may replace itself from one of its own methods.
    // One that was given another parent after its adoption is left to that parent.
    if (old && owned && old->parent() == this) old->deleteLater();
}

void Window::layoutSubviews() {
    if (_root && _root->viewIfLoaded()) _root->viewIfLoaded()->setFrame(bounds());
}

void Window::makeKeyAndVisible() {
    if (auto* app = Application::shared()) app->makeKey(this);
    show();
}

bool Window::isKeyWindow() const {
    auto* app = Application::shared();
    return app && app->keyWindow() == this;
}

void Window::showEvent(QShowEvent* event) {
    View::showEvent(event);
    // Nothing sets _shown back, so hiding and showing again does not repeat the appearance calls.
    if (!_shown) {
        _shown = true;
        if (_root) {
            _root->beginAppearanceTransition(true, false);
            _root->endAppearanceTransition();
        }
    }
    auto* app = Application::shared();
    if (app && isKeyWindow() && app->applicationState() == Application::State::Background)
        app->moveToForeground();
}

void Window::hideEvent(QHideEvent* event) {
    View::hideEvent(event);
    // A minimised window is handled by changeEvent; hide() sends the application to the background.
    auto* app = Application::shared();
    if (!event->spontaneous() && app && isKeyWindow()) app->moveToBackground();
}

void Window::changeEvent(QEvent* event) {
    View::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    auto* app = Application::shared();
    if (!app || !isKeyWindow()) return;
    // The state is a set of flags: a maximised window keeps that flag while minimised, so the bit
    // is tested, not equality.
    if (windowState() & Qt::WindowMinimized)
        app->moveToBackground();
    else if (app->applicationState() == Application::State::Background)
        app->moveToForeground();
}

void Window::closeEvent(QCloseEvent* event) { View::closeEvent(event); }

}  // namespace pf

#include "moc_Window.cpp"
