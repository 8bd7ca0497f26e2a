#pragma once

#include "platform/View.h"

namespace pf {
class Button;
class ImageView;
}  // namespace pf

// Who hears the delete button of a picture thumbnail.
class shareImageDelegate {
public:
    virtual ~shareImageDelegate() = default;
    virtual void ClickDeleBtn(int index) {}
};

// A picture thumbnail with a delete button at its top right corner (the editor keeps one ready
// for a share's picture; no screen shows it today).
class shareImageView final : public pf::View {
    Q_OBJECT
public:
    explicit shareImageView(const QRectF& frame);

    pf::ImageView* mainImage() const { return _mainImage; }
    pf::Button* deleBtn() const { return _deleBtn; }
    int index() const { return _index; }
    void setIndex(int index) { _index = index; }
    void setDelegate(shareImageDelegate* delegate) { _delegate = delegate; }

private:
    pf::ImageView* _mainImage;
    pf::Button* _deleBtn;
    int _index = 0;
    shareImageDelegate* _delegate = nullptr;
};
