/*
 * Recognizes a long press with one timer: began starts it, and when it fires tryBegin decides
 * whether the gesture becomes active. Before that, a long move, a release or a cancel fails the
 * gesture; afterwards they report Changed, Ended and Cancelled.
 */
#include "platform/LongPressGestureRecognizer.h"

#include <QLineF>

#include <cmath>

namespace pf {

LongPressGestureRecognizer::LongPressGestureRecognizer(Action action)
    : GestureRecognizer(std::move(action)) {}

LongPressGestureRecognizer::~LongPressGestureRecognizer() = default;

void LongPressGestureRecognizer::began(const QPointF& point) {
    // A timer left from an earlier press must not fire into this one.
    Clock::shared().cancelTarget(this);
    _start = point;
    _pressing = true;
    _active = false;
    Clock::shared().schedule(
        qint64(std::lround(_minimumDuration * 1000)),
        [this] {
            if (!_pressing) return;
            if (!tryBegin()) {
                _pressing = false;
                return;
            }
            _active = true;
            setState(State::Began);
        },
        this);
}

void LongPressGestureRecognizer::moved(const QPointF& point) {
    if (_active) {
        setState(State::Changed);
        return;
    }
    // With the default of 10, a move by (3, 4) is 5 long and allowed; (8, 8) is about 11.3 and
    // fails.
    if (_pressing && QLineF(_start, point).length() > _allowableMovement) fail();
}

void LongPressGestureRecognizer::ended(const QPointF&) {
    if (_active)
        setState(State::Ended);
    else
        fail();
}

void LongPressGestureRecognizer::cancelled() {
    if (_active)
        setState(State::Cancelled);
    else
        fail();
}

void LongPressGestureRecognizer::resetGesture() {
    Clock::shared().cancelTarget(this);
    _pressing = false;
    _active = false;
}

}  // namespace pf

#include "moc_LongPressGestureRecognizer.cpp"
