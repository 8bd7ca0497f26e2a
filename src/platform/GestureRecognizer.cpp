#include "platform/GestureRecognizer.h"

#include "platform/View.h"

#include <QMouseEvent>
#include <QPointer>

namespace pf {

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
    _state = state;
    QPointer<GestureRecognizer> self(this);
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
    // The view and its superviews still see the press: a gesture does not swallow it.
    return false;
}

}  // namespace pf

#include "moc_GestureRecognizer.cpp"
