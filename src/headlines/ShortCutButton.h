#pragma once

#include "platform/Control.h"
#include "platform/View.h"

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// A round choice of the post and vote menu: a coloured circle with an icon and a title below it.
class ShortCutButton final : public pf::View {
    Q_OBJECT
public:
    explicit ShortCutButton(const QRectF& frame = {});

    // The inner button runs action on touch-up-inside.
    void addTarget(pf::Control::Action action);

    pf::Button* button() const { return _button; }
    pf::ImageView* imgView() const { return _imgView; }
    pf::Label* labTitle() const { return _labTitle; }

    void layoutSubviews() override;

private:
    pf::Button* _button;
    pf::ImageView* _imgView;
    pf::Label* _labTitle;
};
