#pragma once

#include "platform/View.h"

// The mask over the background picture: dims everything above and below a band and moves the
// band up and down with the finger, within the mask.
class GXTrimMaskView final : public pf::View {
    Q_OBJECT
public:
    explicit GXTrimMaskView(const QRectF& frame = {}, QWidget* parent = nullptr);

    // The band in the mask's coordinates.
    QRectF cropRect() const { return _cropRect; }
    // Keeps the size and centres the band in the mask's current frame.
    void setCropRect(const QRectF& rect);
    // A vertical finger movement: the band follows, clamped to [0, height − band height].
    void moveBand(double dy);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF _cropRect;
    double _lastY = 0;
};
