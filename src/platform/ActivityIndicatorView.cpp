/*
 * Draws a ring of spokes whose bright one moves on with a clock. startAnimating registers a
 * repeating step on the shared Clock that advances _phase and asks for a repaint; paintEvent
 * derives each spoke's opacity from _phase. stopAnimating cancels the step by target.
 */
#include "platform/ActivityIndicatorView.h"

#include "platform/Clock.h"
#include "platform/ViewPainter.h"

#include <QPainter>

#include <cmath>

namespace pf {

namespace {
constexpr int kSpokes = 12;
// Twelve steps of 80 ms make one turn in 960 ms.
constexpr qint64 kStepMs = 80;
}  // namespace

ActivityIndicatorView::ActivityIndicatorView(Style style, QWidget* parent) : View({}, parent) {
    setUserInteractionEnabled(false);
    // The style must be set before sizeToFit, because sizeThatFits reads it.
    setStyle(style);
    sizeToFit();
    setHidden(true);
}

ActivityIndicatorView::~ActivityIndicatorView() = default;

void ActivityIndicatorView::setStyle(Style style) {
    _style = style;
    // Replaces a color given earlier through setColor, so a custom color has to be set after the
    // style.
    _color = style == Style::Gray ? QColor(0x80, 0x80, 0x80) : QColor(Qt::white);
    update();
}

void ActivityIndicatorView::setColor(const QColor& color) {
    _color = color;
    update();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    _hidesWhenStopped = hides;
    // Takes effect at once when idle: passing false makes a stopped indicator visible.
    if (!_animating) setHidden(hides);
}

QSizeF ActivityIndicatorView::sizeThatFits(const QSizeF&) const {
    return _style == Style::WhiteLarge ? QSizeF(37, 37) : QSizeF(20, 20);
}

void ActivityIndicatorView::startAnimating() {
    // A second registration would advance the phase twice per step.
    if (_animating) return;
    _animating = true;
    setHidden(false);
    Clock::shared().repeat(
        kStepMs,
        [this] {
            _phase = (_phase + 1) % kSpokes;
            update();
        },
        this);
}

void ActivityIndicatorView::stopAnimating() {
    if (!_animating) return;
    _animating = false;
    Clock::shared().cancelTarget(this);
    if (_hidesWhenStopped) setHidden(true);
    update();
}

void ActivityIndicatorView::paintEvent(QPaintEvent* event) {
    View::paintEvent(event);
    ViewPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF all = p.rect();
    const double size = qMin(all.width(), all.height());
    const QPointF c = all.center();
    const double outer = size / 2, inner = size / 4;
    QPen pen(_color, qMax(1.5, size / 10), Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        // Steps since the spoke was brightest; adding kSpokes keeps the remainder from going
        // negative. At phase 3, spoke 3 has age 0 and full opacity, while spoke 4 has age 11 and
        // about 0.36.
        const int age = (_phase - i + kSpokes) % kSpokes;
        QColor col = _color;
        col.setAlphaF(effectiveAlpha() * (1.0 - age * 0.7 / kSpokes));
        pen.setColor(col);
        p.setPen(pen);
        // Subtracting a quarter turn puts spoke 0 at the top; as y grows downwards, the spokes
        // follow clockwise.
        const double a = 2 * M_PI * i / kSpokes - M_PI / 2;
        p.drawLine(
            c + QPointF(std::cos(a) * inner, std::sin(a) * inner),
            c + QPointF(std::cos(a) * (outer - pen.widthF() / 2), std::sin(a) * (outer - pen.widthF() / 2)));
    }
}

}  // namespace pf

#include "moc_ActivityIndicatorView.cpp"
