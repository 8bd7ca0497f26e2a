#pragma once

#include "platform/View.h"
#include "session/GXUserCenterPhotoWallModel.h"

#include <QPointer>

#include <memory>

namespace pf {
class ActivityIndicatorView;
class Button;
}  // namespace pf

// One slot of the photo wall: a photo (its bytes, the cached picture or a download) or the add
// slot, under a button that takes the taps.
class UserPhotoView final : public pf::View {
    Q_OBJECT
public:
    explicit UserPhotoView(const QRectF& frame = {}, QWidget* parent = nullptr);

    bool isAdd() const { return _isAdd; }
    void setIsAdd(bool isAdd);
    pf::Button* button() const { return _button; }
    pf::ActivityIndicatorView* activity() const { return _activity; }
    const std::shared_ptr<GXUserCenterPhotoWallModel>& photo() const { return _photo; }
    void setPhoto(std::shared_ptr<GXUserCenterPhotoWallModel> photo);
    void refresh();

    void layoutSubviews() override;

private:
    void loadImage();
    void downloadImage();

    bool _isAdd = false;
    pf::Button* _button;
    pf::ActivityIndicatorView* _activity;
    std::shared_ptr<GXUserCenterPhotoWallModel> _photo;
};
