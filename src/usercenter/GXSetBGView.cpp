/*
 * Lets the user cut a band out of a picture and makes it the profile background. setImage finds
 * the picture and enables the done button; done cuts the band, starts the upload and hides the
 * overlay at once, so the rest runs out of sight. The upload's answer leads to updateBGImage,
 * which registers the file, writes its address into the current user model and calls the
 * completion block. A count of running requests together with the hidden flag decides when the
 * overlay may delete itself.
 */
#include "usercenter/GXSetBGView.h"

#include "kit/GXActivity.h"
#include "kit/GXProgressIndicator.h"
#include "kit/GXTipView.h"
#include "kit/UIImageScale.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Render.h"
#include "platform/Window.h"
#include "services/GXFileManager.h"
#include "services/ServiceFailure.h"
#include "session/GXUserCenterModel.h"
#include "usercenter/GXTrimMaskView.h"
#include "usercenter/UserCenterMetrics.h"
#include "usercenter/UserCenterService.h"
#include "userrows/UserProfileService.h"

#include <QBuffer>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace M = UserCenterMetrics;

namespace {

pf::Button* setterButton(const QString& title, const char* normal, const char* pressed) {
    auto* button = new pf::Button();
    button->setTitle(title);
    // The caps are the margins that keep their size when the background is stretched to the
    // button.
    const pf::EdgeInsets caps(M::kTrimCaps[0], M::kTrimCaps[1], M::kTrimCaps[2], M::kTrimCaps[3]);
    button->setBackgroundImage(pf::Image::named(QLatin1String(normal)).resizable(caps));
    button->setBackgroundImage(pf::Image::named(QLatin1String(pressed)).resizable(caps),
                               pf::Control::Highlighted);
    return button;
}

QByteArray setterJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The quality is kept as a fraction and QImage wants 0 to 100, so 0.5 would become 50; int()
    // cuts off any remainder.
    image.save(&buffer, "JPEG", int(M::kTrimJpegQuality * 100));
    return bytes;
}

}  // namespace

GXSetBGView::GXSetBGView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    setBackgroundColor(Qt::black);
    _imgview = new pf::ImageView();
    _imgview->setContentMode(pf::ContentMode::AspectFit);
    addSubview(_imgview);
    _mask = new GXTrimMaskView(QRectF(QPointF(0, 0), frame.size()));
    addSubview(_mask);
    _btnCancel = setterButton(QStringLiteral("取消"), "com_bt_b2_normal", "com_bt_b2_pressed");
    _btnCancel->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { cancel(); });
    addSubview(_btnCancel);
    _btnDone = setterButton(QStringLiteral("确定"), "com_bt_b1_normal", "com_bt_b1_pressed");
    _btnDone->setTitleColor(Qt::black);
    _btnDone->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { done(); });
    // Stays disabled until showPicture gets a picture that could be decoded.
    _btnDone->setEnabled(false);
    addSubview(_btnDone);
}

// The picture and the mask must share one frame: trimmedImage applies the mask's rectangle
// directly to the rendered picture view, so an offset between them would cut the wrong band.
void GXSetBGView::layoutSubviews() {
    const QRectF b = bounds();
    const QRectF picture(0, 0, b.width(), b.height() - M::kTrimButtonsHeight);
    _imgview->setFrame(picture);
    _mask->setFrame(picture);
    // The second value is the distance from the overlay's bottom edge up to the button's top, so
    // the buttons stay at the bottom whatever the height. The done button differs only in its x.
    _btnCancel->setFrame(
        QRectF(M::kTrimCancel[0], b.height() - M::kTrimCancel[1], M::kTrimCancel[2], M::kTrimCancel[3]));
    _btnDone->setFrame(
        QRectF(M::kTrimDoneX, b.height() - M::kTrimCancel[1], M::kTrimCancel[2], M::kTrimCancel[3]));
}

void GXSetBGView::showPicture(const pf::Image& image) {
    _imgview->setImage(image);
    _btnDone->setEnabled(!image.isNull());
}

// Sources are tried from the cheapest on: the image already in memory, then the stored file, then
// a download. An empty, invalid or relative address ends the search before any request is made. A
// null image returns early and leaves what is shown as it was.
void GXSetBGView::setImage(const std::shared_ptr<OImage>& image) {
    _image = image;
    if (!image) return;
    if (!image->image.isNull()) return showPicture(image->image);
    const QUrl url(image->strurl);
    if (GXFileManager::isFileExist(url))
        return showPicture(pf::Image::fromData(GXFileManager::fileWithURL(url)));
    if (image->strurl.isEmpty() || !url.isValid() || url.isRelative()) return;
    const PendingCall download =
        GXFileManager::download(url, GXFileManager::filePathForURL(url), GXFileManager::timeoutSeconds(),
                                this, [this, url](const ServiceFailure&) {
                                    GXActivity::hide(true);
                                    // The failure is not looked at; the stored file decides. If no
                                    // bytes can be read, the view and the button stay as they
                                    // were.
                                    const QByteArray bytes = GXFileManager::fileWithURL(url);
                                    if (!bytes.isEmpty()) showPicture(pf::Image::fromData(bytes));
                                });
    // Up as long as the download may run (its answer comes later, never from inside the call).
    GXActivity::show(true, download);
    track(download);
}

// Counts up only if whenGone accepted the callback, because that callback is the one place that
// counts down again. Without this pairing the count would drift, and a hidden overlay would be
// deleted too early or never.
void GXSetBGView::track(const PendingCall& call) {
    // However the request ends (answered, failed, cancelled, dropped with its session), it goes.
    if (call.whenGone(this, [this] {
            --_running;
            deleteWhenDone();
        }))
        ++_running;
}

