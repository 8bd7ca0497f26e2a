#pragma once

#include "platform/View.h"

#include <QPointF>

namespace pf {
class Button;
}

// The round join button that floats over the circle page: a finger drags it anywhere, and when let
// go it glides to the nearer side edge; a touch that moves less than the drag threshold is a tap,
// which runs the button's touch-up-inside actions. The button itself takes no touches.
class CircleJoinView : public pf::View {
    Q_OBJECT
public:
    explicit CircleJoinView(const QRectF& frame = {}, QWidget* parent = nullptr);

    pf::Button* button() const { return _button; }
    double deviationMax() const { return _deviationMax; }

    // Snaps to the nearer side edge and keeps y between 20 and the superview's bottom.
    void adsorbEdage();
    // The finger's path, in the superview's coordinates.
    void touchBegan(const QPointF& point);
    void touchMoved(const QPointF& point);
    void touchEnded();
    void touchCancelled();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointF superviewPoint(QMouseEvent* event) const;

    pf::Button* _button = nullptr;
    QPointF _initPoint;
    double _deviationMax = 0;
};
