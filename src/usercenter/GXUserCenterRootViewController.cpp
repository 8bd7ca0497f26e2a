/*
 * Runs the user's own home page as data source and delegate of one table and as delegate of its
 * cells, sheet and alert. Data comes in two steps: fillData and refresh ask GXAppContext for the
 * user, then the success or failure notification updates the screen from
 * GXUserCenterModel::current(). _filled gates that model, so the table has no sections until this
 * screen has taken it once. Picture taps must set _flag, and for wall photos _imgIndex, before
 * showSheet, because the sheet's contents and its later answer depend on them. The table and the
 * reload button take turns: where one is shown, the other is hidden.
 */
#include "usercenter/GXUserCenterRootViewController.h"

#include "kit/GXAppContext.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTabBarItem.h"
#include "kit/UIColorHex.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Reachability.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "router/GXScreenRegistry.h"
#include "services/GXSessionState.h"
#include "session/GXUserCenterModel.h"
#include "usercenter/CellVisitors.h"
#include "usercenter/GXUserCenterPersonsViewController.h"
#include "usercenter/UserCenterMetrics.h"
#include "usercenter/UserPhotoView.h"
#include "userrows/SocialInfoButton.h"
#include "users/GXUser.h"

#include <QCoreApplication>

namespace M = UserCenterMetrics;

namespace {

// The values are the table's section numbers, so their order is the order on screen, and
// kSectionCount must stay last because numberOfSections returns it. Visitors are handled by the
// default branch of heightForRow and cellForRow, so a new section shows a visitors row until both
// switches get a case for it.
enum Section {
    kSectionHeader = 0,
    kSectionPoints = 1,
    kSectionWall = 2,
    kSectionVisitors = 3,
    kSectionCount = 4
};

// Gives an empty string for an invalid or null value, so callers can test isEmpty() or put the
// result straight into a label.
QString homeText(const QVariant& value) {
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

// QCoreApplication::translate returns the source text itself when no translation is found, so the
// Chinese literals double as the fallback.
QString homeTr(const char* text) { return QCoreApplication::translate("UserCenter", text); }

}  // namespace

// The observers are registered before the view exists, so a notification can arrive ahead of
// loadView. The handlers allow for that: reloadTableData tests _table, the other two test
// isViewLoaded().
GXUserCenterRootViewController::GXUserCenterRootViewController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("用户中心"));
    auto& centre = pf::NotificationCenter::defaultCenter();
    centre.addObserver(this, QStringLiteral("newnotice"),
                       [this](const pf::Notification&) { reloadTableData(); });
    centre.addObserver(this, QStringLiteral("userDetailsAcquireSuccessful"),
                       [this](const pf::Notification&) { didGetUserDetail(); });
    centre.addObserver(this, QStringLiteral("userDetailsAcquireFailed"),
                       [this](const pf::Notification&) { didFailGetUserDetail(); });
}

// The table, cells and alert may outlive this controller, so their pointers back to it are cleared
// first. The members are QPointers and read as null once their object is gone, which the checks
// rely on. clearRequest then stops running uploads from calling back.
GXUserCenterRootViewController::~GXUserCenterRootViewController() {
    if (_table) {
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
    }
    if (_userHomeCell) _userHomeCell->setDelegate(nullptr);
    if (_userPhotoCell) _userPhotoCell->setDelegate(nullptr);
    if (_visitorsCell) _visitorsCell->setDelegate(nullptr);
    if (_alert) _alert->setDelegate(nullptr);
    clearRequest();
}

// Returns null until this screen has taken a model, even if the shell already holds one. After
// that it asks current() on each call, so a replaced model is seen at once and a dropped one
// empties the table on the next reload.
GXUserCenterModel* GXUserCenterRootViewController::modelUser() const {
    return _filled ? GXUserCenterModel::current() : nullptr;
}

