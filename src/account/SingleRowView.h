#pragma once

#include "platform/View.h"

namespace pf {
class Button;
class ImageView;
class Label;
class TextField;
}  // namespace pf

// One tappable form row: a caption on the left, a display-only field and an arrow on the right,
// and a transparent button over the whole row that takes the taps (its owner adds the action).
class SingleRowView final : public pf::View {
    Q_OBJECT
public:
    SingleRowView();
    explicit SingleRowView(const QRectF& frame, QWidget* parent = nullptr);

    pf::Button* button() const { return _button; }
    pf::Label* label() const { return _label; }
    pf::TextField* txfield() const { return _txfield; }
    pf::ImageView* ivArrow() const { return _ivArrow; }

    void layoutSubviews() override;

private:
    pf::Button* _button;
    pf::Label* _label;
    pf::TextField* _txfield;
    pf::ImageView* _ivArrow;
};
