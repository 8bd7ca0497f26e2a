#pragma once

#include "feeditems/GXImgView.h"
#include "kit/GXController.h"
#include "platform/ActionSheet.h"
#include "platform/ActionSheetDelegate.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "platform/Button.h"
#include "platform/ImagePicker.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "services/PendingCall.h"
#include "usercenter/CellUserPhoto.h"
#include "usercenter/CellVisitors.h"
#include "usercenter/GXSetBGView.h"
#include "usercenter/UserPhotoView.h"
#include "userrows/CellUserHome.h"

#include <QImage>
#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

namespace pf {
class Button;
class TableView;
}  // namespace pf

class GXUserCenterModel;
class GXUserCenterPhotoWallModel;
class ServiceFailure;

// The current user's home "我的家": the root of the "我" tab and the page every screen pushes for
// the user's own avatar. Four sections (header with counters, points, photo wall, visitors) over
// the current user's centre model; a reload button instead while there is none or the last fetch
// failed. It fetches the centre on every appearance but the one after the image picker, opens
// every list of the user centre and uploads the avatar and the photo-wall pictures.
class GXUserCenterRootViewController : public GXController,
                                       public pf::TableViewDataSource,
                                       public pf::TableViewDelegate,
                                       public UserHomeDelegate,
                                       public UserPhotoDelegate,
                                       public GXImgViewDelegate,
                                       public pf::ActionSheetDelegate,
                                       public pf::AlertViewDelegate {
    Q_OBJECT
    Q_PROPERTY(bool shouldShowBack READ shouldShowBack WRITE setShouldShowBack)
public:
    // Which picture the open sheet and picker are about.
    enum Flag { Avatar = 0, NewPhoto = 1, Photo = 2, BackgroundDefault = 3, BackgroundCustom = 4 };

    explicit GXUserCenterRootViewController(QObject* parent = nullptr);
    ~GXUserCenterRootViewController() override;

    // NO for the tab root (no back button, room for the tab bar).
    bool shouldShowBack() const { return _shouldShowBack; }
    void setShouldShowBack(bool show) { _shouldShowBack = show; }
    // The tab's dot while the shell has a new follower.
    void refreshBadge();
    // Fetches the current user again, forced, with the progress indicator.
    void refresh();
    // Cancels the running uploads; none of their handlers runs.
    void clearRequest();
    void reloadTableData();
    // Every appearance fills the screen and fetches again, except the one after the picker.
    void viewWillAppear(bool animated) override;

    // What the screen shows (for the tests and the cells).
    pf::TableView* table() const { return _table; }
    pf::Button* btnReload() const { return _btnReload; }
    CellUserHome* userHomeCell() const { return _userHomeCell; }
    CellUserPhoto* userPhotoCell() const { return _userPhotoCell; }
    CellVisitors* visitorsCell() const { return _visitorsCell; }
    pf::ActionSheet* actionSheet() const { return _sheet; }
    pf::AlertView* improvementAlert() const { return _alert; }
    int flag() const { return _flag; }
    int imgIndex() const { return _imgIndex; }
    QString strImage() const { return _strImage; }
    bool backFromImagePicker() const { return _backFromImagePicker; }
    int runningRequests() const;
    // The model on screen: the shell's current one once this screen has taken it.
    GXUserCenterModel* modelUser() const;
    static double headerHeight(const GXUserCenterModel& model, double width);

    // The bar's settings button: the settings page.
    void settingsButtonClick();
    void reloadButtonClicked(pf::Button* button) override;

    // Notifications of the shell's fetch.
    void didGetUserDetail();
    void didFailGetUserDetail();

    // Uploads (the picked picture goes to the file service, then the user centre takes its id).
    void handlePickedImage(const std::optional<pf::PickedImage>& picked);
    void uploadHeadToServer(const QImage& image);
    void updateHeadIDToServer(const QString& fileId);
    void revertHead();
    void uploadImageToServer(const QImage& image, const std::shared_ptr<GXUserCenterPhotoWallModel>& photo);
    void addImageToPhotoWall(const std::shared_ptr<GXUserCenterPhotoWallModel>& photo);
    void updateImagePhotoWall(const std::shared_ptr<GXUserCenterPhotoWallModel>& photo);
    void delImageFromPhotoWall(const std::shared_ptr<GXUserCenterPhotoWallModel>& photo);
    void revertPhotoWall(const std::shared_ptr<GXUserCenterPhotoWallModel>& photo);
    // The wall row shows the photos of the model as they are now.
    void showPhotoWall();
    void revertBGToDefault();
    // The background setter over the window, on a picked picture or a photo of the wall; once the
    // server took the new background the header shows it.
    void showBackgroundSetter(const std::shared_ptr<OImage>& image);
    GXSetBGView* backgroundSetter() const { return _setter; }

    // pf::TableViewDataSource / pf::TableViewDelegate
    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void scrollViewDidScroll(pf::ScrollView* scrollView) override;
    void scrollViewDidEndDragging(pf::ScrollView* scrollView, bool willDecelerate) override;

    // UserHomeDelegate
    void userHomeCellDidEditBGButtonClicked(CellUserHome* cell) override;
    void userHomeCellDidEditButtonClicked(CellUserHome* cell) override;
    void userHomeCellDidHeadClicked(CellUserHome* cell) override;
    void userHomeCellDidLevelButtonClicked(CellUserHome* cell) override;
    void userHomeCellDidFollowButtonClicked(CellUserHome* cell) override;
    void userHomeCellDidFanButtonClicked(CellUserHome* cell) override;
    void userHomeCellDidPostButtonClicked(CellUserHome* cell) override;
    void userHomeCellDidFavoriteButtonClicked(CellUserHome* cell) override;
    void userHomeCellDidCommentButtonClicked(CellUserHome* cell) override;
    void userHomeCellDidActivityButtonClicked(CellUserHome* cell) override;
    // UserPhotoDelegate
    void userPhotoCellDidPhotoClicked(CellUserPhoto* cell, UserPhotoView* slot) override;
    // GXImgViewDelegate: a visitor's avatar.
    void blimgDidTapped(GXImgView* view) override;
    // Sheets and the improvement alert.
    void clickedButtonAtIndex(pf::ActionSheet* sheet, int index) override;
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void fillData();
    void fillHeader(CellUserHome* cell);
    void showSheet();
    void showImprovementAlert();
    void showPicker(pf::ImageSourceType type);
    void push(const QString& screen, const QVariantMap& values = {});
    void resetInsetThenReload();
    void keep(const PendingCall& call);
    void showFailure(const ServiceFailure& failure);
    std::shared_ptr<GXUserCenterPhotoWallModel> photoAtIndex() const;

    bool _shouldShowBack = true;
    bool _filled = false;
    QPointer<pf::TableView> _table;
    QPointer<pf::Button> _btnReload;
    QPointer<CellUserHome> _userHomeCell;
    QPointer<CellUserPhoto> _userPhotoCell;
    QPointer<CellVisitors> _visitorsCell;
    QPointer<pf::ActionSheet> _sheet;
    QPointer<pf::AlertView> _alert;
    int _flag = Avatar;
    int _imgIndex = -1;
    QPointer<UserPhotoView> _currentEditing;
    QString _strImage;
    QList<PendingCall> _arrRequest;
    bool _backFromImagePicker = false;
    // The picture of the running avatar upload, written into the cache once the path is known.
    QImage _pickedImage;
    QPointer<GXSetBGView> _setter;
};