void GXUserCenterRootViewController::loadView() {
    GXController::loadView();
    QRectF frame = contentRect();
    // The tab root leaves room for the tab bar at the bottom. This is worked out once while the
    // view loads, so _shouldShowBack must be set before then.
    if (!_shouldShowBack) frame.setBottom(frame.bottom() - M::kHomeTabBar);
    _table = new pf::TableView(frame);
    _table->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _table->setBackgroundColor(Qt::transparent);
    // Stays hidden until fillData or didGetUserDetail finds a model.
    _table->setHidden(true);
    // The empty footer adds blank scrolling room below the last section.
    _table->setTableFooterView(new pf::View(QRectF(0, 0, frame.width(), M::kHomeFooter)));
    _table->setDataSource(this);
    _table->setDelegate(this);
    view()->addSubview(_table);
    _btnReload = reloadButtonWithFrame(
        QRectF(0, 0, view()->bounds().width(),
               pf::Screen::mainScreen().bounds().height() - M::kHomeReloadLess),
        [this](pf::Control* sender) { reloadButtonClicked(static_cast<pf::Button*>(sender)); });
    view()->addSubview(_btnReload);
}

void GXUserCenterRootViewController::viewDidLoad() {
    GXController::viewDidLoad();
    setTabRootTitle(QStringLiteral("我的家"), _shouldShowBack);
    if (navbar())
        navbar()->setRighView(
            GXNavigationBar::settingButton([this](pf::Control*) { settingsButtonClick(); }));
    // Must come before showImprovementAlert, which reads modelUser() and would get null while
    // _filled is still false.
    fillData();
    showImprovementAlert();
}

void GXUserCenterRootViewController::viewWillAppear(bool animated) {
    GXController::viewWillAppear(animated);
    // Shows whatever model is already there, so the page has content while the fetch below runs.
    fillData();
    // The mark is used up by one appearance: the return from the picker skips the fetch, the next
    // appearance fetches again.
    if (_backFromImagePicker)
        _backFromImagePicker = false;
    else
        refresh();
    refreshBadge();
    reloadTableData();
}

// Has three outcomes: a current model is shown at once; without one, a fetch is started if the
// shell allows it; otherwise the screen goes to its failed state with the reload button.
void GXUserCenterRootViewController::fillData() {
    GXAppContext* app = GXAppContext::shared();
    if (GXUserCenterModel* model = GXUserCenterModel::current()) {
        _filled = true;
        if (_table) _table->setHidden(false);
        if (_btnReload) _btnReload->setHidden(true);
        // The visitors cell gets its list here and in didGetUserDetail, because cellForRow hands
        // it over just once, when it creates the cell. A table reload alone would leave the old
        // visitors in place.
        if (_visitorsCell) _visitorsCell->setArrVisitors(model->arrVisitor);
    } else if (app && app->isRefreshTable()) {
        // Differs from the call in refresh by its second argument, false here and true there. The
        // result comes back through the notifications observed in the constructor.
        app->acquireCurrentUser(true, false);
    } else {
        didFailGetUserDetail();
    }
}

void GXUserCenterRootViewController::refresh() {
    // Nobody to load while no user is logged in (after a logout, before the next login).
    GXAppContext* app = GXAppContext::shared();
    if (app && app->isRefreshTable()) app->acquireCurrentUser(true, true);
}

void GXUserCenterRootViewController::refreshBadge() {
    const GXAppContext* app = GXAppContext::shared();
    // A single space makes the badge non-empty without visible text, which gives a plain dot; the
    // null string clears it. There may be no tab item, hence the check.
    if (tabItem()) tabItem()->setBadgeString(app && app->hasNewFan() ? QStringLiteral(" ") : QString());
}

void GXUserCenterRootViewController::reloadTableData() {
    if (_table) _table->reloadData();
}

// Ends a pull: the inset set by scrollViewDidEndDragging and the header's offset go back to zero
// in one animation, and the rows are reloaded when it completes. The QPointer is needed because
// the controller can be destroyed before either callback runs.
void GXUserCenterRootViewController::resetInsetThenReload() {
    if (!_table) return;
    QPointer<GXUserCenterRootViewController> self(this);
    pf::Animation::animate(
        M::kHomeAnimation,
        [self] {
            if (!self || !self->_table) return;
            self->_table->setContentInset(pf::EdgeInsets());
            if (self->_userHomeCell) self->_userHomeCell->setContentOffset(0);
        },
        [self](bool) {
            if (self) self->reloadTableData();
        });
}

// Does nothing without a model or a loaded view; in the second case fillData picks the model up in
// viewDidLoad. Past the check, _table and _btnReload are used directly because loadView creates
// both.
void GXUserCenterRootViewController::didGetUserDetail() {
    GXUserCenterModel* model = GXUserCenterModel::current();
    if (!model || !isViewLoaded()) return;
    _filled = true;
    _table->setHidden(false);
    _btnReload->setHidden(true);
    if (_visitorsCell) _visitorsCell->setArrVisitors(model->arrVisitor);
    resetInsetThenReload();
}

