// The home's picture uploads: the avatar and the photo-wall photos go to the file service first,
// then the user centre takes the stored file's id; a refusal or a network failure puts back what
// was shown. Also the photo delete and the background reset.
#include "usercenter/GXUserCenterRootViewController.h"

#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "kit/UIImageScale.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "services/GXFileManager.h"
#include "services/ServiceFailure.h"
#include "session/GXUserCenterModel.h"
#include "usercenter/GXSetBGView.h"
#include "usercenter/UserCenterMetrics.h"
#include "usercenter/UserCenterService.h"
#include "usercenter/UserPhotoView.h"
#include "userrows/UserProfileService.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QUrl>

namespace M = UserCenterMetrics;

namespace {

// Encodes in memory; the buffer writes straight into bytes. The result serves both as the upload's
// body and as the mdlPhoto a wall photo shows meanwhile.
QByteArray uploadPng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The picked picture written where the header or the wall will look for the uploaded address,
// within the cache's limit like any picture it holds.
void uploadIntoCache(const QImage& image, const QUrl& url, GXFileManager::Folder folder) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The cached copy is a JPEG at the highest quality, while the upload itself is a PNG, so the
    // two differ in their bytes.
    image.save(&buffer, "JPEG", 100);
    GXFileManager::storeInCache(url, folder, bytes);
}

// True only for an address with a scheme. A bare path such as "photo/12.png" parses as a valid URL
// but is relative, so nothing is cached under it; an empty text is not valid at all.
bool uploadAddress(const QString& text) {
    const QUrl url(text);
    return url.isValid() && !url.isRelative();
}

}  // namespace

int GXUserCenterRootViewController::runningRequests() const {
    int running = 0;
    // Finished calls can stay in the list until the next keep(), so the list's size would count
    // too many.
    for (const PendingCall& call : _arrRequest) running += call.isRunning() ? 1 : 0;
    return running;
}

void GXUserCenterRootViewController::keep(const PendingCall& call) {
    // Finished calls are dropped on each new one, which keeps the list from growing with every
    // upload over the screen's life.
    _arrRequest.erase(std::remove_if(_arrRequest.begin(), _arrRequest.end(),
                                     [](const PendingCall& c) { return !c.isRunning(); }),
                      _arrRequest.end());
    _arrRequest.append(call);
}

void GXUserCenterRootViewController::clearRequest() {
    for (PendingCall& call : _arrRequest) {
        // A cancelled request runs no handler, so its indicator is given back here.
        if (call.isRunning()) GXActivity::hide(true);
        call.cancel();
    }
    _arrRequest.clear();
}

// A transport failure gets the general network tip; for a refusal the text is made from the
// failure itself.
void GXUserCenterRootViewController::showFailure(const ServiceFailure& failure) {
    if (failure.isTransport())
        GXTipView::tipNetworkFail();
    else
        GXTipView::showWithTitle(UserProfileService::refusalText(failure));
}

// Entry point for a picture from the picker; _flag, set beforehand, says what it is for. A
// cancelled pick or a null image changes nothing.
void GXUserCenterRootViewController::handlePickedImage(const std::optional<pf::PickedImage>& picked) {
    if (!picked || picked->image.isNull()) return;
    // Scaled once here, so the preview, the upload and the cached copy all come from the same
    // reduced picture.
    const QImage image = UIImageScale::scaledImageInNSSS(pf::Image(picked->image), picked->byteSize).pixels();
    GXUserCenterModel* model = modelUser();
    switch (_flag) {
        case Avatar:
            // Set before the server has agreed, so the new avatar can be shown at once; revertHead
            // puts the old one back on failure. Without a model the upload still runs.
            if (model) model->head = image;
            uploadHeadToServer(image);
            break;
        case NewPhoto:
        case Photo: {
            if (!model) return;
            // A photo at the current index means that one is being replaced; none means a new one
            // is added. Both flags take this same path.
            if (auto photo = photoAtIndex()) {
                if (_currentEditing) _currentEditing->button()->setImage(pf::Image(image));
                photo->mdlPhoto = uploadPng(image);
                uploadImageToServer(image, photo);
            } else {
                auto added = std::make_shared<GXUserCenterPhotoWallModel>();
                added->mdlPhoto = uploadPng(image);
                // Joins the model's list before the upload. The handlers hold the same shared
                // pointer, which is how revertPhotoWall finds this very entry to remove it.
                model->arrPhoto.append(added);
                uploadImageToServer(image, added);
            }
            break;
        }
        // Any other flag means the background: the picture goes to the setter view and nothing is
        // uploaded from here.
        default: {
            auto record = std::make_shared<OImage>();
            record->image = pf::Image(image);
            showBackgroundSetter(record);
            break;
        }
    }
}

