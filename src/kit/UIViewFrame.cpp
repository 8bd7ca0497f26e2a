/*
 * Reads or changes one part of a view's frame; each setter copies the frame, alters it and sets it
 * back whole.
 */
#include "kit/UIViewFrame.h"

#include "platform/View.h"

double UIViewFrame::x(const pf::View* view) { return view->frame().x(); }

double UIViewFrame::y(const pf::View* view) { return view->frame().y(); }

double UIViewFrame::width(const pf::View* view) { return view->frame().width(); }

double UIViewFrame::height(const pf::View* view) { return view->frame().height(); }

void UIViewFrame::setX(pf::View* view, double x) {
    QRectF f = view->frame();
    // moveLeft keeps the width, where setLeft would keep the right edge: x 10, width 50 moved to
    // 30 ends at 80.
    f.moveLeft(x);
    view->setFrame(f);
}

void UIViewFrame::setY(pf::View* view, double y) {
    QRectF f = view->frame();
    f.moveTop(y);
    view->setFrame(f);
}

void UIViewFrame::setWidth(pf::View* view, double width) {
    QRectF f = view->frame();
    f.setWidth(width);
    view->setFrame(f);
}

void UIViewFrame::setHeight(pf::View* view, double height) {
    QRectF f = view->frame();
    f.setHeight(height);
    view->setFrame(f);
}
