/*
 * Shows the user's card and lets him change its two pictures. setModelUser() fills the labels and
 * calls loadPictures(), which shows what is at hand and swaps in loaded pictures later. A change
 * runs from the action sheet through the image picker to handlePicked(), where _mode decides
 * between the background editor and the avatar upload. The avatar needs two requests in order, one
 * to upload the file and one to make its id the user's photo. The model takes the new address only
 * after the second; a failure in either leads to revertHead().
 */
#include "usercenter/GXMoreHeadCell.h"

#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "kit/UIImageScale.h"
#include "platform/ActionSheet.h"
#include "platform/Application.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/Window.h"
#include "services/GXFileManager.h"
#include "services/ServiceFailure.h"
#include "session/GXUserCenterModel.h"
#include "usercenter/GXSetBGView.h"
#include "usercenter/UserCenterMetrics.h"
#include "usercenter/UserCenterService.h"
#include "userrows/UserProfileService.h"
#include "users/GXUser.h"

#include <QBuffer>
#include <QUrl>

#include <algorithm>

namespace M = UserCenterMetrics;

namespace {

// The four numbers are x, y, width and height.
QRectF moreRect(const double (&r)[4]) { return QRectF(r[0], r[1], r[2], r[3]); }

pf::Label* moreLabel(pf::View* parent, const QRectF& frame, double size, const QColor& colour) {
    auto* l = new pf::Label(frame);
    l->setFont(pf::Font::systemFont(size));
    l->setTextColor(colour);
    l->setBackgroundColor(Qt::transparent);
    parent->addSubview(l);
    return l;
}

}  // namespace

// Later subviews lie over earlier ones: the strip covers the background, and the head and labels
// come on top of the strip. The background sits in a clipping view of its own, so its aspect-fill
// overhang is cut off without cutting the head.
GXMoreHeadCell::GXMoreHeadCell(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    _clip = new pf::View(moreRect(M::kMoreClip));
    _clip->setClipsToBounds(true);
    addSubview(_clip);
    _ivBackground = new pf::ImageView(moreRect(M::kMoreBackground));
    _ivBackground->setContentMode(pf::ContentMode::AspectFill);
    _ivBackground->setImage(pf::Image::namedWithoutCache(QStringLiteral("user_defaultbackground_2.jpg")));
    _clip->addSubview(_ivBackground);
    _viewStrip = new pf::View(moreRect(M::kMoreStrip));
    QColor strip(Qt::white);
    strip.setAlphaF(M::kHomeStripAlpha);
    _viewStrip->setBackgroundColor(strip);
    _viewStrip->setUserInteractionEnabled(true);
    _viewStrip->addGestureRecognizer(
        new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { userTapGesture(); }));
    addSubview(_viewStrip);
    _ivHead = new pf::ImageView(moreRect(M::kMoreHead));
    // Half the width makes a square picture round: 60 by 60 gets a radius of 30.
    _ivHead->setCornerRadius(M::kMoreHead[2] / 2);
    _ivHead->setClipsToBounds(true);
    _ivHead->setBorder(2, Qt::white);
    _ivHead->setImage(pf::Image::named(QStringLiteral("com_ic_defaultavatar_boy")));
    addSubview(_ivHead);
    _ivCertification = new pf::ImageView(moreRect(M::kMoreBadge));
    _ivCertification->setImage(pf::Image::named(QStringLiteral("circle_ic_vip")));
    // Stays hidden until a model brings a badge address.
    _ivCertification->setHidden(true);
    addSubview(_ivCertification);
    _labName = moreLabel(this, moreRect(M::kMoreName), M::kHomeNameFont, Qt::black);
    _ivGender = new pf::ImageView(moreRect(M::kMoreGender));
    _ivGender->setImage(pf::Image::named(QStringLiteral("friend_ic_boy")));
    addSubview(_ivGender);
    _labLevel = moreLabel(this, moreRect(M::kMoreLevel), M::kHomeLevelFont,
                          UIColorHex::hexChangeFloat(QLatin1String(M::kMoreLevelColor)));
    _labLevel->setTextAlignment(pf::TextAlignment::Center);
    _labSignature = moreLabel(this, moreRect(M::kMoreSignature), M::kHomeLevelFont,
                              UIColorHex::hexChangeFloat(QLatin1String(M::kMoreTextColor)));
    _labDepartment = moreLabel(this, moreRect(M::kMoreDepartment), M::kHomeLevelFont,
                               UIColorHex::hexChangeFloat(QLatin1String(M::kMoreTextColor)));
    _ivArrow = new pf::ImageView(moreRect(M::kMoreArrow));
    _ivArrow->setImage(pf::Image::named(QStringLiteral("com_arrows_right")));
    addSubview(_ivArrow);
}

GXMoreHeadCell::~GXMoreHeadCell() { _delegate = nullptr; }