void GXUserCenterRootViewController::showBackgroundSetter(const std::shared_ptr<OImage>& image) {
    pf::Application* app = pf::Application::shared();
    // Without an application or a window the main screen's height is used instead.
    pf::Window* window = app && !app->windows().isEmpty() ? app->windows().first() : nullptr;
    const double height = window ? window->bounds().height() : pf::Screen::mainScreen().bounds().height();
    // The offset at the top is taken off the height, so the view ends at the window's lower edge:
    // with a height of 568 and an offset of 20 it would be 548 high.
    auto* setter = new GXSetBGView(QRectF(0, M::kTrimStatusBar, M::kTrimBand[0], height - M::kTrimStatusBar));
    _setter = setter;
    setter->setImage(image);
    // The setter view may finish after this controller is gone, so the block holds a guarded
    // pointer and checks it first. It then redraws the header from the model's current background.
    QPointer<GXUserCenterRootViewController> self(this);
    setter->setCompletionBlock([self] {
        if (!self || !self->_userHomeCell) return;
        if (GXUserCenterModel* model = self->modelUser())
            self->_userHomeCell->loadBackgroundImage(model->strbgimg);
    });
    setter->show();
}

// --- the avatar ------------------------------------------------------------------------------------

void GXUserCenterRootViewController::uploadHeadToServer(const QImage& image) {
    // Kept for the handler, which writes this picture to the cache once the stored file's address
    // is known.
    _pickedImage = image;
    GXActivity::show(true);
    keep(UserCenterService::uploadPicture(
        this, UserCenterService::UploadKind::Avatar, uploadPng(image),
        [this](UserCenterService::UploadedFile file, const ServiceFailure& failure) {
            // Hidden first, ahead of every return below, so each show() is matched by one hide()
            // however the upload ends.
            GXActivity::hide(true);
            if (failure.isTransport()) {
                GXTipView::tipNetworkFail();
                revertHead();
                return;
            }
            if (!failure) {
                // The address waits in _strImage until the user centre has accepted the file id;
                // only then does it reach the model.
                _strImage = file.filePath;
                if (uploadAddress(_strImage))
                    uploadIntoCache(_pickedImage, QUrl(_strImage), GXFileManager::Folder::Head);
            }
            // A reply without a file id counts as a failure too, since there is nothing to hand to
            // the second step.
            if (failure || file.fileId.isEmpty()) {
                revertHead();
                showFailure(failure);
                return;
            }
            // Second step: the file is stored, but the avatar changes only when the user centre
            // takes its id. This request shows an indicator of its own.
            updateHeadIDToServer(file.fileId);
        }));
}

void GXUserCenterRootViewController::updateHeadIDToServer(const QString& fileId) {
    GXActivity::show(true);
    keep(UserCenterService::updateUserPhoto(this, fileId, [this](bool, const ServiceFailure& failure) {
        GXActivity::hide(true);
        if (failure) {
            if (failure.isTransport())
                GXTipView::tipNetworkFail();
            else
                showFailure(failure);
            revertHead();
            return;
        }
        GXUserCenterModel* model = modelUser();
        // The model's address changes only after acceptance. Until then it still names the old
        // avatar, which is what revertHead loads from. _strImage is cleared after the copy, not
        // before.
        if (model) model->mdlUserPhotoUrl = _strImage;
        _strImage.clear();
        if (model && _userHomeCell) _userHomeCell->loadUserIcon(model->mdlUserPhotoUrl, model->gender);
    }));
}

