#pragma once

#include "platform/View.h"

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// A tile: a square icon on top, a title below, a badge strip at the top edge and a button over
// all of it.
class MPView : public pf::View {
    Q_OBJECT
public:
    explicit MPView(const QRectF& frame = {});

    pf::Button* button() const { return _button; }
    pf::ImageView* ivIcon() const { return _ivIcon; }
    pf::ImageView* ivNew() const { return _ivNew; }
    pf::Label* labTitle() const { return _labTitle; }
    pf::Label* labDetail() const { return _labDetail; }

    void layoutSubviews() override;

private:
    pf::Button* _button;
    pf::ImageView* _ivIcon;
    pf::ImageView* _ivNew;
    pf::Label* _labTitle;
    pf::Label* _labDetail;
};