// Fits the name label to its text, up to a maximum, and puts the gender icon right after it. A
// name 80 wide gives a label of 80 and an icon at 80 + kMoreGenderAfter; a longer name stops at
// kMoreNameMaxWidth.
void GXMoreHeadCell::layoutSubviews() {
    const double width =
        std::min(M::kMoreNameMaxWidth, pf::Font::widthOfText(_labName->text(), _labName->font()));
    QRectF name = _labName->frame();
    name.setWidth(width);
    _labName->setFrame(name);
    _ivGender->setFrame(
        QRectF(width + M::kMoreGenderAfter, M::kMoreGenderY, M::kMoreGender[2], M::kMoreGender[3]));
}

// Stretches the background while its bottom edge stays in place. With y = -10 it starts 10 further
// left and 10 higher, and becomes 20 wider and 10 taller; y = 0 gives the resting frame.
void GXMoreHeadCell::setContentOffset(double y) {
    _ivBackground->setFrame(
        QRectF(y, y + M::kMoreBackground[1], M::kMoreBackground[2] - 2 * y, M::kMoreBackground[3] - y));
}

// A null model only clears the stored pointer; the texts and pictures on screen stay.
void GXMoreHeadCell::setModelUser(GXUserCenterModel* model) {
    _modelUser = model;
    if (!model) return;
    _labName->setText(model->mdlNameUser);
    _labLevel->setText(QStringLiteral("LV:%1").arg(model->grade));
    _labSignature->setText(model->mdlIntroduction);
    _labDepartment->setText(model->academy.name.toString());
    // Only 2 picks the girl's icon; any other value gives the boy's.
    _ivGender->setImage(pf::Image::named(model->gender == 2 ? QStringLiteral("user_ic_girl")
                                                            : QStringLiteral("user_ic_boy")));
    loadPictures();
    // The gender icon's place depends on the name's width, so a new name needs a new layout.
    setNeedsLayout();
}

// Needs a model: _modelUser is used here without a check, so callers test it first.
void GXMoreHeadCell::loadPictures() {
    const QUrl avatar(_modelUser->mdlUserPhotoUrl);
    // A relative or invalid address counts as no avatar: nothing is looked up or loaded for it.
    const QImage cached =
        avatar.isValid() && !avatar.isRelative() ? GXFileManager::headWithURL(avatar) : QImage();
    if (!cached.isNull()) {
        _ivHead->setImage(pf::Image(cached));
    } else {
        // The default head shows while the load runs and stays if the load brings nothing.
        _ivHead->setImage(pf::Image::named(GXUser::defaultHeadForSex(_modelUser->gender)));
        if (avatar.isValid() && !avatar.isRelative()) {
            GXFileManager::loadImage(avatar, GXFileManager::Folder::Head, this, [this](const QImage& image) {
                if (image.isNull()) return;
                // The model may have been taken away while the picture was loading.
                if (_modelUser) _modelUser->head = image;
                _ivHead->setImage(pf::Image(image));
            });
        }
    }
    const QString badge = _modelUser->urlAuthIcon.toString();
    _ivCertification->setHidden(badge.isEmpty());
    if (!badge.isEmpty())
        GXFileManager::loadImage(QUrl(badge), GXFileManager::Folder::FileCache, this,
                                 [this](const QImage& image) {
                                     if (!image.isNull()) _ivCertification->setImage(pf::Image(image));
                                 });
    // Without an address the default picture is put back, since an earlier background may still be
    // showing. With one, the current picture stays until the new one has loaded.
    if (_modelUser->strbgimg.isEmpty()) {
        _ivBackground->setImage(pf::Image::namedWithoutCache(QStringLiteral("user_defaultbackground_2.jpg")));
    } else {
        GXFileManager::loadImage(QUrl(_modelUser->strbgimg), GXFileManager::Folder::FileCache, this,
                                 [this](const QImage& image) {
                                     if (!image.isNull()) _ivBackground->setImage(pf::Image(image));
                                 });
    }
}

void GXMoreHeadCell::userTapGesture() {
    if (_delegate) _delegate->navigateToUserSettings();
}

// The mode is stored before the sheet opens, because handlePicked() runs much later and has no
// other sign of which picture is meant.
void GXMoreHeadCell::userIconTap() {
    _mode = AvatarMode;
    showSheet();
}

void GXMoreHeadCell::tapGesture() {
    _mode = BackgroundMode;
    showSheet();
}

void GXMoreHeadCell::showSheet() {
    // Only one sheet is kept, so an earlier one goes first. deleteLater() lets it finish if it is
    // still handling an event.
    if (_sheet) _sheet->deleteLater();
    _sheet = new pf::ActionSheet(QString(), this, QStringLiteral("取消"), QString(),
                                 {QStringLiteral("拍照"), QStringLiteral("相册")});
    pf::Application* app = pf::Application::shared();
    pf::Window* window = app ? app->keyWindow() : nullptr;
    // Without a key window the sheet opens in this view.
    _sheet->showInView(window ? static_cast<pf::View*>(window) : this);
}

