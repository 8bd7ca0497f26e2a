/*
 * Shows a cart picture with a number, which can be dragged within its superview and settles at an
 * edge when let go. A pan moves the view's centre with the finger; once it ends, edgeFrame()
 * chooses the resting place and the move there is animated. A tap is passed to the delegate.
 */
#include "takeaway/KQDragView.h"

#include "kit/UIImageExtend.h"
#include "platform/Animation.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/PanGestureRecognizer.h"
#include "platform/TapGestureRecognizer.h"
#include "takeaway/TakeawayMetrics.h"

#include <QPointer>

#include <array>
#include <cmath>

using namespace TakeawayMetrics;

KQDragView::KQDragView(const QPointF& origin, QWidget* parent)
    : pf::View(QRectF(origin, QSizeF(kCartViewWidth, kCartViewHeight)), parent) {
    _bgView = new pf::ImageView(QRectF(0, 0, kCartViewWidth, kCartViewHeight));
    _bgView->setImage(UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(kPicCart)));
    // Both recognizers sit on the picture, so it has to accept touches.
    _bgView->setUserInteractionEnabled(true);
    addSubview(_bgView);

    _numLabel = new pf::Label(QRectF(kCartNumberX, kCartNumberY, kCartNumberWidth, kCartNumberHeight));
    _numLabel->setBackgroundColor(Qt::transparent);
    _numLabel->setTextColor(Qt::white);
    _numLabel->setFont(pf::Font::systemFont(kCartNumberFontSize));
    _bgView->addSubview(_numLabel);

    QPointer<KQDragView> self(this);
    _bgView->addGestureRecognizer(new pf::PanGestureRecognizer([self](pf::GestureRecognizer* g) {
        if (self) self->pan(g);
    }));
    _bgView->addGestureRecognizer(new pf::TapGestureRecognizer([self](pf::GestureRecognizer*) {
        if (self) self->tap();
    }));
}

void KQDragView::setCartNum(const QString& number) {
    _cartNum = number;
    _numLabel->setText(number);
}

void KQDragView::tap() {
    if (_delegate) _delegate->didClickOnCartView();
}

void KQDragView::pan(pf::GestureRecognizer* recognizer) {
    pf::View* parentView = superview();
    if (!parentView) return;
    // Measured in the superview, because this view's own coordinates move along with the drag.
    const QPointF touch = recognizer->locationInView(parentView);
    switch (recognizer->state()) {
        case pf::GestureRecognizer::State::Began:
            // Keeps the grip point, so the view doesn't jump under the finger. Grabbed at (110,
            // 205) with its centre at (100, 200), the offset is (10, 5).
            _offset = touch - center();
            break;
        case pf::GestureRecognizer::State::Changed:
            setCenter(touch - _offset);
            break;
        case pf::GestureRecognizer::State::Ended:
        case pf::GestureRecognizer::State::Cancelled:
        case pf::GestureRecognizer::State::Failed:
            // Cancelled and failed pans settle too, so an interrupted drag doesn't leave the view
            // away from the edges.
            moveToEdges();
            break;
        case pf::GestureRecognizer::State::Possible:
            break;
    }
}

void KQDragView::moveToEdges() {
    pf::View* parentView = superview();
    if (!parentView) return;
    const QRectF target = edgeFrame(parentView->frame(), frame(), kCartTopLimit);
    QPointer<KQDragView> self(this);
    pf::Animation::animate(kCartSettleDuration, [self, target] {
        if (self) self->setFrame(target);
    });
}

// In a 320 by 480 area at (0, 0), a 60 by 60 view at (200, 100) has distances 200, 60, 100 and
// 320: right wins and x becomes 260.
QRectF KQDragView::edgeFrame(const QRectF& s, const QRectF& f, double topLimit) {
    // Each distance is cut toward zero before its absolute value is taken.
    const auto cut = [](double d) { return std::fabs(std::trunc(d)); };
    const std::array<double, 4> distances{
        cut(s.x() - f.x()),                            // left
        cut(s.x() + s.width() - f.x() - f.width()),    // right
        cut(s.y() - f.y()),                            // top
        cut(s.y() + s.height() - f.y() - f.height()),  // bottom
    };
    int nearest = 0;
    // The strict comparison gives ties to the earlier entry, so left beats right and right beats
    // top.
    for (int i = 1; i < 4; ++i)
        if (distances[i] < distances[nearest]) nearest = i;

    double x = f.x();
    double y = f.y();
    const double minX = s.x();
    const double maxX = s.x() + s.width() - f.width();
    const double minY = s.y() + topLimit;
    const double maxY = s.y() + s.height() - f.height();
    switch (nearest) {
        case 0:
            x = minX;
            break;
        case 1:
            x = maxX;
            break;
        case 2:
            y = minY;
            break;
        default:
            y = maxY;
            break;
    }
    // The minimum is applied last and wins when the range is empty: with minY 64 and maxY 40, y
    // becomes 64.
    x = std::max(minX, std::min(x, maxX));
    y = std::max(minY, std::min(y, maxY));
    return QRectF(x, y, f.width(), f.height());
}

#include "moc_KQDragView.cpp"
