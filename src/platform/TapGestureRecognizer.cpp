/*
 * Counts touches that end without straying and recognizes the gesture at the required number.
 * Between taps a timer runs that fails the gesture when the next touch comes too late.
 */
#include "platform/TapGestureRecognizer.h"

#include <QLineF>

namespace pf {

TapGestureRecognizer::TapGestureRecognizer(Action action) : GestureRecognizer(std::move(action)) {}

TapGestureRecognizer::~TapGestureRecognizer() = default;

void TapGestureRecognizer::began(const QPointF& point) {
    // The next touch came in time, so the pending failure must not fire.
    Clock::shared().cancelTarget(this);
    _start = point;
    _moved = false;
}

void TapGestureRecognizer::moved(const QPointF& point) {
    if (QLineF(_start, point).length() > kAllowableMovement) _moved = true;
}

void TapGestureRecognizer::ended(const QPointF& point) {
    // The release point counts as a move, so lifting too far away fails too.
    moved(point);
    if (_moved) {
        fail();
        return;
    }
    if (++_taps < _tapsRequired) {
        Clock::shared().schedule(
            kTapGapMs, [this] { fail(); }, this);
        return;
    }
    if (tryBegin()) setState(State::Ended);
}

void TapGestureRecognizer::cancelled() { fail(); }

void TapGestureRecognizer::resetGesture() {
    Clock::shared().cancelTarget(this);
    _taps = 0;
    _moved = false;
}

void TapGestureRecognizer::fireForTesting(const QPointF& point) {
    for (int i = 0; i < _tapsRequired; ++i) {
        touchBegan(point);
        touchEnded(point);
    }
}

}  // namespace pf

#include "moc_TapGestureRecognizer.cpp"
