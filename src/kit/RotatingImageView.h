#pragma once

#include "platform/ImageView.h"

// An image view whose picture can be turned about the axis perpendicular to the screen (the
// refresh arrow). The turn is drawn around the centre of the bounds.
class RotatingImageView final : public pf::ImageView {
    Q_OBJECT
public:
    explicit RotatingImageView(const QRectF& frame = {}, QWidget* parent = nullptr);

    // Radians, clockwise.
    double rotation() const { return _rotation; }
    void setRotation(double radians);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _rotation = 0;
};
