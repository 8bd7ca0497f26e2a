/*
 * Declares a card view that keeps its own copy of a circle and passes a tap on it to a delegate.
 * The setter is the one way to change what the card shows as a whole, while the accessors hand out
 * its inner views.
 */
#pragma once

#include "feeditems/DCDelegate.h"
#include "feeditems/GXCircle.h"
#include "platform/View.h"

#include <QFont>

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// A circle as a small card: its icon and name; a tap reports the circle.
class CircleJoinMergedView final : public pf::View {
    Q_OBJECT
public:
    explicit CircleJoinMergedView(const QRectF& frame = {}, QWidget* parent = nullptr);

    static QFont fontOfName();
    const GXCircle& circle() const { return _circle; }
    void setCircle(const GXCircle& circle);
    DCDelegate* delegate() const { return _delegate; }
    void setDelegate(DCDelegate* delegate) { _delegate = delegate; }
    pf::Label* labName() const { return _labName; }
    pf::ImageView* ivHead() const { return _ivHead; }
    pf::Button* button() const { return _button; }
    void layoutSubviews() override;

private:
    pf::ImageView* _ivHead;
    pf::Label* _labName;
    pf::Button* _button;
    GXCircle _circle;
    // Not owned: it has to outlive the card or be replaced through setDelegate().
    DCDelegate* _delegate = nullptr;
};