// _filled and the model are left as they are, so a later fillData or successful fetch can show the
// table again. The inset is reset even though the table gets hidden, so it doesn't come back still
// pulled down.
void GXUserCenterRootViewController::didFailGetUserDetail() {
    if (!isViewLoaded()) return;
    resetInsetThenReload();
    _table->setHidden(true);
    _btnReload->setHidden(false);
}

void GXUserCenterRootViewController::reloadButtonClicked(pf::Button*) {
    // Hidden as soon as it is tapped; didFailGetUserDetail brings it back if the fetch fails.
    if (_btnReload) _btnReload->setHidden(true);
    refresh();
}

void GXUserCenterRootViewController::settingsButtonClick() {
    push(QStringLiteral("GXUserCenterSettingsViewController"));
}

// Does nothing when this controller isn't inside a navigation controller. Screens are chosen by
// name and the values are keyed by name too, such as shouldShowBack, which this class declares as
// a property.
void GXUserCenterRootViewController::push(const QString& screen, const QVariantMap& values) {
    if (pf::NavigationController* nav = navigationController())
        GXScreenRegistry::pushScreen(nav, screen, values);
}

// --- the table ---------------------------------------------------------------------------------

double GXUserCenterRootViewController::headerHeight(const GXUserCenterModel& model, double width) {
    // The medal strip adds nothing when there are no medals, and the signature's height depends on
    // the width, so callers must pass the width the row will really have. A part added to the
    // header cell needs its height added here as well.
    return CellUserHome::basicHeight() + (model.arrMedal.isEmpty() ? 0 : CellUserHome::medalHeight(true)) +
           CellUserHome::heightForSignature(model.mdlIntroduction, width) + CellUserHome::buttonsHeight();
}

int GXUserCenterRootViewController::numberOfSections(pf::TableView*) {
    // With zero sections the table asks for no rows, so before the first model the screen builds
    // no cells.
    return modelUser() ? kSectionCount : 0;
}

int GXUserCenterRootViewController::numberOfRows(pf::TableView*, int) { return 1; }

double GXUserCenterRootViewController::heightForRow(pf::TableView* tableView,
                                                    const pf::IndexPath& indexPath) {
    switch (indexPath.section) {
        case kSectionHeader:
            return modelUser() ? headerHeight(*modelUser(), tableView->bounds().width()) : 0;
        case kSectionPoints:
            return M::kHomePointsRow;
        case kSectionWall:
            return M::kHomeWallRow;
        default:
            return M::kHomeVisitorsRow;
    }
}

// The sections after the first are set apart by an empty gap. viewForHeader builds a transparent
// view of the same height, so the two must change together.
double GXUserCenterRootViewController::heightForHeader(pf::TableView*, int section) {
    return section == kSectionHeader ? 0 : M::kHomeSectionGap;
}

pf::View* GXUserCenterRootViewController::viewForHeader(pf::TableView* tableView, int section) {
    if (section == kSectionHeader) return nullptr;
    auto* gap = new pf::View(QRectF(0, 0, tableView->bounds().width(), M::kHomeSectionGap));
    gap->setBackgroundColor(Qt::transparent);
    return gap;
}

