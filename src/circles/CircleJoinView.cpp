/*
 * Moves a floating button with the pointer and decides, when it is let go, whether the touch was a
 * tap. A touch runs through touchBegan, touchMoved and then touchEnded or touchCancelled, and the
 * mouse handlers feed the first three with points in the superview's coordinates. The largest
 * distance from the starting point, kept in _deviationMax, both starts the drag and rules out the
 * tap, so each touch must finish with a reset of it.
 */
#include "circles/CircleJoinView.h"

#include "circles/CircleMetrics.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Image.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>

using namespace CircleMetrics;

CircleJoinView::CircleJoinView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    _button = new pf::Button(QRectF(QPointF(0, 0), frame.size()));
    _button->setImage(pf::Image::named(QString::fromLatin1(kJoinImage)));
    _button->setImage(pf::Image::named(QString::fromLatin1(kJoinImageSelected)), pf::Control::Selected);
    // Leaves the touches to this view; the button shows the picture and holds the actions, which
    // touchEnded fires by hand.
    _button->setUserInteractionEnabled(false);
    addSubview(_button);
}

void CircleJoinView::adsorbEdage() {
    const pf::View* parent = superview();
    if (!parent) return;
    const QSizeF area = parent->bounds().size();
    QRectF target = frame();
    // The centre decides the side: in a 320-wide superview a 55-wide button centred at 150 goes to
    // x 0, one centred at 160 goes to x 265.
    target.moveLeft(center().x() < area.width() / 2 ? 0 : area.width() - target.width());
    const double bottom = area.height() - target.height();
    // The bottom limit is applied last, so it wins over the top margin when the superview is too
    // short for both.
    if (target.y() < kJoinTopMargin || target.y() > bottom)
        target.moveTop(std::min(std::max(target.y(), kJoinTopMargin), bottom));
    // The block may run after the view is gone, so it holds a guarded pointer rather than this.
    QPointer<CircleJoinView> self(this);
    pf::Animation::animate(kJoinSnapDuration, [self, target] {
        if (self) self->setFrame(target);
    });
}

void CircleJoinView::touchBegan(const QPointF& point) {
    _initPoint = point;
    _button->setSelected(true);
}

void CircleJoinView::touchMoved(const QPointF& point) {
    // Keeps the maximum, not the current distance: a finger that went 40 points away and came back
    // to its start is still dragging.
    _deviationMax = std::max(_deviationMax, QLineF(_initPoint, point).length());
    if (_deviationMax <= kJoinDragThreshold) return;
    QPointer<CircleJoinView> self(this);
    pf::Animation::animate(kJoinFollowDuration, 0, pf::Animation::BeginFromCurrentState, [self, point] {
        if (self) self->setCenter(point);
    });
    _button->setSelected(false);
}

void CircleJoinView::touchEnded() {
    adsorbEdage();
    // Must be read before _deviationMax is cleared below; the actions run last, when the touch
    // state is already reset.
    const bool tap = _deviationMax < kJoinDragThreshold;
    _button->setSelected(false);
    _deviationMax = 0;
    if (tap) _button->sendActions(pf::Control::TouchUpInside);
}

void CircleJoinView::touchCancelled() {
    adsorbEdage();
    _button->setSelected(false);
    _deviationMax = 0;
}

QPointF CircleJoinView::superviewPoint(QMouseEvent* event) const {
    // The event's position is relative to this view, which itself moves during a drag; adding the
    // frame's origin gives a point that setCenter can use.
    return event->position() + frame().topLeft();
}

void CircleJoinView::mousePressEvent(QMouseEvent* event) { touchBegan(superviewPoint(event)); }

void CircleJoinView::mouseMoveEvent(QMouseEvent* event) { touchMoved(superviewPoint(event)); }

void CircleJoinView::mouseReleaseEvent(QMouseEvent*) { touchEnded(); }

#include "moc_CircleJoinView.cpp"
