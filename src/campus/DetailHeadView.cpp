/*
 * Counts the credit label up to an end value that may have a fraction. executeAnimation shows the
 * start and runs a timer, and changText reads the label back and adds one per tick until the end.
 */
#include "campus/DetailHeadView.h"

#include "campus/CampusMetrics.h"
#include "platform/Label.h"

#include <cmath>

DetailHeadView::DetailHeadView(const QRectF& frame, QWidget* parent) : NewGradeHeadView(frame, parent) {}

DetailHeadView::~DetailHeadView() { clearTimer(); }

void DetailHeadView::animateCreditFrom(int start, float end) {
    _start = start;
    _end = end;
    executeAnimation();
}

qint64 DetailHeadView::intervalMs() const {
    const int whole = static_cast<int>(_end);
    const double ms = CampusMetrics::kCountAnimationMs / (whole < 1 ? 1 : whole);
    return std::max<qint64>(1, static_cast<qint64>(ms));
}

void DetailHeadView::executeAnimation() {
    _labName->setText(QString::number(_start));
    setNeedsLayout();
    // A timer already running is kept, with its old interval, and picks up the new _end on its
    // next tick.
    if (_end > 0 && _timer == 0) {
        _timer = pf::Clock::shared().repeat(
            intervalMs(), [this] { changText(); }, this);
    }
}

void DetailHeadView::changText() {
    const int a = _labName->text().toInt();
    const int n = static_cast<int>(_end);
    const bool hasFraction = std::floor(_end) != _end;
    // With an end of 12.5 the label climbs to 12 and the next tick writes "12.5". The timer must
    // stop then, since "12.5" reads as 0 through toInt().
    if (hasFraction && a >= n) {
        _labName->setText(QString::asprintf("%.1f", _end));
        clearTimer();
        setNeedsLayout();
        return;
    }
    if (!hasFraction && a >= _end) {
        // Nothing left to count (a later count may have lowered the end): the timer goes.
        clearTimer();
        return;
    }
    _labName->setText(QString::number(a + 1));
    if (a + 1 == _end) clearTimer();
    setNeedsLayout();
}

void DetailHeadView::clearTimer() {
    if (_timer == 0) return;
    pf::Clock::shared().cancel(_timer);
    _timer = 0;
}

#include "moc_DetailHeadView.cpp"