// The header, wall and visitors cells are created on first use and kept in members, because other
// methods need to reach them between reloads. The points row has no such need and goes through the
// table's reuse queue. Without a model the cells show blanks, an empty wall or a count of 0.
pf::TableViewCell* GXUserCenterRootViewController::cellForRow(pf::TableView* tableView,
                                                              const pf::IndexPath& indexPath) {
    GXUserCenterModel* model = modelUser();
    switch (indexPath.section) {
        case kSectionHeader: {
            if (!_userHomeCell) {
                _userHomeCell = new CellUserHome(QStringLiteral("homecellid"));
                _userHomeCell->setIsme(true);
                _userHomeCell->setDelegate(this);
            }
            fillHeader(_userHomeCell);
            return _userHomeCell;
        }
        case kSectionPoints: {
            pf::TableViewCell* cell = tableView->dequeueReusableCell(QStringLiteral("gradecell"));
            // Look and accessory are set up once per cell; the text below is set on each call,
            // since a reused cell still carries its old score.
            if (!cell) {
                cell = new GXCell(pf::TableViewCell::Style::Default, QStringLiteral("gradecell"));
                auto* bg = new pf::View(QRectF(0, 0, tableView->bounds().width(), M::kHomePointsRow));
                pf::ImageView* image = GXCell::cellBGForType(0, false);
                // The strip sits in a wrapper view so that it can be narrower than the row.
                // adjusted() moves both side edges inwards: with an inset of 10, a row 320 wide
                // gets a strip from 10 to 310.
                image->setFrame(bg->bounds().adjusted(M::kPersonRowInset, 0, -M::kPersonRowInset, 0));
                bg->addSubview(image);
                cell->setBackgroundView(bg);
                cell->setSelectedBackgroundView(GXCell::cellBGForType(0, true));
                cell->setBackgroundColor(Qt::transparent);
                cell->textLabel()->setFont(pf::Font::systemFont(M::kHomePointsFont));
                cell->textLabel()->setTextColor(
                    UIColorHex::hexChangeFloat(QLatin1String(M::kHomePointsColor)));
                cell->setAccessoryView(
                    new pf::ImageView(pf::Image::named(QStringLiteral("com_arrows_right"))));
            }
            cell->textLabel()->setText(
                QStringLiteral("我的积分:%1").arg(model ? homeText(model->score) : QString()));
            return cell;
        }
        case kSectionWall: {
            if (!_userPhotoCell) {
                _userPhotoCell = new CellUserPhoto(QStringLiteral("userphotoid"));
                _userPhotoCell->setDelegate(this);
                _userPhotoCell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
                _userPhotoCell->setBackgroundView(GXCell::cellBGForType(0, false));
                _userPhotoCell->setSelectedBackgroundView(GXCell::cellBGForType(0, true));
            }
            // Passed on each reload, unlike the visitors, so a reload is enough to bring the wall
            // up to date.
            _userPhotoCell->setArrPhoto(model ? model->arrPhoto : CellUserPhoto::Photos());
            return _userPhotoCell;
        }
        default: {
            if (!_visitorsCell) {
                _visitorsCell = new CellVisitors(QStringLiteral("cellvisitors"));
                _visitorsCell->setDelegate(this);
                if (model) _visitorsCell->setArrVisitors(model->arrVisitor);
            }
            // The sentence is joined from separately translated pieces around the number: 5
            // visitors give "最近有5位访客" where no translation applies.
            _visitorsCell->labNumber()->setText(QStringLiteral("%1%2%3")
                                                    .arg(homeTr("最近有"))
                                                    .arg(model ? int(model->numberVisitors) : 0)
                                                    .arg(homeTr("位访客")));
            return _visitorsCell;
        }
    }
}

// Runs on each reload of the header row. Without a model it returns early and the cell keeps what
// it showed before.
void GXUserCenterRootViewController::fillHeader(CellUserHome* cell) {
    const GXUserCenterModel* model = modelUser();
    if (!model) return;
    cell->loadBackgroundImage(model->strbgimg);
    cell->loadUserIcon(model->mdlUserPhotoUrl, model->gender);
    cell->loadAuthIcon(homeText(model->urlAuthIcon));
    QStringList medals;
    // mid() cuts the list at kHomeMaxMedals and returns a shorter list whole.
    for (const QVariant& url : model->arrMedal.mid(0, M::kHomeMaxMedals)) medals << url.toString();
    cell->loadMedals(medals);
    cell->ivGender()->setImage(pf::Image::named(GXUser::symbolImageForSex(model->gender)));
    cell->labName()->setText(model->mdlNameUser);
    cell->labCertInfo()->setText(homeText(model->userCertifyInfo));
    cell->labSignature()->setText(model->mdlIntroduction);
    const QString department = homeText(model->academy.name);
    const QString year = homeText(model->schoolYear);
    // The year is added in brackets when there is one: "计算机系" with "2012" gives "计算机系 ( 2012 )",
    // and without a year the department stands alone.
    QString school = department;
    if (!year.isEmpty()) school += QStringLiteral(" ( %1 )").arg(year);
    cell->labSchool()->setText(school);
    // An empty grade leaves the label blank instead of showing a bare "LV:"; grade "3" gives
    // "LV:3".
    cell->labLevel()->setText(model->grade.isEmpty() ? QString() : QStringLiteral("LV:%1").arg(model->grade));
    cell->btnFollow()->labNumber()->setText(QString::number(int(model->numberAttentions)));
    cell->btnFan()->labNumber()->setText(QString::number(int(model->numberFans)));
    cell->btnPost()->labNumber()->setText(QString::number(int(model->numberPosts)));
    cell->btnFavorite()->labNumber()->setText(QString::number(int(model->numberFavorites)));
    cell->btnComment()->labNumber()->setText(QString::number(int(model->numberComments)));
    cell->btnActivity()->labNumber()->setText(QString::number(int(model->numberActivities)));
    const GXAppContext* app = GXAppContext::shared();
    // Follows the same flag as the tab's dot. Opening the fan list clears the flag, and this mark
    // goes with the next reload.
    cell->btnFan()->labNew()->setHidden(!(app && app->hasNewFan()));
    // Comes last because the texts and pictures set above can change how much room the parts need.
    cell->setNeedsLayout();
}

