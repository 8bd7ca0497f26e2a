#pragma once

#include "platform/View.h"

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// A counter tile of the user-home header: a number over a small title, an optional "new" badge
// and a thin line at the right edge, under a transparent button that covers the whole tile. The
// owner sets the texts, adds its own action to button(), shows labNew() and hides labLine().
class SocialInfoButton final : public pf::View {
    Q_OBJECT
public:
    explicit SocialInfoButton(const QRectF& frame = {}, QWidget* parent = nullptr);

    pf::Button* button() const { return _button; }
    pf::Label* labNumber() const { return _labNumber; }
    // Hidden and never laid out.
    pf::ImageView* ivIcon() const { return _ivIcon; }
    pf::Label* labTitle() const { return _labTitle; }
    // "new", hidden until the owner shows it; it may stick out of the tile's right edge.
    pf::Label* labNew() const { return _labNew; }
    pf::Label* labLine() const { return _labLine; }

    void layoutSubviews() override;

private:
    pf::Button* _button;
    pf::Label* _labNumber;
    pf::ImageView* _ivIcon;
    pf::Label* _labTitle;
    pf::Label* _labNew;
    pf::Label* _labLine;
};
