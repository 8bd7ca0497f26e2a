/*
 * Turns pointer moves into a drag with translation and velocity. Each press resets the state in
 * began(); moved() then waits for the hysteresis distance and asks tryBegin() before it reports
 * Began. A press that never gets that far ends in fail().
 */
#include "platform/PanGestureRecognizer.h"

#include "platform/Clock.h"

#include <QLineF>

namespace pf {

PanGestureRecognizer::PanGestureRecognizer(Action action) : GestureRecognizer(std::move(action)) {}

QPointF PanGestureRecognizer::translationInView(const View*) const { return _current - _origin; }

void PanGestureRecognizer::setTranslation(const QPointF& translation, const View*) {
    // Shifts the origin instead of storing an offset: at x 50, setting 0 makes the origin 50, so a
    // move to 58 reads 8.
    _origin = _current - translation;
}

void PanGestureRecognizer::began(const QPointF& point) {
    _origin = _current = point;
    _velocity = QPointF();
    _lastMs = Clock::shared().now();
    _active = false;
    _refused = false;
}

void PanGestureRecognizer::moved(const QPointF& point) {
    const qint64 now = Clock::shared().now();
    // At least 1 ms, so two moves in the same millisecond do not divide by zero.
    const double dt = qMax<qint64>(1, now - _lastMs) / 1000.0;
    _velocity = (point - _current) / dt;
    _current = point;
    _lastMs = now;
    if (_active) {
        setState(State::Changed);
        return;
    }
    if (_refused || QLineF(_origin, point).length() < kHysteresis) return;
    if (!tryBegin()) {
        // Remembered until the next press, so tryBegin() is asked at most once per drag.
        _refused = true;
        return;
    }
    _active = true;
    setState(State::Began);
}

void PanGestureRecognizer::ended(const QPointF& point) {
    if (!_active) {
        fail();
        return;
    }
    // A release where the pointer already was skips this, as a zero-length move would wipe the
    // velocity.
    if (point != _current) moved(point);
    setState(State::Ended);
}

void PanGestureRecognizer::cancelled() {
    if (_active)
        setState(State::Cancelled);
    else
        fail();
}

void PanGestureRecognizer::resetGesture() { _active = false; }

}  // namespace pf

#include "moc_PanGestureRecognizer.cpp"