void GXUserCenterRootViewController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    // The points row is the one row that opens a page by selection; taps inside the other cells
    // arrive through their delegates.
    if (indexPath.section == kSectionPoints) push(QStringLiteral("GXLevelController"));
}

void GXUserCenterRootViewController::scrollViewDidScroll(pf::ScrollView* scrollView) {
    const double y = scrollView->contentOffset().y();
    // A negative offset means the table is pulled below its top edge, and the header is told how
    // far. Normal scrolling isn't passed on; resetInsetThenReload puts the value back to 0.
    if (y < 0 && _userHomeCell) _userHomeCell->setContentOffset(y);
}

// Pull to refresh: letting go at an offset of -60 sets a top inset of 60, which holds the table
// down while the fetch runs. The success or failure notification releases it through
// resetInsetThenReload.
void GXUserCenterRootViewController::scrollViewDidEndDragging(pf::ScrollView* scrollView, bool) {
    const double y = scrollView->contentOffset().y();
    if (y >= 0) return;
    QPointer<GXUserCenterRootViewController> self(this);
    pf::Animation::animate(M::kHomeAnimation, [self, y] {
        if (self && self->_table) self->_table->setContentInset(pf::EdgeInsets(-y, 0, 0, 0));
    });
    // The fetch needs the header cell to be a current row of the table.
    if (_userHomeCell && _table && _table->indexPathForCell(_userHomeCell)) refresh();
}

// --- the header's taps -------------------------------------------------------------------------

void GXUserCenterRootViewController::userHomeCellDidEditBGButtonClicked(CellUserHome*) {
    const GXUserCenterModel* model = modelUser();
    // A user with a background picture of their own gets the sheet that also offers to restore the
    // default; without one there is nothing to restore.
    _flag = model && !model->strbgimg.isEmpty() ? BackgroundCustom : BackgroundDefault;
    showSheet();
}

void GXUserCenterRootViewController::userHomeCellDidEditButtonClicked(CellUserHome*) {
    push(QStringLiteral("GXUserCenterEditViewController"));
}

void GXUserCenterRootViewController::userHomeCellDidHeadClicked(CellUserHome*) {
    _flag = Avatar;
    showSheet();
}

void GXUserCenterRootViewController::userHomeCellDidLevelButtonClicked(CellUserHome*) {
    push(QStringLiteral("GXLevelController"));
}

void GXUserCenterRootViewController::userHomeCellDidFollowButtonClicked(CellUserHome*) {
    // Both people lists use the same screen: personType 1 is the list behind the follow counter, 0
    // the one behind the fan counter.
    push(QStringLiteral("GXUserCenterPersonsViewController"), {{QStringLiteral("personType"), 1}});
}

void GXUserCenterRootViewController::userHomeCellDidFanButtonClicked(CellUserHome*) {
    // Opening the list counts as having seen the new fan. The flag must be cleared before
    // refreshBadge, which reads it to decide on the dot.
    if (GXAppContext* app = GXAppContext::shared()) app->setHasNewFan(false);
    refreshBadge();
    push(QStringLiteral("GXUserCenterPersonsViewController"), {{QStringLiteral("personType"), 0}});
}