// Rebuilds the avatar from the address the model still holds, or empties it when there is none,
// then redraws the table. It must not run after mdlUserPhotoUrl has been replaced, or it would
// bring back the new picture.
void GXUserCenterRootViewController::revertHead() {
    _strImage.clear();
    if (GXUserCenterModel* model = modelUser())
        model->head = model->mdlUserPhotoUrl.isEmpty()
                          ? QImage()
                          : GXFileManager::headWithURL(QUrl(model->mdlUserPhotoUrl));
    reloadTableData();
}

// --- the photo wall --------------------------------------------------------------------------------

void GXUserCenterRootViewController::uploadImageToServer(
    const QImage& image, const std::shared_ptr<GXUserCenterPhotoWallModel>& photo) {
    // Started before the indicator is shown, because show() takes the call itself as an argument.
    // The handler holds its own copy of the image and a share of the photo, so both live until the
    // reply.
    const PendingCall upload = UserCenterService::uploadPicture(
        this, UserCenterService::UploadKind::WallPhoto, uploadPng(image),
        [this, image, photo](UserCenterService::UploadedFile file, const ServiceFailure& failure) {
            GXActivity::hide(true);
            if (failure.isTransport()) {
                GXTipView::tipNetworkFail();
                revertPhotoWall(photo);
                return;
            }
            if (failure || file.fileId.isEmpty()) {
                revertPhotoWall(photo);
                showFailure(failure);
                return;
            }
            _strImage = file.filePath;
            // The new id is parked in photoidNew while mdlPhotoId keeps the old one, so a refusal
            // in the next step can still return to the stored photo.
            photo->photoidNew = file.fileId;
            if (uploadAddress(_strImage))
                uploadIntoCache(image, QUrl(_strImage), GXFileManager::Folder::FileCache);
            // An id already present means the server knows this photo and it is replaced; an empty
            // one means it is new to the wall.
            if (!photo->mdlPhotoId.isEmpty())
                updateImagePhotoWall(photo);
            else
                addImageToPhotoWall(photo);
        });
    // Up as long as the upload may run (longer than a plain request's).
    GXActivity::show(true, upload);
    keep(upload);
}

void GXUserCenterRootViewController::addImageToPhotoWall(
    const std::shared_ptr<GXUserCenterPhotoWallModel>& photo) {
    if (photo->photoidNew.isEmpty()) return;
    GXActivity::show(true);
    // newUpdatePhoto serves three cases by which ids are filled: a new id and no old one adds,
    // both replace, and an old id alone deletes.
    keep(UserCenterService::newUpdatePhoto(
        this, photo->photoidNew, QString(), [this, photo](bool, const ServiceFailure& failure) {
            GXActivity::hide(true);
            if (failure) {
                showFailure(failure);
                revertPhotoWall(photo);
                return;
            }
            // Accepted: the parked id becomes the photo's own and is cleared, so the next pick on
            // this photo takes the replace path. Both sizes get the one address the upload
            // returned.
            photo->mdlPhotoId = photo->photoidNew;
            photo->photoidNew.clear();
            photo->mdlPhotoUrl = _strImage;
            photo->mdlLargePhotoUrl = _strImage;
            _strImage.clear();
            GXTipView::showWithTitle(QCoreApplication::translate("UserCenter", "上传成功"));
            showPhotoWall();
        }));
}

void GXUserCenterRootViewController::updateImagePhotoWall(
    const std::shared_ptr<GXUserCenterPhotoWallModel>& photo) {
    // The old id is read from the photo at the current index, so the index has to stay on the
    // edited photo until here. With no photo there, no request is sent.
    const auto old = photoAtIndex();
    if (photo->photoidNew.isEmpty() || !old) return;
    GXActivity::show(true);
    keep(UserCenterService::newUpdatePhoto(
        this, photo->photoidNew, old->mdlPhotoId, [this, photo](bool, const ServiceFailure& failure) {
            GXActivity::hide(true);
            if (failure) {
                showFailure(failure);
                revertPhotoWall(photo);
                return;
            }
            photo->mdlPhotoId = photo->photoidNew;
            photo->photoidNew.clear();
            photo->mdlPhotoUrl = _strImage;
            photo->mdlLargePhotoUrl = _strImage;
            _strImage.clear();
            // The photo has changed in place, so the row is handed the list again to draw the new
            // state.
            showPhotoWall();
            GXTipView::showWithTitle(QCoreApplication::translate("UserCenter", "更新成功"));
        }));
}

