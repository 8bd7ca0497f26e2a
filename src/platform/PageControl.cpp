/*
 * Draws a centred row of dots and turns a tap into a step of one page. The setters and the tap
 * handler keep _current within 0 to _pages - 1, or at 0 when there are no pages, so painting can
 * compare indexes directly. Only a tap sends ValueChanged; setting the page from code just
 * repaints.
 */
#include "platform/PageControl.h"

#include "platform/ViewPainter.h"

#include <QMouseEvent>
#include <QPainter>

namespace pf {

namespace {
constexpr double kDot = 7;
constexpr double kSpacing = 9;
}  // namespace

PageControl::PageControl(const QRectF& frame, QWidget* parent) : Control(frame, parent) {}

void PageControl::setNumberOfPages(int pages) {
    _pages = qMax(0, pages);
    // The inner qMax keeps the upper bound at 0 when there are no pages. Going from 5 pages to 3
    // with page 4 current leaves page 2.
    _current = qBound(0, _current, qMax(0, _pages - 1));
    applyHiding();
    update();
}

void PageControl::setCurrentPage(int page) {
    _current = qBound(0, page, qMax(0, _pages - 1));
    update();
}

void PageControl::setHidesForSinglePage(bool hides) {
    _hidesForSinglePage = hides;
    applyHiding();
}

void PageControl::applyHiding() {
    if (_hidesForSinglePage) setHidden(_pages <= 1);
}

void PageControl::setPageIndicatorTintColor(const QColor& color) {
    _dotColor = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor& color) {
    _currentColor = color;
    update();
}

QSizeF PageControl::sizeForNumberOfPages(int pages) const {
    if (pages <= 0) return {0, 0};
    // Gaps lie only between dots: 3 pages give 3 * 7 + 2 * 9 = 39 points.
    return QSizeF(pages * kDot + (pages - 1) * kSpacing, 36);
}

void PageControl::paintEvent(QPaintEvent* event) {
    View::paintEvent(event);
    if (_pages <= 0) return;
    ViewPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setOpacity(effectiveAlpha());
    p.setPen(Qt::NoPen);
    const double total = sizeForNumberOfPages(_pages).width();
    double x = (p.rect().width() - total) / 2;
    const double y = (p.rect().height() - kDot) / 2;
    for (int i = 0; i < _pages; ++i, x += kDot + kSpacing) {
        p.setBrush(i == _current ? _currentColor : _dotColor);
        p.drawEllipse(QRectF(x, y, kDot, kDot));
    }
}

void PageControl::mouseReleaseEvent(QMouseEvent* event) {
    // Read before the base class handles the release, which may change the highlight.
    const bool wasHighlighted = isHighlighted();
    Control::mouseReleaseEvent(event);
    if (!wasHighlighted || !isEnabled() || _pages <= 1) return;
    const int next = event->position().x() < width() / 2 ? _current - 1 : _current + 1;
    // A tap past either end changes nothing and sends no action; there is no wrapping round.
    if (next < 0 || next >= _pages) return;
    _current = next;
    update();
    sendActions(ValueChanged);
}

}  // namespace pf

#include "moc_PageControl.cpp"
