#include "platform/GestureRecognizer.h"

#include "platform/View.h"

#include <QMouseEvent>
#include <QPointer>

namespace pf {

namespace {

// A recognised gesture with cancelsTouchesInView takes its touch, as the phone's gesture system
// does: the press went on up to the views around its view (a row, the table that selects it, their
// own recognisers), and they drop it now and act on none of its rest.
void takeTouchFromSuperviews(View* view) {
    if (!view) return;
    QList<QPointer<View>> around;
    for (View* v = view->superview(); v; v = v->superview()) around.append(v);
    for (const QPointer<View>& v : around)
        if (v) v->touchesCancelled();
}

}  // namespace

GestureRecognizer::GestureRecognizer(Action action) {
    if (action) _actions.push_back(std::move(action));
}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addAction(Action action) {
    if (action) _actions.push_back(std::move(action));
}

void GestureRecognizer::setEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled && (_state == State::Began || _state == State::Changed)) touchCancelled();
}

void GestureRecognizer::attach(View* view) {
    detach();
    _view = view;
    setParent(view);
    view->installEventFilter(this);
}

void GestureRecognizer::detach() {
    if (!_view) return;
    _view->removeEventFilter(this);
    _view = nullptr;
    setParent(nullptr);
    deleteLater();
}

QPointF GestureRecognizer::locationInView(const View* view) const {
    if (!_view) return _location;
    return _view->convertPointTo(_location, view);
}

bool GestureRecognizer::tryBegin() {
    if (!_enabled || !_view) {
        fail();
        return false;
    }
    if (_shouldBegin && !_shouldBegin(this)) {
        fail();
        return false;
    }
    return true;
}

void GestureRecognizer::fail() {
    _state = State::Failed;
    resetGesture();
    _state = State::Possible;
}

void GestureRecognizer::setState(State state) {
    // A discrete gesture is recognised when it ends, a continuous one when it begins.
    const bool recognised = state == State::Began ||
                            (state == State::Ended && _state != State::Began && _state != State::Changed);
    _state = state;
    QPointer<GestureRecognizer> self(this);
    if (recognised && _cancelsTouches) takeTouchFromSuperviews(_view);
    if (!self) return;
    if (state != State::Possible && state != State::Failed) {
        const auto actions = _actions;
        for (const Action& a : actions) {
            if (!self) return;
            a(this);
        }
    }
    if (!self) return;
    if (state == State::Ended || state == State::Cancelled || state == State::Failed) {
        resetGesture();
        _state = State::Possible;
    }
}

void GestureRecognizer::touchBegan(const QPointF& point) {
    if (!_enabled) return;
    _touching = true;
    _location = point;
    began(point);
}

void GestureRecognizer::touchMoved(const QPointF& point) {
    if (!_touching) return;
    _location = point;
    moved(point);
}

void GestureRecognizer::touchEnded(const QPointF& point) {
    if (!_touching) return;
    _touching = false;
    _location = point;
    ended(point);
}

void GestureRecognizer::touchCancelled() {
    if (!_touching && _state == State::Possible) return;
    _touching = false;
    cancelled();
}

bool GestureRecognizer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _view) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) touchBegan(e->position());
            break;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->buttons() & Qt::LeftButton) touchMoved(e->position());
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) touchEnded(e->position());
            break;
        }
        default:
            break;
    }
    // The view and its superviews still see the press and its moves, as scroll views and rows
    // need them; a recognised gesture takes the rest of the touch from them (setState()).
    return false;
}

}  // namespace pf

#include "moc_GestureRecognizer.cpp"