// Undoes a failed upload or a failed add or replace. A photo with an id was stored before, so its
// old picture is read back through its unchanged address; one without an id never reached the wall
// and leaves the model's list.
void GXUserCenterRootViewController::revertPhotoWall(
    const std::shared_ptr<GXUserCenterPhotoWallModel>& photo) {
    _strImage.clear();
    // Ends the editing as well: no index and no edited view stay behind from the failed attempt.
    _imgIndex = -1;
    _currentEditing = nullptr;
    photo->photoidNew.clear();
    if (!photo->mdlPhotoId.isEmpty()) {
        photo->mdlPhoto = photo->mdlPhotoUrl.isEmpty() ? QByteArray()
                                                       : GXFileManager::fileWithURL(QUrl(photo->mdlPhotoUrl));
    } else if (GXUserCenterModel* model = modelUser()) {
        // Shared pointers compare by address, so only this entry goes, not another one with equal
        // contents.
        model->arrPhoto.removeAll(photo);
    }
    showPhotoWall();
    reloadTableData();
}

void GXUserCenterRootViewController::showPhotoWall() {
    // The wall row draws its own copy of the list: it is handed the model's again.
    if (_userPhotoCell && modelUser()) _userPhotoCell->setArrPhoto(modelUser()->arrPhoto);
}

void GXUserCenterRootViewController::delImageFromPhotoWall(
    const std::shared_ptr<GXUserCenterPhotoWallModel>& photo) {
    // A photo without an id is not stored on the server yet, so there is nothing to delete there.
    if (photo->mdlPhotoId.isEmpty()) return;
    GXActivity::show(true);
    keep(UserCenterService::newUpdatePhoto(this, QString(), photo->mdlPhotoId,
                                           [this, photo](bool, const ServiceFailure& failure) {
                                               GXActivity::hide(true);
                                               if (failure) {
                                                   showFailure(failure);
                                                   return;
                                               }
                                               if (GXUserCenterModel* model = modelUser()) {
                                                   // Removed only after the server has agreed, unlike
                                                   // an added photo, which is listed first. A failure
                                                   // therefore needs no revert here: the wall has not
                                                   // changed.
                                                   model->arrPhoto.removeAll(photo);
                                                   if (_userPhotoCell)
                                                       _userPhotoCell->setArrPhoto(model->arrPhoto);
                                               }
                                           }));
}

// --- the background ----------------------------------------------------------------------------------

void GXUserCenterRootViewController::revertBGToDefault() {
    GXActivity::show(true);
    // Not kept: the reset always runs to its end, also after clearRequest.
    UserCenterService::setBgImg(this, QString(""), QString(""), QStringLiteral("1"),
                                GXFileManager::timeoutSeconds(), [this](bool, const ServiceFailure& failure) {
                                    // Done on every outcome, so no address from an earlier upload
                                    // is left over after the reset.
                                    _strImage.clear();
                                    GXActivity::hide(true);
                                    if (failure.isTransport()) {
                                        GXTipView::tipNetworkFail();
                                        return;
                                    }
                                    if (failure) {
                                        // Refused: the header keeps the custom background it shows.
                                        showFailure(failure);
                                        return;
                                    }
                                    // The stored name is cleared along with the header, so a later
                                    // redraw from the model, such as the one in the setter's
                                    // completion block, does not bring the custom background back.
                                    if (GXUserCenterModel* model = modelUser()) model->strbgimg.clear();
                                    GXTipView::showWithTitle(QStringLiteral("已恢复默认"));
                                    if (_userHomeCell) _userHomeCell->loadBackgroundImage(QString());
                                });
}
