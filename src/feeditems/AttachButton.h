#pragma once

#include "platform/Image.h"
#include "platform/View.h"

#include <QList>

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf
struct GXPost;

// One attachment row of a post or comment: an icon and a one-line title over a stretchable
// background; owners attach their own tap action to `button`.
class AttachButton : public pf::View {
    Q_OBJECT
public:
    explicit AttachButton(const QRectF& frame = {}, QWidget* parent = nullptr);

    pf::Button* button() const { return _button; }
    pf::ImageView* imageView() const { return _imageView; }
    pf::Label* labTitle() const { return _labTitle; }
    void setImgNormal(const pf::Image& image);
    void setImgHighlighted(const pf::Image& image) { _imgHighlighted = image; }
    void setImgDisabled(const pf::Image& image) { _imgDisabled = image; }
    void setUserInteractionEnabled(bool enabled);

    // Fills the rows with the voice, video and file a post has, in that order, shows them and
    // hides the rest; returns how many are shown.
    static int configureForPost(const GXPost& post, const QList<AttachButton*>& rows);

    void layoutSubviews() override;

private:
    pf::Button* _button;
    pf::ImageView* _imageView;
    pf::Label* _labTitle;
    pf::Image _imgNormal;
    pf::Image _imgHighlighted;
    pf::Image _imgDisabled;
};
