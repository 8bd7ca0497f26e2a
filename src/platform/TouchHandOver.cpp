#include "platform/TouchHandOver.h"

#include "platform/ScrollView.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QList>
#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>
#include <utility>

namespace pf {

void TouchHandOver::install() {
    // Owned by the application: a later application (in tests) gets a filter of its own.
    static QPointer<TouchHandOver> installed;
    if (installed || !qApp) return;
    installed = new TouchHandOver();
    installed->setParent(qApp);
    qApp->installEventFilter(installed);
}

namespace {

// Set on widgets (not views) that let a touch that moves go to the scroll views around them.
const char kLetsDragsGo[] = "pfLetsDragsGo";

// A point of a view's widget in the view's own coordinates.
QPointF pointIn(const View* view, const QPointF& widgetPoint) {
    return widgetPoint - view->drawingOffset() + view->bounds().topLeft();
}

// The widget a press at point (parent's coordinates) lands on among parent's descendants, the
// frontmost first, as Qt finds it, passing over the views that decline the point; nullptr: none.
QWidget* hitAt(QWidget* parent, const QPoint& point) {
    const QObjectList& children = parent->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto* child = qobject_cast<QWidget*>(*it);
        if (!child || child->isWindow() || child->isHidden() ||
            child->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        const QPoint inChild = point - child->pos();
        if (!child->rect().contains(inChild)) continue;
        if (auto* view = qobject_cast<View*>(child); view && !view->pointInside(pointIn(view, inChild)))
            continue;
        QWidget* deeper = hitAt(child, inChild);
        return deeper ? deeper : child;
    }
    return nullptr;
}

bool scrolls(const QScrollBar* bar) { return bar && bar->maximum() > bar->minimum(); }

}  // namespace

void TouchHandOver::letDragsGo(QWidget* widget) {
    if (!widget) return;
    widget->setProperty(kLetsDragsGo, true);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        area->viewport()->setProperty(kLetsDragsGo, true);
}

QWidget* TouchHandOver::behindDecliningViews(QWidget* receiver, const QPointF& global) {
    bool declined = false;
    for (QWidget* w = receiver; w && !w->isWindow() && !declined; w = w->parentWidget()) {
        if (auto* view = qobject_cast<View*>(w))
            declined = !view->pointInside(pointIn(view, w->mapFromGlobal(global)));
    }
    if (!declined) return nullptr;
    QWidget* window = receiver->window();
    QWidget* hit = hitAt(window, window->mapFromGlobal(global).toPoint());
    return hit ? hit : window;
}

bool TouchHandOver::passOn(QMouseEvent* mouse) {
    const QPointer<QWidget> to = _passedTo;
    // The touch ends with its release: what follows is a new touch.
    if (mouse->type() == QEvent::MouseButtonRelease && !(mouse->buttons() & Qt::LeftButton)) {
        _passedFrom = nullptr;
        _passedTo = nullptr;
    }
    mouse->accept();
    if (!to) return true;
    const QPointF global = mouse->globalPosition();
    QMouseEvent copy(mouse->type(), to->mapFromGlobal(global), to->window()->mapFromGlobal(global), global,
                     mouse->button(), mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
    copy.setTimestamp(mouse->timestamp());
    const bool outer = std::exchange(_passing, true);
    QCoreApplication::sendEvent(to, &copy);
    _passing = outer;
    mouse->setAccepted(copy.isAccepted());
    return true;
}

ScrollView* TouchHandOver::takerFor(const QPointF& delta) const {
    const bool horizontal = std::abs(delta.x()) > std::abs(delta.y());
    ScrollView* innermost = nullptr;
    ScrollView* along = nullptr;
    bool pageInnermost = false;
    // Up from the pressed view through views: a widget of its own (a text editor) keeps the touch,
    // unless it lets drags go (a web page).
    for (QWidget* w = _pressed; w && !w->isWindow() && !along; w = w->parentWidget()) {
        auto* view = qobject_cast<View*>(w);
        if (!view) {
            if (!w->property(kLetsDragsGo).toBool()) break;
            if (auto* page = qobject_cast<QAbstractScrollArea*>(w)) {
                // A page that scrolls that way itself keeps the touch.
                if (scrolls(horizontal ? page->horizontalScrollBar() : page->verticalScrollBar()))
                    return nullptr;
                if (!innermost &&
                    (scrolls(page->horizontalScrollBar()) || scrolls(page->verticalScrollBar())))
                    pageInnermost = true;
            }
            continue;
        }
        auto* scroll = qobject_cast<ScrollView*>(view);
        if (!scroll || !scroll->isScrollEnabled() || !scroll->isUserInteractionEnabled()) continue;
        if (!innermost) innermost = scroll;
        if (horizontal ? scroll->scrollsHorizontally() : scroll->scrollsVertically()) along = scroll;
    }
    if (!along && pageInnermost) return nullptr;
    ScrollView* taker = along ? along : innermost;
    // A scroll view that holds the press itself drags on its own.
    if (!taker || taker->hasTouch()) return nullptr;
    return taker;
}

void TouchHandOver::handOver(ScrollView* taker, const QPointF& global) {
    QList<QPointer<View>> between;
    for (QWidget* w = _pressed; w && w != taker; w = w->parentWidget())
        if (auto* view = qobject_cast<View*>(w)) between.append(view);
    _state = State::Handed;
    _taker = taker;
    // Innermost first: the control that held the press, then the views (and scroll views) around it.
    for (const QPointer<View>& view : between)
        if (view) view->touchesCancelled();
    if (!_taker) return;
    // The rest of the touch goes to the taker even when the view it began on goes away meanwhile
    // (a list that reloads as it scrolls makes its rows anew): Qt drops the moves and the release
    // of a press whose widget is gone.
    _taker->grabMouse();
    _taker->takeOverTouch(_pressGlobal);
    if (_taker) _taker->moveTo(global);
}

bool TouchHandOver::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    // Widgets only (the window system's window sees the event before them).
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF global = mouse->globalPosition();
    // The rest of a touch passed over a declining view arrives where its press was delivered.
    if (!_passing && _passedFrom && widget == _passedFrom && type != QEvent::MouseButtonPress)
        return passOn(mouse);
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (mouse->button() != Qt::LeftButton) return false;
            // The same press passed on to a parent that the first receiver left it to.
            if (_state != State::Idle && global == _pressGlobal && mouse->timestamp() == _pressTimestamp)
                return false;
            if (!_passing) {
                _passedFrom = nullptr;
                _passedTo = nullptr;
                if (QWidget* behind = behindDecliningViews(widget, global)) {
                    _passedFrom = widget;
                    _passedTo = behind;
                    _state = State::Idle;
                    return passOn(mouse);
                }
            }
            _state = State::Watching;
            _pressed = widget;
            _taker = nullptr;
            _pressGlobal = global;
            _pressTimestamp = mouse->timestamp();
            return false;
        case QEvent::MouseMove: {
            if (_state == State::Handed) {
                if (_taker) _taker->moveTo(global);
                mouse->accept();
                return true;
            }
            if (_state != State::Watching || !(mouse->buttons() & Qt::LeftButton)) return false;
            const QPointF delta = global - _pressGlobal;
            if (delta.manhattanLength() < ScrollView::kDragThreshold) return false;
            ScrollView* taker = takerFor(delta);
            if (!taker) {
                _state = State::Left;
                return false;
            }
            handOver(taker, global);
            mouse->accept();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            if (mouse->button() != Qt::LeftButton) return false;
            const bool handed = _state == State::Handed;
            const QPointer<ScrollView> taker = _taker;
            _state = State::Idle;
            _pressed = nullptr;
            _taker = nullptr;
            if (!handed) return false;
            if (taker && QWidget::mouseGrabber() == taker) taker->releaseMouse();
            if (taker) taker->releaseAt(global);
            mouse->accept();
            return true;
        }
        default:
            return false;
    }
}

}  // namespace pf

#include "moc_TouchHandOver.cpp"
