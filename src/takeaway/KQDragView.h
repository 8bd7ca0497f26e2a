#pragma once

#include "platform/View.h"

#include <QPointF>
#include <QString>

namespace pf {
class GestureRecognizer;
class ImageView;
class Label;
}  // namespace pf

// Hears a tap on the floating cart button.
class KQDragViewDelegate {
public:
    virtual ~KQDragViewDelegate() = default;
    virtual void didClickOnCartView() = 0;
};

// The floating cart button with the number of goods in the cart: the user drags it anywhere and,
// on release, it settles on the nearest edge of its screen (never into the bar's band at the top).
class KQDragView final : public pf::View {
    Q_OBJECT
public:
    // A 97 × 55 button at origin.
    explicit KQDragView(const QPointF& origin, QWidget* parent = nullptr);

    pf::ImageView* bgView() const { return _bgView; }
    pf::Label* numLabel() const { return _numLabel; }
    QPointF offset() const { return _offset; }
    QString cartNum() const { return _cartNum; }
    // Shows the text as the count, "0" included.
    void setCartNum(const QString& number);
    // Not owned.
    KQDragViewDelegate* delegate() const { return _delegate; }
    void setDelegate(KQDragViewDelegate* delegate) { _delegate = delegate; }

    void tap();
    // Settles the button on the nearest edge of its superview (0.2 s).
    void moveToEdges();
    // Where a button with frame settles inside a superview with frame super: the nearest edge
    // wins (distances cut to whole points; ties go left, right, top, bottom), the top edge lies
    // topLimit below the superview's top, and the result stays wholly inside the allowed area.
    static QRectF edgeFrame(const QRectF& super, const QRectF& frame, double topLimit);

private:
    void pan(pf::GestureRecognizer* recognizer);

    pf::ImageView* _bgView = nullptr;
    pf::Label* _numLabel = nullptr;
    QPointF _offset;
    QString _cartNum;
    KQDragViewDelegate* _delegate = nullptr;
};