void GXMoreHeadCell::clickedButtonAtIndex(pf::ActionSheet* sheet, int index) {
    if (index == sheet->cancelButtonIndex() || index < 0) return;
    // The button is told by its title, so this text must match the one given in showSheet(); any
    // other title means the photo library.
    const auto type = sheet->buttonTitleAtIndex(index) == QStringLiteral("拍照")
                          ? pf::ImageSourceType::Camera
                          : pf::ImageSourceType::PhotoLibrary;
    // A missing source, such as a device without a camera, ends the choice without a message.
    if (!pf::ImagePicker::shared().isSourceTypeAvailable(type)) return;
    pf::ImagePicker::shared().pickImage(
        type, [this](std::optional<pf::PickedImage> picked) { handlePicked(picked); }, this);
}

// A background goes to GXSetBGView first, an avatar straight to the upload. A cancelled or
// unreadable pick changes nothing.
void GXMoreHeadCell::handlePicked(const std::optional<pf::PickedImage>& picked) {
    if (!picked || picked->image.isNull()) return;
    if (_mode == BackgroundMode) {
        auto record = std::make_shared<OImage>();
        record->image = pf::Image(picked->image);
        pf::Application* app = pf::Application::shared();
        pf::Window* window = app && !app->windows().isEmpty() ? app->windows().first() : nullptr;
        // The editor reaches from below the status bar to the window's bottom: a window 568 high
        // with a bar of 20 gives 548. Without a window the tip's default height is used.
        const double height = window ? window->bounds().height() : M::kGradeTipDefaultFrame[3];
        auto* setter =
            new GXSetBGView(QRectF(0, M::kTrimStatusBar, M::kTrimBand[0], height - M::kTrimStatusBar));
        setter->setImage(record);
        // The editor may finish after this view is gone, so its block holds a guarded pointer and
        // tests it before use.
        QPointer<GXMoreHeadCell> self(this);
        setter->setCompletionBlock([self] {
            if (self && self->_modelUser) self->loadPictures();
        });
        setter->show();
        return;
    }
    uploadHead(picked->image);
}

// First step of an avatar change. The picture is encoded to PNG in memory, and the callback hides
// the indicator before any of its early returns.
void GXMoreHeadCell::uploadHead(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    GXActivity::show(true);
    UserCenterService::uploadPicture(
        this, UserCenterService::UploadKind::Avatar, png,
        [this, image](UserCenterService::UploadedFile file, const ServiceFailure& failure) {
            GXActivity::hide(true);
            // Tested before other failures, because a network failure has a message of its own.
            if (failure.isTransport()) {
                GXTipView::tipNetworkFail();
                revertHead();
                return;
            }
            if (!failure) {
                // Kept aside rather than put in the model, as the user's photo changes only when
                // updateHeadIDToServer() succeeds.
                _headImageURL = file.filePath;
                const QUrl url(_headImageURL);
                if (url.isValid() && !url.isRelative()) {
                    QByteArray jpeg;
                    QBuffer out(&jpeg);
                    out.open(QIODevice::WriteOnly);
                    image.save(&out, "JPEG", 100);
                    // Stores the picked picture under its new address in the head folder, so the
                    // avatar is already at hand when loadPictures() asks for that address.
                    GXFileManager::storeInCache(url, GXFileManager::Folder::Head, jpeg);
                }
            }
            // An upload without a file id is treated like a refusal, since the second request has
            // nothing to send without it.
            if (failure || file.fileId.isEmpty()) {
                revertHead();
                GXTipView::showWithTitle(UserProfileService::refusalText(failure));
                return;
            }
            updateHeadIDToServer(file.fileId);
        });
}

// Second step: makes the uploaded file the user's photo.
void GXMoreHeadCell::updateHeadIDToServer(const QString& fileId) {
    if (fileId.isEmpty()) return;
    GXActivity::show(true);
    UserCenterService::updateUserPhoto(this, fileId, [this](bool, const ServiceFailure& failure) {
        GXActivity::hide(true);
        if (failure) {
            if (failure.isTransport())
                GXTipView::tipNetworkFail();
            else
                GXTipView::showWithTitle(UserProfileService::refusalText(failure));
            revertHead();
            return;
        }
        if (_modelUser) {
            // The order matters: loadPictures() reads the address from the model, and
            // _headImageURL may be cleared only after it was copied.
            _modelUser->mdlUserPhotoUrl = _headImageURL;
            _headImageURL.clear();
            loadPictures();
        }
    });
}

// Drops the pending address and goes back to the model's, which still names the old photo because
// neither failed step changes it. If no picture comes from that address, the default head for the
// gender is shown.
void GXMoreHeadCell::revertHead() {
    _headImageURL.clear();
    if (!_modelUser) return;
    const QUrl url(_modelUser->mdlUserPhotoUrl);
    _modelUser->head = _modelUser->mdlUserPhotoUrl.isEmpty() ? QImage() : GXFileManager::imageWithURL(url);
    _ivHead->setImage(_modelUser->head.isNull()
                          ? pf::Image::named(GXUser::defaultHeadForSex(_modelUser->gender))
                          : pf::Image(_modelUser->head));
}

#include "moc_GXMoreHeadCell.cpp"