void GXUserCenterRootViewController::userHomeCellDidPostButtonClicked(CellUserHome*) {
    push(QStringLiteral("GXMyPostController"));
}

void GXUserCenterRootViewController::userHomeCellDidFavoriteButtonClicked(CellUserHome*) {
    push(QStringLiteral("GXMyCollectController"));
}

void GXUserCenterRootViewController::userHomeCellDidCommentButtonClicked(CellUserHome*) {
    push(QStringLiteral("GXMyCmtController"));
}

void GXUserCenterRootViewController::userHomeCellDidActivityButtonClicked(CellUserHome*) {
    push(QStringLiteral("GXUserCenterActivityViewController"));
}

void GXUserCenterRootViewController::userPhotoCellDidPhotoClicked(CellUserPhoto* cell, UserPhotoView* slot) {
    // The slot's position is later used as an index into the model's arrPhoto, so slots and photos
    // must keep the same order. indexOf gives -1 for an unknown slot, which photoAtIndex rejects.
    _imgIndex = int(cell->arrView().indexOf(slot));
    _currentEditing = slot;
    _flag = slot->isAdd() ? NewPhoto : Photo;
    showSheet();
}

// The user's own avatar opens another instance of this screen with a back button; other visitors
// open the details page by their code. A view without an object is ignored.
void GXUserCenterRootViewController::blimgDidTapped(GXImgView* view) {
    if (!view || !view->object()) return;
    const QString code = view->object()->code();
    if (code == GXSessionState::userCode())
        push(QStringLiteral("GXUserCenterRootViewController"), {{QStringLiteral("shouldShowBack"), true}});
    else
        push(QStringLiteral("GXUserDetailsViewController"), {{QStringLiteral("userCode"), code}});
}

// --- sheets and the alert ------------------------------------------------------------------------

void GXUserCenterRootViewController::showSheet() {
    // The button titles are also the keys that clickedButtonAtIndex compares. A title changed here
    // and not there leaves its button without effect.
    QString title;
    QStringList buttons;
    switch (_flag) {
        case Avatar:
            title = QStringLiteral("上传头像");
            buttons = {QStringLiteral("拍照"), QStringLiteral("从相册上传")};
            break;
        case NewPhoto:
            title = QStringLiteral("设置照片墙");
            buttons = {QStringLiteral("拍照"), QStringLiteral("从相册中选择")};
            break;
        case Photo:
            title = QStringLiteral("设置照片墙");
            buttons = {QStringLiteral("设为背景"), QStringLiteral("查看大图"), QStringLiteral("拍照"),
                       QStringLiteral("从相册中选择"), QStringLiteral("删除")};
            break;
        case BackgroundDefault:
            title = QStringLiteral("设置背景墙");
            buttons = {QStringLiteral("拍照"), QStringLiteral("从相册上传")};
            break;
        // Covers BackgroundCustom, the one background case that offers to restore the default.
        default:
            title = QStringLiteral("设置背景墙");
            buttons = {QStringLiteral("拍照"), QStringLiteral("从相册上传"), QStringLiteral("恢复默认背景")};
            break;
    }
    // deleteLater waits for the event loop, so an old sheet that is still handling an event isn't
    // destroyed in the middle of it.
    if (_sheet) _sheet->deleteLater();
    _sheet = new pf::ActionSheet(title, this, QStringLiteral("取消"), QString(), buttons);
    // The key window is preferred over this screen's own view, which serves when there is no
    // application object or key window.
    pf::Window* window = pf::Application::shared() ? pf::Application::shared()->keyWindow() : nullptr;
    _sheet->showInView(window ? static_cast<pf::View*>(window) : view());
}

