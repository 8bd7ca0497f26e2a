/*
 * Turns touches, wheel steps and calls from code into changes of the bounds origin, which is the
 * content offset. A touch starts in pressAt() or takeOverTouch(), goes through moveTo() and ends
 * in releaseAt() or touchesCancelled(); the end of a drag picks a target and settles there by
 * animation. Offset changes go through applyOffset(), which tells the subclass first and the
 * delegate second. Those calls may delete the view, which is why endDrag() and the animation step
 * check a QPointer before going on.
 */
#include "platform/ScrollView.h"

#include "platform/ScrollViewDelegate.h"
#include "platform/TouchHandOver.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

#include <cmath>

namespace pf {

namespace {
constexpr qint64 kFrameMs = 16;
// Seconds of travel a release velocity is worth.
constexpr double kMomentum = 0.3;

double easeOut(double t) { return 1 - (1 - t) * (1 - t) * (1 - t); }
}  // namespace

ScrollView::ScrollView(const QRectF& frame, QWidget* parent) : View(frame, parent) {
    setAlwaysClips();
    TouchHandOver::install();
}

ScrollView::~ScrollView() = default;

void ScrollView::setContentSize(const QSizeF& size) { _contentSize = size; }

QPointF ScrollView::minimumContentOffset() const { return QPointF(-_contentInset.left, -_contentInset.top); }

QPointF ScrollView::maximumContentOffset() const {
    const QPointF lo = minimumContentOffset();
    // The maximum is never below the minimum, which qBound in clamped() relies on. Content 1000
    // high with a bottom inset of 20 in a view of 480 gives 540; content that fits gives the
    // minimum, its one resting place.
    return QPointF(qMax(lo.x(), _contentSize.width() + _contentInset.right - frame().width()),
                   qMax(lo.y(), _contentSize.height() + _contentInset.bottom - frame().height()));
}

bool ScrollView::scrollsHorizontally() const { return _contentSize.width() > frame().width(); }

bool ScrollView::scrollsVertically() const {
    return _contentSize.height() > frame().height() || _alwaysBounceVertical;
}

QPointF ScrollView::clamped(const QPointF& offset) const {
    const QPointF lo = minimumContentOffset(), hi = maximumContentOffset();
    return QPointF(qBound(lo.x(), offset.x(), hi.x()), qBound(lo.y(), offset.y(), hi.y()));
}

QPointF ScrollView::withinOnePage(const QPointF& offset) const {
    const double w = frame().width(), h = frame().height();
    if (!_paging || w <= 0 || h <= 0) return offset;
    // The momentum carries one page past where the drag began at most; a finger that dragged the
    // content further itself keeps the page under it.
    const auto limit = [](double value, double start, double now, double page) {
        // With pages of 320 and a drag from 320 to 400, both from and under are 320, so a momentum
        // target of 1000 is cut to 640. Had the finger itself reached 1000, under would be 960 and
        // that page would stay allowed.
        const double from = std::round(start / page) * page, under = std::round(now / page) * page;
        return qBound(qMin(from - page, under), value, qMax(from + page, under));
    };
    const QPointF now = contentOffset();
    return QPointF(limit(offset.x(), _dragStartOffset.x(), now.x(), w),
                   limit(offset.y(), _dragStartOffset.y(), now.y(), h));
}

QPointF ScrollView::restingOffset(const QPointF& offset) const {
    QPointF p = offset;
    if (_paging && frame().width() > 0 && frame().height() > 0) {
        p.setX(std::round(p.x() / frame().width()) * frame().width());
        p.setY(std::round(p.y() / frame().height()) * frame().height());
    }
    // Clamped after rounding, because a page boundary can lie outside the range: content 500 wide
    // in a view of 320 rounds 170 up to 320, then rests at 180.
    return clamped(p);
}

bool ScrollView::isOutOfRange() const {
    const QPointF o = contentOffset();
    return (clamped(o) - o).manhattanLength() > 0.01;
}

void ScrollView::applyOffset(const QPointF& offset) {
    if (offset == contentOffset()) return;
    QPointer<ScrollView> self(this);
    setBoundsOrigin(offset);
    contentOffsetChanged();
    if (self && _delegate) _delegate->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(const QPointF& offset, bool animated) {
    // A running animation is dropped without its end callback to the delegate. The new offset is
    // taken as given, not clamped.
    stopAnimation();
    if (!animated) {
        applyOffset(offset);
        return;
    }
    if (offset == contentOffset()) return;
    animateTo(offset, kAnimationMs, false);
}

void ScrollView::setContentInset(const EdgeInsets& inset) {
    const EdgeInsets old = _contentInset;
    _contentInset = inset;
    // Content resting at the old top edge stays at the edge (a header kept open, then closed).
    if (!_dragging && !_decelerating && _animation == 0 && std::abs(contentOffset().y() + old.top) < 0.5 &&
        old.top != inset.top) {
        // The top edge is the negated inset: when the top inset goes from 0 to 60, an offset of 0
        // becomes -60.
        applyOffset(QPointF(contentOffset().x(), -inset.top));
    }
}

void ScrollView::scrollRectToVisible(const QRectF& rect, bool animated) {
    QPointF o = contentOffset();
    const QSizeF s = frame().size();
    // The far edges are tested before the near ones, so a rect larger than the view ends up
    // showing its top left corner.
    if (rect.bottom() > o.y() + s.height()) o.setY(rect.bottom() - s.height());
    if (rect.top() < o.y()) o.setY(rect.top());
    if (rect.right() > o.x() + s.width()) o.setX(rect.right() - s.width());
    if (rect.left() < o.x()) o.setX(rect.left());
    setContentOffset(clamped(o), animated);
}

void ScrollView::stopAnimation() {
    if (_animation) Clock::shared().cancel(_animation);
    _animation = 0;
    _decelerating = false;
}

void ScrollView::animateTo(const QPointF& target, qint64 durationMs, bool settle) {
    auto& clock = Clock::shared();
    const QPointF start = contentOffset();
    const qint64 begin = clock.now();
    _decelerating = settle;
    _animation = clock.repeat(
        kFrameMs,
        [this, start, target, begin, durationMs, settle] {
            // Progress comes from elapsed time, not a count of ticks, so a late tick skips ahead
            // instead of lengthening the animation. After 150 of 300 ms, t is 0.5 and the content
            // has covered 0.875 of the way.
            const qint64 elapsed = Clock::shared().now() - begin;
            const double t = durationMs > 0 ? qMin(1.0, double(elapsed) / durationMs) : 1.0;
            // A settle aims at the resting place of the moment (an inset may change meanwhile).
            const QPointF goal = settle ? restingOffset(target) : target;
            QPointer<ScrollView> self(this);
            applyOffset(start + (goal - start) * easeOut(t));
            if (!self || t < 1.0) return;
            // The state is cleared before the end callback, so an animation the delegate starts
            // there isn't wiped.
            Clock::shared().cancel(_animation);
            _animation = 0;
            _decelerating = false;
            if (!_delegate) return;
            if (settle)
                _delegate->scrollViewDidEndDecelerating(this);
            else
                _delegate->scrollViewDidEndScrollingAnimation(this);
        },
        this);
}

void ScrollView::beginDrag() {
    stopAnimation();
    _tracking = true;
    _dragging = true;
    _dragStartOffset = contentOffset();
    if (_delegate) _delegate->scrollViewWillBeginDragging(this);
}

void ScrollView::endDrag(bool decelerate, QPointF velocity) {
    _tracking = false;
    _dragging = false;
    QPointer<ScrollView> self(this);
    // The settle re-clamps on every frame, so an inset set meanwhile moves the resting place.
    QPointF raw = withinOnePage(decelerate ? contentOffset() + velocity * kMomentum : contentOffset());
    // The delegate is shown the clamped target, while raw stays unclamped for animateTo() to clamp
    // on each frame.
    QPointF target = restingOffset(raw);
    const QPointF proposed = target;
    if (_delegate) _delegate->scrollViewWillEndDragging(this, velocity, &target);
    if (!self) return;
    // Just a target the delegate changed replaces raw.
    if (target != proposed) raw = target;
    // Even without momentum the content settles when it lies past an edge or between pages.
    const bool willDecelerate = decelerate || isOutOfRange() || target != contentOffset();
    if (_delegate) _delegate->scrollViewDidEndDragging(this, willDecelerate);
    if (!self || !willDecelerate) return;
    if (_delegate) _delegate->scrollViewWillBeginDecelerating(this);
    if (!self) return;
    animateTo(raw, kSettleMs, true);
}

void ScrollView::beginDragForTesting() { beginDrag(); }

void ScrollView::dragToForTesting(const QPointF& offset) { applyOffset(_bounces ? offset : clamped(offset)); }

void ScrollView::endDragForTesting(bool decelerate) { endDrag(decelerate, QPointF()); }

void ScrollView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    pressAt(event->globalPosition());
}

void ScrollView::mouseMoveEvent(QMouseEvent* event) {
    if (!_pressed) return;
    event->accept();
    moveTo(event->globalPosition());
}

void ScrollView::mouseReleaseEvent(QMouseEvent* event) {
    if (!_pressed) return;
    event->accept();
    releaseAt(event->globalPosition());
}

void ScrollView::pressAt(const QPointF& global) {
    // Read before stopAnimation() sets the id to zero.
    const bool wasMoving = _animation != 0;
    stopAnimation();
    _pressed = true;
    _pressGlobal = _lastGlobal = global;
    _pressOffset = contentOffset();
    _lastMoveMs = Clock::shared().now();
    _velocity = QPointF();
    // A press that stops moving content is no tap.
    if (!wasMoving) touchBegan(mapFromGlobal(global) + contentOffset());
}

// Like pressAt() but without touchBegan(). The press point is where the subview's touch began, so
// the distance already moved counts in the next moveTo().
void ScrollView::takeOverTouch(const QPointF& pressGlobal) {
    stopAnimation();
    _pressed = true;
    _pressGlobal = _lastGlobal = pressGlobal;
    _pressOffset = contentOffset();
    _lastMoveMs = Clock::shared().now();
    _velocity = QPointF();
}

void ScrollView::moveTo(const QPointF& global) {
    if (!_pressed) return;
    const QPointF delta = global - _pressGlobal;
    if (!_dragging) {
        // Both axes add up: 2 points across and 2 down reach the threshold of 4. With scrolling
        // disabled the touch stays a press, and its release is a tap.
        if (!_scrollEnabled || delta.manhattanLength() < kDragThreshold) return;
        touchEnded();
        beginDrag();
    }
    const bool horizontal = scrollsHorizontally();
    // Content that fits both ways still takes vertical drags, so it can rubber-band.
    const bool vertical = scrollsVertically() || !horizontal;
    // Measured from the press rather than the last move, so halving past an edge doesn't build up.
    // With no inset, a pull 50 down from offset 0 wants -50 and, when bouncing, gets -25.
    QPointF wanted = _pressOffset - QPointF(horizontal ? delta.x() : 0, vertical ? delta.y() : 0);
    const QPointF inRange = clamped(wanted);
    // Past the edges the content follows the pointer at half speed.
    wanted = _bounces ? inRange + (wanted - inRange) / 2 : inRange;
    const qint64 now = Clock::shared().now();
    // At least 1 ms, as two moves may read the same time. The sign is then turned because the
    // offset grows as the finger goes up: 10 points up in 16 ms give 625 points a second.
    const double dt = qMax<qint64>(1, now - _lastMoveMs) / 1000.0;
    _velocity = -(global - _lastGlobal) / dt;
    _lastGlobal = global;
    _lastMoveMs = now;
    applyOffset(wanted);
}

void ScrollView::releaseAt(const QPointF& global) {
    if (!_pressed) return;
    _pressed = false;
    if (_dragging) {
        // A finger that rested for 100 ms before lifting carries no momentum. Otherwise a speed
        // above 200 decelerates: 625 adds 187.5 points through kMomentum.
        const bool fresh = Clock::shared().now() - _lastMoveMs < 100;
        endDrag(fresh && _velocity.manhattanLength() > 200, fresh ? _velocity : QPointF());
        return;
    }
    touchEnded();
    tapped(mapFromGlobal(global) + contentOffset());
}

void ScrollView::touchesCancelled() {
    View::touchesCancelled();
    if (!_pressed) return;
    _pressed = false;
    // A cancelled drag still ends through endDrag(), so the delegate hears of it and content past
    // an edge springs back.
    if (_dragging)
        endDrag(false, QPointF());
    else
        touchEnded();
}

void ScrollView::wheelEvent(QWheelEvent* event) {
    if (!_scrollEnabled) {
        event->ignore();
        return;
    }
    QPointF step = event->pixelDelta();
    // Without pixel deltas, a wheel notch of 120 units moves 40 points.
    if (step.isNull()) step = QPointF(event->angleDelta()) / 120.0 * 40.0;
    const QPointF target = clamped(contentOffset() - step);
    if (target == contentOffset()) {
        // At the edge the event is left to the parent, so an outer scroll view can take it.
        event->ignore();
        return;
    }
    event->accept();
    stopAnimation();
    applyOffset(target);
}

}  // namespace pf

#include "moc_ScrollView.cpp"
