#pragma once

#include <QPainter>
#include <QRectF>

namespace pf {

class View;

// A painter on a view's widget that draws in the view's own points: the widget stands on the
// whole points around the view's frame, so the painter moves by the fraction of a point the widget
// leaves and clips to the frame. At the device's scale (2) a half point is a whole pixel, so a
// half-point line lands on the pixel row its frame names. Every view paints through one.
class ViewPainter final : public QPainter {
public:
    explicit ViewPainter(View* view);

    // The view's frame in its own drawing: (0, 0) and the frame's size.
    QRectF rect() const { return _rect; }

private:
    QRectF _rect;
};

}  // namespace pf