void GXUserCenterRootViewController::clickedButtonAtIndex(pf::ActionSheet* sheet, int index) {
    if (index == sheet->cancelButtonIndex() || index < 0) return;
    // The choice is made by title because the same index means different things: 0 is "拍照" on the
    // avatar sheet but "设为背景" on the sheet for an existing photo.
    const QString title = sheet->buttonTitleAtIndex(index);
    if (title == QStringLiteral("拍照")) {
        showPicker(pf::ImageSourceType::Camera);
    } else if (title == QStringLiteral("从相册上传") || title == QStringLiteral("从相册中选择")) {
        showPicker(pf::ImageSourceType::PhotoLibrary);
    } else if (title == QStringLiteral("设为背景")) {
        if (auto photo = photoAtIndex()) {
            auto record = std::make_shared<OImage>();
            record->strurl = photo->mdlLargePhotoUrl;
            record->imageid = photo->mdlPhotoId;
            // The picture is decoded if its data is already held; otherwise the record carries
            // just the address and id.
            if (!photo->mdlLargePhoto.isEmpty()) record->image = pf::Image::fromData(photo->mdlLargePhoto);
            showBackgroundSetter(record);
        }
    } else if (title == QStringLiteral("查看大图")) {
        QVariantList urls;
        if (const GXUserCenterModel* model = modelUser()) {
            // Each photo adds one entry, even an empty one, so that positions still match
            // _imgIndex. If the second of three photos has no address, index 2 still opens the
            // third.
            for (const auto& photo : model->arrPhoto) {
                // An entry ends at its first missing value.
                QVariantMap entry;
                if (photo->mdlPhotoUrl.isNull()) {
                    urls << entry;
                    continue;
                }
                entry.insert(QStringLiteral("small"), photo->mdlPhotoUrl);
                if (!photo->mdlLargePhotoUrl.isNull()) {
                    entry.insert(QStringLiteral("big"), photo->mdlLargePhotoUrl);
                    if (!photo->mdlPhotoId.isNull()) entry.insert(QStringLiteral("imgid"), photo->mdlPhotoId);
                }
                urls << entry;
            }
        }
        // An index of -1 is raised to 0, so the viewer starts at the first picture.
        push(QStringLiteral("GXBGImageController"),
             {{QStringLiteral("arrUrls"), urls}, {QStringLiteral("initIndex"), std::max(0, _imgIndex)}});
    } else if (title == QStringLiteral("删除")) {
        if (auto photo = photoAtIndex()) delImageFromPhotoWall(photo);
    } else if (title == QStringLiteral("恢复默认背景")) {
        revertBGToDefault();
    }
}

// The model can change while the sheet is open, so the index is checked again at the time of use:
// with 4 photos, 0 to 3 are accepted. The shared pointer keeps the photo alive for the caller even
// if the list is replaced.
std::shared_ptr<GXUserCenterPhotoWallModel> GXUserCenterRootViewController::photoAtIndex() const {
    const GXUserCenterModel* model = modelUser();
    if (!model || _imgIndex < 0 || _imgIndex >= model->arrPhoto.size()) return nullptr;
    return model->arrPhoto[_imgIndex];
}

void GXUserCenterRootViewController::showPicker(pf::ImageSourceType type) {
    pf::ImagePicker& picker = pf::ImagePicker::shared();
    if (!picker.isSourceTypeAvailable(type)) return;
    picker.pickImage(
        type,
        [this](std::optional<pf::PickedImage> picked) {
            // Raised even when nothing was picked, because the screen reappears in that case too
            // and viewWillAppear looks at the mark.
            _backFromImagePicker = true;
            handlePickedImage(picked);
        },
        this);
}

// Suggests completing the profile, at most once for as long as the stored "improveprofile" setting
// lasts. It needs a fetchable user, a model already taken and an unfinished profile.
void GXUserCenterRootViewController::showImprovementAlert() {
    GXAppContext* app = GXAppContext::shared();
    const GXUserCenterModel* model = modelUser();
    if (!app || !app->isRefreshTable() || !model) return;
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    if (defaults.boolForKey(QStringLiteral("improveprofile")) || model->mdlFinish) return;
    // Checked before the setting is written, so being offline postpones the hint to a later load
    // of this screen instead of using it up.
    if (!pf::Reachability::shared().isReachable()) return;
    defaults.setBool(true, QStringLiteral("improveprofile"));
    _alert = new pf::AlertView(QStringLiteral("提示"),
                               QStringLiteral("系统检测到您还没有完善个人信息！现在就去完善一下吧。"), this,
                               QString(), {QStringLiteral("设置"), QStringLiteral("忽略")});
    _alert->show();
}

void GXUserCenterRootViewController::clickedButtonAtIndex(pf::AlertView* alert, int index) {
    // Index 0 is "设置", the first title given in showImprovementAlert; "忽略" needs no action.
    // Reordering those titles means changing this test.
    if (alert == _alert && index == 0) push(QStringLiteral("GXMyAcountController"));
}

#include "moc_GXUserCenterRootViewController.cpp"
