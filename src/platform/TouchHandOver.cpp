#include "platform/TouchHandOver.h"

#include "platform/ScrollView.h"

#include <QApplication>
#include <QList>
#include <QMouseEvent>

#include <cmath>

namespace pf {

void TouchHandOver::install() {
    // Owned by the application: a later application (in tests) gets a filter of its own.
    static QPointer<TouchHandOver> installed;
    if (installed || !qApp) return;
    installed = new TouchHandOver();
    installed->setParent(qApp);
    qApp->installEventFilter(installed);
}

ScrollView* TouchHandOver::takerFor(const QPointF& delta) const {
    const bool horizontal = std::abs(delta.x()) > std::abs(delta.y());
    ScrollView* innermost = nullptr;
    ScrollView* along = nullptr;
    // Up from the pressed view through views only: a widget of its own (a text editor) keeps it.
    for (QWidget* w = _pressed; w && !w->isWindow() && !along; w = w->parentWidget()) {
        auto* view = qobject_cast<View*>(w);
        if (!view) break;
        auto* scroll = qobject_cast<ScrollView*>(view);
        if (!scroll || !scroll->isScrollEnabled() || !scroll->isUserInteractionEnabled()) continue;
        if (!innermost) innermost = scroll;
        if (horizontal ? scroll->scrollsHorizontally() : scroll->scrollsVertically()) along = scroll;
    }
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
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (mouse->button() != Qt::LeftButton) return false;
            // The same press passed on to a parent that the first receiver left it to.
            if (_state != State::Idle && global == _pressGlobal && mouse->timestamp() == _pressTimestamp)
                return false;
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
