#pragma once

#include "platform/View.h"

// A line of one colour, or of two colours side by side (direction 0: top and bottom halves;
// direction 1: left and right halves).
class GXLineView : public pf::View {
    Q_OBJECT
public:
    explicit GXLineView(const QRectF& frame = {}, QWidget* parent = nullptr);

    QColor color1() const { return _color1; }
    void setColor1(const QColor& color);
    // Invalid (nil) for a one-colour line.
    QColor color2() const { return _color2; }
    void setColor2(const QColor& color);
    int direction() const { return _direction; }
    void setDirection(int direction);

    pf::View* firstView() const { return _view1; }
    pf::View* secondView() const { return _view2; }

    void layoutSubviews() override;

private:
    void repaintViews();

    QColor _color1;
    QColor _color2;
    int _direction = 0;
    pf::View* _view1;
    pf::View* _view2;
};
