/*
 * Shows one slot of the photo wall, either the add tile or a photo, as the image of a button with
 * a spinner above it. Both setters store their value and go through refresh, which picks the image
 * and asks for a new layout. A photo's bytes are sought first in the model, then in the file
 * manager's stored file, and last by download. Bytes found outside the model are written back to
 * it, so a later refresh finds them at once.
 */
#include "usercenter/UserPhotoView.h"

#include "kit/UIImageScale.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Button.h"
#include "services/GXFileManager.h"
#include "services/ServiceFailure.h"
#include "usercenter/UserCenterMetrics.h"

#include <QUrl>

namespace M = UserCenterMetrics;

UserPhotoView::UserPhotoView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    QColor border = QColor::fromRgbF(M::kWallBorderWhite, M::kWallBorderWhite, M::kWallBorderWhite);
    setBorder(1, border);
    _button = new pf::Button();
    addSubview(_button);
    _activity = new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::White);
    _activity->setHidesWhenStopped(true);
    // Added after the button so that the spinner is drawn above it.
    addSubview(_activity);
}

void UserPhotoView::setIsAdd(bool isAdd) {
    _isAdd = isAdd;
    refresh();
}

// The model is shared with the caller, so bytes stored in it here are visible to its other holders
// too.
void UserPhotoView::setPhoto(std::shared_ptr<GXUserCenterPhotoWallModel> photo) {
    _photo = std::move(photo);
    refresh();
}

void UserPhotoView::refresh() {
    loadImage();
    setNeedsLayout();
}

void UserPhotoView::loadImage() {
    if (_isAdd) {
        _button->setBackgroundImage(pf::Image::named(QStringLiteral("user_addphoto_normal")));
        // Each mode clears the picture the other one uses, because the same view can switch
        // between add tile and photo.
        _button->setImage(pf::Image());
        return;
    }
    _button->setBackgroundImage(pf::Image());
    if (!_photo) return;
    QByteArray bytes = _photo->mdlPhoto;
    if (bytes.isEmpty() && !_photo->mdlPhotoUrl.isEmpty()) {
        bytes = GXFileManager::fileWithURL(QUrl(_photo->mdlPhotoUrl));
        if (!bytes.isEmpty()) _photo->mdlPhoto = bytes;
    }
    if (bytes.isEmpty()) {
        downloadImage();
        return;
    }
    const pf::Image image = pf::Image::fromData(bytes);
    if (image.isNull()) return;
    _button->setImage(UIImageScale::cropCenterAndScaleImageToSize(image, QSizeF(M::kWallCrop, M::kWallCrop)));
}

// Needs a photo to be set; loadImage has checked that before calling.
void UserPhotoView::downloadImage() {
    const QUrl url(_photo->mdlPhotoUrl);
    // Tested before the spinner starts, since without a download nothing would stop it.
    if (!url.isValid() || url.isRelative()) return;
    _activity->startAnimating();
    GXFileManager::download(url, GXFileManager::filePathForURL(url), GXFileManager::timeoutSeconds(), this,
                            [this, url](const ServiceFailure&) {
                                _activity->stopAnimating();
                                // A late download lands only in a photo that still has its address:
                                // after a delete the slot may hold another photo.
                                if (!_photo || QUrl(_photo->mdlPhotoUrl) != url) return;
                                // The failure argument is not used: what counts is whether the
                                // stored file decodes to an image.
                                const QByteArray bytes = GXFileManager::fileWithURL(url);
                                const pf::Image image = pf::Image::fromData(bytes);
                                if (image.isNull()) return;
                                _photo->mdlPhoto = bytes;
                                _button->setImage(image);
                            });
}

void UserPhotoView::layoutSubviews() {
    const QRectF b = bounds();
    // The add tile's button reaches beyond the view, a photo's stays inside. With an inset of 2, a
    // view 100 wide gives a button 104 or 96 wide.
    const double inset = _isAdd ? -M::kWallButtonInset : M::kWallButtonInset;
    _button->setFrame(b.adjusted(inset, inset, -inset, -inset));
    _activity->setFrame(QRectF(b.center().x() - M::kWallActivity / 2, b.center().y() - M::kWallActivity / 2,
                               M::kWallActivity, M::kWallActivity));
}

#include "moc_UserPhotoView.cpp"