// Called from both sides, when a request goes and when the hiding has finished, since either may
// come last.
void GXSetBGView::deleteWhenDone() {
    if (!_hidden || _running > 0) return;
    // Looked at again once the current work has run: a request started right after the hiding
    // keeps the overlay.
    QTimer::singleShot(0, this, [this] {
        // Both conditions are checked again here: when the upload ends, its answer may have
        // started the setBgImg request, and deleting then would lose that request's callback and
        // the model update.
        if (_hidden && _running == 0) deleteLater();
    });
}

void GXSetBGView::show() {
    pf::Application* app = pf::Application::shared();
    pf::Window* window = app && !app->windows().isEmpty() ? app->windows().first() : nullptr;
    if (!window) return;
    GXProgressIndicator* indicator = GXActivity::sharedActivity();
    // Adding the overlay to the window starts the fade-in through didMoveToSuperview. Without a
    // window the call does nothing.
    if (indicator && indicator->superview() == window)
        window->insertSubviewBelow(this, indicator);
    else
        window->addSubview(this);
}

// Also called on removal, when there is no superview and nothing to fade in.
void GXSetBGView::didMoveToSuperview() {
    if (!superview()) return;
    setAlpha(M::kTrimStartAlpha);
    QPointer<GXSetBGView> self(this);
    animate(M::kTrimFadeIn, [self] {
        if (self) self->setAlpha(1);
    });
}

void GXSetBGView::hide() {
    // The animation callbacks may run after the overlay is gone, so they hold a guarded pointer
    // instead of this.
    QPointer<GXSetBGView> self(this);
    animate(
        M::kTrimFadeOut,
        [self] {
            if (self) self->setAlpha(M::kTrimStartAlpha);
        },
        [self](bool) {
            if (!self) return;
            self->removeFromSuperview();
            // Nobody holds a hidden overlay: it goes as soon as its requests have ended.
            self->_hidden = true;
            self->deleteWhenDone();
        });
}

void GXSetBGView::cancel() { hide(); }

// Renders the picture view alone, so neither the mask's shade nor its white frame gets into the
// result. At scale 1 a point is a pixel, and the band's rectangle can be used for the crop without
// conversion.
QImage GXSetBGView::trimmedImage() const {
    const QImage shown = pf::Render::toImage(_imgview, 1);
    const QRectF band = _mask->cropRect();
    return UIImageScale::cropImageToRect(pf::Image(shown), band).pixels();
}

void GXSetBGView::done() {
    // done is public, so the button's state is checked here too and not left to the tap.
    if (!_btnDone->isEnabled()) return;
    const QImage band = trimmedImage();
    // Starting the upload before hiding means its request is already counted when the fade-out
    // ends and deleteWhenDone looks.
    uploadImage(band);
    hide();
}

void GXSetBGView::uploadImage(const QImage& image) {
    const QByteArray jpeg = setterJpeg(image);
    // The requests hold the overlay (its owner) until they end, even after it was hidden.
    const PendingCall upload = UserCenterService::uploadPicture(
        this, UserCenterService::UploadKind::Background, jpeg,
        [this, jpeg](UserCenterService::UploadedFile file, const ServiceFailure& failure) {
            GXActivity::hide(true);
            if (failure.isTransport()) {
                GXTipView::tipNetworkFail();
                return;
            }
            // The address is only remembered here; it reaches the user model once setBgImg has
            // succeeded as well.
            if (!failure) _strImage = file.filePath;
            // An answer without a file id counts as refused, because updateBGImage has nothing to
            // register without one.
            if (failure || file.fileId.isEmpty()) {
                GXTipView::showWithTitle(UserProfileService::refusalText(failure));
                return;
            }
            const QUrl url(_strImage);
            if (url.isValid() && !url.isRelative())
                GXFileManager::storeInCache(url, GXFileManager::Folder::FileCache, jpeg);
            // Still inside the upload's answer, so the second request is counted before the
            // deferred check in deleteWhenDone runs.
            updateBGImage(file.fileId);
        });
    // Up as long as the upload may run (longer than a plain request's).
    GXActivity::show(true, upload);
    track(upload);
}

void GXSetBGView::updateBGImage(const QString& fileId) {
    // A picture that already has an id keeps it: with image id "12" and uploaded file "77" the
    // call sends 12 and 77. Without an image or an id, 77 is sent for both.
    const QString idPhoto = _image && !_image->imageid.isEmpty() ? _image->imageid : fileId;
    GXActivity::show(true);
    track(UserCenterService::setBgImg(this, idPhoto, fileId, QString(), GXFileManager::timeoutSeconds(),
                                      [this](bool, const ServiceFailure& failure) {
                                          GXActivity::hide(true);
                                          // Taken out and cleared before the outcome is known, so
                                          // a failed attempt leaves no address behind for the next
                                          // one.
                                          const QString path = _strImage;
                                          _strImage.clear();
                                          if (failure.isTransport()) {
                                              GXTipView::tipNetworkFail();
                                              return;
                                          }
                                          if (failure) {
                                              GXTipView::showWithTitle(
                                                  UserProfileService::refusalText(failure));
                                              return;
                                          }
                                          if (GXUserCenterModel* model = GXUserCenterModel::current())
                                              model->strbgimg = path;
                                          // Runs only after full success, and by then the overlay
                                          // is usually hidden already, so the block should not
                                          // count on it being on screen.
                                          if (_completion) _completion();
                                      }));
}

#include "moc_GXSetBGView.cpp"
