/*
 * Recognizes a swipe from its two end points alone: began() stores the start, and ended() measures
 * the stroke and either fails or ends the gesture. The path and the time between them play no
 * part.
 */
#include "platform/SwipeGestureRecognizer.h"

#include <cmath>

namespace pf {

SwipeGestureRecognizer::SwipeGestureRecognizer(Action action) : GestureRecognizer(std::move(action)) {}

void SwipeGestureRecognizer::began(const QPointF& point) { _start = point; }

void SwipeGestureRecognizer::ended(const QPointF& point) {
    const QPointF d = point - _start;
    const bool horizontal = std::abs(d.x()) > std::abs(d.y());
    const double along = horizontal ? std::abs(d.x()) : std::abs(d.y());
    const double across = horizontal ? std::abs(d.y()) : std::abs(d.x());
    DirectionFlag stroke = horizontal ? (d.x() > 0 ? Right : Left) : (d.y() > 0 ? Down : Up);
    // The stroke must be at least twice as long as it strays sideways: (40, 15) passes as Right,
    // (40, 25) fails because 25 exceeds 20. An exact diagonal counts as vertical and fails here
    // too.
    if (along < kMinimumDistance || across > along / 2 || !_direction.testFlag(stroke)) {
        fail();
        return;
    }
    if (tryBegin()) setState(State::Ended);
}

// Right wins over Left, and both over Up and Down. With no direction allowed it strokes down,
// which ended() rejects.
void SwipeGestureRecognizer::fireForTesting(const QPointF& point) {
    QPointF d(100, 0);
    if (_direction.testFlag(Left) && !_direction.testFlag(Right)) d = QPointF(-100, 0);
    if (!_direction.testFlag(Left) && !_direction.testFlag(Right))
        d = _direction.testFlag(Up) ? QPointF(0, -100) : QPointF(0, 100);
    touchBegan(point);
    touchEnded(point + d);
}

}  // namespace pf

#include "moc_SwipeGestureRecognizer.cpp"
