/*
 * Keeps a stack of controllers and shows the top one's view in a container. The stack changes
 * through changeStack, which push, pop and set calls use, or through a drag from the left edge
 * that eventFilter turns into a back swipe. Both fill _from, _to and _removed and end in
 * finishTransition, at once or when the animation reports back. There the old view leaves,
 * appearance calls are closed, the delegate is told and removed controllers are deleted.
 */
#include "platform/NavigationController.h"

#include "platform/Animation.h"
#include "platform/ContainerView.h"
#include "platform/NavigationControllerDelegate.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QMouseEvent>

namespace pf {

namespace {
// Horizontal travel that turns a press near the left edge into a back swipe.
constexpr double kSwipeSlop = 10;
}  // namespace

NavigationController::NavigationController(ViewController* root, QObject* parent) : ViewController(parent) {
    if (root) {
        adopt(root);
        _stack.append(root);
    }
}

NavigationController::~NavigationController() {
    if (_filterInstalled) qApp->removeEventFilter(this);
}

void NavigationController::loadView() {
    auto* container = new ContainerView(Screen::mainScreen().bounds());
    container->onLayout = [this] { layoutTop(); };
    setView(container);
    if (auto* top = topViewController()) {
        View* v = top->view();
        v->setFrame(container->bounds());
        container->addSubview(v);
    }
    // Installed on the application, because presses land on child widgets and not on the
    // container.
    if (qApp && !_filterInstalled) {
        qApp->installEventFilter(this);
        _filterInstalled = true;
    }
}

void NavigationController::layoutTop() {
    View* container = viewIfLoaded();
    if (!container) return;
    // During a transition both the entering and the leaving view are in the container and follow
    // its size. Views outside it get their frame when they are shown again.
    for (const auto& vc : _stack)
        if (vc && vc->viewIfLoaded() && vc->viewIfLoaded()->superview() == container)
            vc->viewIfLoaded()->setFrame(container->bounds());
}

QList<ViewController*> NavigationController::viewControllers() const {
    QList<ViewController*> out;
    for (const auto& vc : _stack)
        if (vc) out.append(vc.data());
    return out;
}

ViewController* NavigationController::topViewController() const {
    for (auto it = _stack.crbegin(); it != _stack.crend(); ++it)
        if (*it) return it->data();
    return nullptr;
}

ViewController* NavigationController::visibleViewController() const {
    ViewController* vc = topViewController();
    while (vc && vc->presentedViewController()) vc = vc->presentedViewController();
    return vc;
}

QList<ViewController*> NavigationController::appearanceChildren() const {
    // While a transition runs the controllers involved are driven by it.
    if (isTransitioning() || _swipe == Swipe::Dragging) return {};
    if (auto* top = topViewController()) return {top};
    return {};
}

bool NavigationController::isOnScreen() const {
    return appearState() == AppearState::Appeared || appearState() == AppearState::Appearing;
}

void NavigationController::adopt(ViewController* vc) {
    if (vc->parentViewController() == this) return;
    vc->removeFromParentViewController();
    if (vc->presentingViewController()) return;
    vc->setParentViewController(this);
}

void NavigationController::pushViewController(ViewController* vc, bool animated) {
    // A controller can be on the stack only once, and one that is being presented cannot be
    // pushed.
    if (!vc || viewControllers().contains(vc) || vc->presentingViewController()) return;
    QList<ViewController*> next = viewControllers();
    next.append(vc);
    changeStack(next, animated, true);
}

ViewController* NavigationController::popViewController(bool animated) {
    QList<ViewController*> next = viewControllers();
    if (next.size() <= 1) return nullptr;
    ViewController* popped = next.takeLast();
    changeStack(next, animated, false);
    return popped;
}

QList<ViewController*> NavigationController::popToRootViewController(bool animated) {
    QList<ViewController*> all = viewControllers();
    if (all.isEmpty()) return {};
    return popToViewController(all.first(), animated);
}

// From [A, B, C, D], popping to B gives i = 1, returns [C, D] and leaves [A, B]. After an
// unanimated pop the returned controllers are already due for deletion, so use them only until the
// event loop runs again.
QList<ViewController*> NavigationController::popToViewController(ViewController* vc, bool animated) {
    QList<ViewController*> all = viewControllers();
    const int i = all.indexOf(vc);
    if (i < 0 || i == all.size() - 1) return {};
    const QList<ViewController*> popped = all.mid(i + 1);
    changeStack(all.mid(0, i + 1), animated, false);
    return popped;
}

void NavigationController::setViewControllers(const QList<ViewController*>& controllers, bool animated) {
    QList<ViewController*> next;
    for (ViewController* vc : controllers)
        if (vc && !next.contains(vc) && !vc->presentingViewController()) next.append(vc);
    // A new last controller makes it a push, a known one a pop: [A, B] to [A, C] comes in from the
    // right, to [A] from the left.
    const bool push = !next.isEmpty() && !viewControllers().contains(next.last());
    changeStack(next, animated, push);
}

void NavigationController::changeStack(QList<ViewController*> next, bool animated, bool push) {
    // A running drag or transition is brought to its end first, since it uses the same _from, _to
    // and _removed. Ending the drag as cancelled keeps the stack and starts a closing transition,
    // which the next line finishes.
    if (_swipe == Swipe::Dragging) swipeEnd(false);
    if (isTransitioning()) finishTransition();

    ViewController* oldTop = topViewController();
    const QList<ViewController*> old = viewControllers();
    for (ViewController* vc : next) adopt(vc);
    _stack.clear();
    for (ViewController* vc : next) _stack.append(vc);
    ViewController* newTop = topViewController();

    _removed.clear();
    for (ViewController* vc : old)
        if (!next.contains(vc)) _removed.append(vc);
    _from = oldTop;
    _to = newTop;
    _animated = animated;
    // Read once and kept, so the begin and end appearance calls stay paired even if the appear
    // state changes during the animation.
    _appearing = isOnScreen();

    View* container = viewIfLoaded();
    // With the same top nothing moves: [A, B, C] to [A, C] only releases B, without delegate
    // calls.
    if (oldTop == newTop || !container) {
        finishTransition();
        return;
    }
    if (_delegate && newTop) _delegate->willShowViewController(this, newTop, animated);
    // As on a phone: the new top's view is loaded and sized to the container before it hears
    // that it will appear.
    if (newTop) {
        View* v = newTop->view();
        v->setFrame(container->bounds());
        // A push lays the new view over the old one; a pop lays it beneath, so the old view covers
        // it until it leaves.
        if (push || !oldTop || !oldTop->viewIfLoaded())
            container->addSubview(v);
        else
            container->insertSubviewBelow(v, oldTop->viewIfLoaded());
    }
    if (_appearing) {
        if (oldTop) oldTop->beginAppearanceTransition(false, animated);
        if (newTop) newTop->beginAppearanceTransition(true, animated);
    }
    if (!animated) {
        finishTransition();
        return;
    }
    playTransition(push ? Animation::Transition::PushFromRight : Animation::Transition::PushFromLeft);
}

void NavigationController::playTransition(Animation::Transition type) {
    // Running until the driver answers; a transition finished early gets a later serial.
    _transitioning = true;
    // The callback of a transition that was cut short may still come. If a pop had serial 5 and a
    // push then took 6, the callback for 5 no longer matches and cannot finish the push.
    const quint64 serial = ++_transitionSerial;
    QPointer<NavigationController> self(this);
    auto done = [self, serial](bool) {
        if (self && self->_transitioning && self->_transitionSerial == serial) self->finishTransition();
    };
    Animation::transition(viewIfLoaded(), type, kTransitionDuration, {}, done);
}

void NavigationController::finishTransition() {
    _transitioning = false;
    // A cancelled swipe shows the same top again: no delegate call, the view below leaves.
    const bool swipeCancelled = _swipeCancelled;
    _swipeCancelled = false;
    ViewController* from = _from.data();
    ViewController* to = _to.data();
    _from = nullptr;
    _to = nullptr;
    const bool changed = from != to;
    if (changed) {
        if (from && from->viewIfLoaded() && from->viewIfLoaded()->superview() == viewIfLoaded())
            from->viewIfLoaded()->removeFromSuperview();
        if (_appearing) {
            if (from) from->endAppearanceTransition();
            if (to) to->endAppearanceTransition();
        }
        if (!swipeCancelled && _delegate && to && viewIfLoaded())
            _delegate->didShowViewController(this, to, _animated);
    }
    const auto removed = _removed;
    _removed.clear();
    for (const auto& vc : removed) {
        // A controller that was put back on the stack or given another parent in the meantime is
        // not deleted.
        if (!vc || _stack.contains(vc) || vc->parentViewController() != this) continue;
        if (View* v = vc->viewIfLoaded(); v && v->superview() == viewIfLoaded()) v->removeFromSuperview();
        vc->setParentViewController(nullptr);
        // Deferred, because code of this controller may still be running further up the call
        // stack, such as the handler that asked for the pop.
        vc->deleteLater();
    }
}

bool NavigationController::backSwipeShouldBegin() {
    if (viewControllers().size() <= 1 || isTransitioning()) return false;
    // The hook can refuse a swipe but not force one: a lone root or a running transition has ruled
    // it out before.
    if (gestureShouldBegin) return gestureShouldBegin(this);
    return true;
}

// Runs a swipe without mouse events; it returns once the closing transition has been started.
bool NavigationController::backSwipeForTesting(bool complete) {
    if (_swipe != Swipe::Idle || !backSwipeShouldBegin()) return false;
    swipeBegin();
    swipeEnd(complete);
    return true;
}

// Needs at least two controllers, which backSwipeShouldBegin checks. The stack stays unchanged
// during the drag; the view below goes under the top one, so the drag uncovers it.
void NavigationController::swipeBegin() {
    const QList<ViewController*> all = viewControllers();
    ViewController* top = all.last();
    ViewController* below = all.at(all.size() - 2);
    _swipe = Swipe::Dragging;
    _appearing = isOnScreen();
    if (_delegate) _delegate->willShowViewController(this, below, true);
    if (View* container = viewIfLoaded()) {
        View* v = below->view();
        v->setFrame(container->bounds());
        container->insertSubviewBelow(v, top->view());
    }
    if (_appearing) {
        top->beginAppearanceTransition(false, true);
        below->beginAppearanceTransition(true, true);
    }
}

void NavigationController::swipeEnd(bool complete) {
    _swipe = Swipe::Idle;
    const QList<ViewController*> all = viewControllers();
    ViewController* top = all.last();
    ViewController* below = all.at(all.size() - 2);
    View* container = viewIfLoaded();
    if (complete) {
        // A completed swipe changes the stack only here: [A, B] becomes [A], and finishTransition
        // deletes B.
        _stack.removeLast();
        _removed = {top};
        _from = top;
        _to = below;
    } else {
        // The swipe goes back: the screen below disappears again, the top one reappears.
        if (_appearing) {
            below->beginAppearanceTransition(false, true);
            top->beginAppearanceTransition(true, true);
        }
        _removed.clear();
        _from = below;
        _to = top;
    }
    _animated = true;
    if (container && top->viewIfLoaded()) {
        QRectF f = top->viewIfLoaded()->frame();
        f.moveLeft(0);
        // A cancelled drag puts the top view back at x = 0; a completed one leaves it where it was
        // let go.
        if (!complete) top->viewIfLoaded()->setFrame(f);
    }
    _swipeCancelled = !complete;
    playTransition(Animation::Transition::PushFromLeft);
}

bool NavigationController::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    View* container = viewIfLoaded();
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!container || !widget || !container->isVisible()) return false;
    auto* me = static_cast<QMouseEvent*>(event);
    // Taken from the global position, since the event's local one is relative to whichever child
    // received it.
    const QPointF p = container->mapFromGlobal(me->globalPosition());

    switch (_swipe) {
        case Swipe::Idle:
            // The press is only noted and still reaches its widget, as it may turn out to be a
            // plain click.
            if (type == QEvent::MouseButtonPress && me->button() == Qt::LeftButton &&
                (widget == container || container->isAncestorOf(widget)) && p.x() >= 0 &&
                p.x() <= kBackSwipeEdge && viewControllers().size() > 1 && !isTransitioning() &&
                !topViewController()->presentedViewController()) {
                _swipe = Swipe::Tracking;
                _swipeStart = p;
                _pressWidget = widget;
            }
            return false;
        case Swipe::Tracking:
            if (type == QEvent::MouseButtonRelease) {
                _swipe = Swipe::Idle;
                return false;
            }
            if (type == QEvent::MouseMove) {
                const QPointF d = p - _swipeStart;
                // A move of (12, 5) starts the swipe, (12, 15) is mostly vertical and ends the
                // tracking below, and (8, 3) decides nothing yet.
                if (d.x() > kSwipeSlop && d.x() > qAbs(d.y())) {
                    if (!backSwipeShouldBegin()) {
                        _swipe = Swipe::Idle;
                        return false;
                    }
                    // The pressed control lets go without a click.
                    if (_pressWidget) {
                        // This release passes through this same filter, which in Tracking sets
                        // _swipe to Idle and lets it go on to the widget. swipeBegin must come
                        // after it: in Dragging the release would be taken for the end of the
                        // swipe. The position is far outside the control, so a button does not
                        // count it as a click.
                        QMouseEvent cancel(QEvent::MouseButtonRelease, QPointF(-10000, -10000),
                                           QPointF(-10000, -10000), Qt::LeftButton, Qt::NoButton,
                                           Qt::NoModifier);
                        QCoreApplication::sendEvent(_pressWidget.data(), &cancel);
                    }
                    swipeBegin();
                    return true;
                }
                if (qAbs(d.y()) > kSwipeSlop) _swipe = Swipe::Idle;
            }
            return false;
        case Swipe::Dragging:
            if (type == QEvent::MouseMove) {
                if (View* v = topViewController()->viewIfLoaded()) {
                    QRectF f = v->frame();
                    // Held at 0, so a drag back past its start does not push the view out on the
                    // left.
                    f.moveLeft(qMax(0.0, p.x() - _swipeStart.x()));
                    v->setFrame(f);
                }
                return true;
            }
            if (type == QEvent::MouseButtonRelease) {
                // In a container 360 wide the swipe completes beyond 120 of travel; exactly 120
                // cancels it.
                swipeEnd(p.x() - _swipeStart.x() > container->frame().width() / 3);
                return true;
            }
            return true;
    }
    return false;
}

}  // namespace pf

#include "moc_NavigationController.cpp"
