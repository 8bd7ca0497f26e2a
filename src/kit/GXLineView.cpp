/*
 * Fills its area with one or two coloured child views instead of painting. The setters store a
 * value and go through repaintViews, which applies the colours and has layoutSubviews work out the
 * frames again.
 */
#include "kit/GXLineView.h"

GXLineView::GXLineView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    _view1 = new pf::View();
    _view2 = new pf::View();
    for (pf::View* v : {_view1, _view2}) {
        v->setUserInteractionEnabled(false);
        addSubview(v);
    }
    layoutSubviews();
}

void GXLineView::setColor1(const QColor& color) {
    _color1 = color;
    repaintViews();
}

void GXLineView::setColor2(const QColor& color) {
    _color2 = color;
    repaintViews();
}

void GXLineView::setDirection(int direction) {
    _direction = direction;
    repaintViews();
}

void GXLineView::repaintViews() {
    _view1->setBackgroundColor(_color1);
    _view2->setBackgroundColor(_color2);
    // A colour change needs a new layout too, because the validity of the second colour decides
    // whether the line is split.
    setNeedsLayout();
    layoutIfNeeded();
}

void GXLineView::layoutSubviews() {
    const QRectF b(QPointF(0, 0), frame().size());
    if (!_color2.isValid()) {
        _view1->setFrame(b);
        _view2->setFrame(QRectF());
    } else if (_direction == 0) {
        const double half = b.height() / 2;
        _view1->setFrame(QRectF(0, 0, b.width(), half));
        // The second half takes the remainder, so the two meet without a gap: a height of 1 gives
        // 0.5 and 0.5.
        _view2->setFrame(QRectF(0, half, b.width(), b.height() - half));
    } else if (_direction == 1) {
        const double half = b.width() / 2;
        _view1->setFrame(QRectF(0, 0, half, b.height()));
        _view2->setFrame(QRectF(half, 0, b.width() - half, b.height()));
    } else {
        // With two colours, any other direction shows neither.
        _view1->setFrame(QRectF());
        _view2->setFrame(QRectF());
    }
}

#include "moc_GXLineView.cpp"
