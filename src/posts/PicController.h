#pragma once

#include "kit/GXController.h"
#include "platform/Image.h"

#include <functional>

namespace pf {
class ImageView;
}

// The full-screen view of a composer's chosen picture, with a delete button: deleting calls the
// completion block with true, then goes back. Going back by the back button calls nothing.
class PicController : public GXController {
    Q_OBJECT
public:
    explicit PicController(QObject* parent = nullptr);

    pf::Image image() const { return _image; }
    void setImage(const pf::Image& image) { _image = image; }
    void setCompletionBlock(std::function<void(bool)> block) { _completionBlock = std::move(block); }
    void deleteimg();
    void back(pf::Control* sender = nullptr) override;
    pf::ImageView* imageView() const { return _imageView; }

protected:
    void loadView() override;

private:
    pf::Image _image;
    std::function<void(bool)> _completionBlock;
    pf::ImageView* _imageView = nullptr;
};
