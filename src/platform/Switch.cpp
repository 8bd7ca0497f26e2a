/*
 * Draws and toggles a fixed-size on/off control. A tap arrives as the control's own TouchUpInside
 * action, which flips the state through setOn() and then sends ValueChanged; paintEvent() draws
 * from the stored state.
 */
#include "platform/Switch.h"

#include "platform/ViewPainter.h"

#include <QPainter>

namespace pf {

Switch::Switch(const QRectF& frame, QWidget* parent)
    : Control(QRectF(frame.topLeft(), QSizeF(kWidth, kHeight)), parent) {
    addAction(TouchUpInside, [](Control* c) {
        // The state changes before ValueChanged goes out, so handlers read the new value from
        // isOn().
        auto* s = static_cast<Switch*>(c);
        s->setOn(!s->isOn(), true);
        s->sendActions(ValueChanged);
    });
}

void Switch::setFrame(const QRectF& frame) {
    View::setFrame(QRectF(frame.topLeft(), QSizeF(kWidth, kHeight)));
}

// Sends no ValueChanged, so code may set the state without triggering its own handlers. The second
// argument is ignored: the knob jumps.
void Switch::setOn(bool on, bool) {
    if (_on == on) return;
    _on = on;
    update();
}

void Switch::setOnTintColor(const QColor& color) {
    _onTint = color;
    update();
}

void Switch::paintEvent(QPaintEvent* event) {
    View::paintEvent(event);
    ViewPainter p(this);
    p.setOpacity(effectiveAlpha() * (isEnabled() ? 1.0 : 0.5));
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF track = p.rect().adjusted(1, 1, -1, -1);
    const double r = track.height() / 2;
    p.setPen(QPen(QColor(0xe5, 0xe5, 0xe5), 1));
    p.setBrush(_on ? _onTint : QColor(Qt::white));
    p.drawRoundedRect(track, r, r);
    // For a 79 by 27 rect the track is 77 by 25 and the knob 23 across; its left edge is at 2 when
    // off and at 54 when on, one point inside the track either way.
    const double d = track.height() - 2;
    const double x = _on ? track.right() - d - 1 : track.left() + 1;
    p.setPen(QPen(QColor(0xcc, 0xcc, 0xcc), 0.5));
    p.setBrush(isHighlighted() ? QColor(0xf0, 0xf0, 0xf0) : QColor(Qt::white));
    p.drawEllipse(QRectF(x, track.top() + 1, d, d));
}

}  // namespace pf

#include "moc_Switch.cpp"
