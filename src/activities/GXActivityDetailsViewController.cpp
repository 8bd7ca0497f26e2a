/*
 * Runs the activity page: it loads the detail, shows it on three pages and carries out joining,
 * quitting, favouriting, sharing and commenting. loadDetails leads to detailsArrived, which fills
 * _model and reveals the view; the web page and the comment page are filled when first shown after
 * that, each guarded by a flag. Actions go to ActivitiesService and change _model only after
 * success, and the widgets are then repainted from it. Comments live as rows in the paged list,
 * with a copy in the model. _needRefresh remembers a changed join or favourite state until back
 * tells the opener.
 */
#include "activities/GXActivityDetailsViewController.h"

#include "activities/ActivitiesMetrics.h"
#include "activities/ActivitiesService.h"
#include "activities/ActivityDetailCells.h"
#include "activities/GXActivityConfirmViewController.h"
#include "activities/GXActivityDetailsView.h"
#include "activityrows/GXActivityJoinChanged.h"
#include "kit/GXActivity.h"
#include "kit/GXAppContext.h"
#include "kit/GXCachedImageView.h"
#include "kit/GXCell.h"
#include "kit/GXChangeNotice.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXTipView.h"
#include "kit/ScreenMetrics.h"
#include "kit/UINavigationControllerBackSwipe.h"
#include "platform/ActionSheet.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Reachability.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "platform/WebView.h"
#include "postmodels/CmtHeader.h"
#include "postmodels/GXComment.h"
#include "router/GXScreenRegistry.h"
#include "router/GXWebviewController.h"
#include "router/ObjectLink.h"
#include "services/GXBuildManager.h"
#include "services/GXFileManager.h"
#include "services/GXServiceURLs.h"
#include "services/GXSessionState.h"
#include "services/ServiceFailure.h"
#include "session/GXUserCenterModel.h"
#include "sharing/ShareManager.h"
#include "sharing/ShareObj.h"
#include "sharing/ShareSheet.h"
#include "users/GXUser.h"

#include <QBuffer>
#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

// Rows 0 to 8 of section 1. The titles in cellForRow, factValue, factHeight and didSelectRow all
// go by these row numbers, so a new fact must be added to them together.
constexpr int kFactRows = 9;
// Thumbnails are found again by object name: the one at index 2 is named "4002".
constexpr int kPhotoTagBase = 4000;
constexpr int kHeaderLabelTag = 23;

bool isTransport(const ServiceFailure& failure) { return failure.isTransport(); }

// Pictures are fetched from web addresses only.
bool isWebAddress(const QUrl& url) {
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

GXUserCenterModel* currentUser() { return GXUserCenterModel::current(); }

// Reports that the pages have come to rest. A drag that glides on is reported when the glide ends,
// and one that stops at once is reported at its end, so each movement is reported once.
class PagesWatcher final : public pf::ScrollViewDelegate {
public:
    explicit PagesWatcher(std::function<void()> settled) : _settled(std::move(settled)) {}
    void scrollViewDidEndDecelerating(pf::ScrollView*) override { _settled(); }
    void scrollViewDidEndDragging(pf::ScrollView*, bool decelerate) override {
        if (!decelerate) _settled();
    }

private:
    std::function<void()> _settled;
};

}  // namespace

GXActivityDetailsViewController::GXActivityDetailsViewController(QObject* parent)
    : GXObjectJumpController(parent) {
    // The handler is shared and keeps this listener until the destructor takes it off again.
    ShareHandler::sharedInstance().addListener(this);
}

// Hides the progress displays that unfinished requests left showing, then takes this object off as
// delegate, so that a view or dialog that lives longer does not call into a destroyed controller.
GXActivityDetailsViewController::~GXActivityDetailsViewController() {
    ShareHandler::sharedInstance().removeListener(this);
    while (_progressShown > 0) hideProgress();
    if (_view) {
        _view->tableBasic()->setDelegate(nullptr);
        _view->tableBasic()->setDataSource(nullptr);
        _view->webDetails()->setDelegate(nullptr);
        _view->scroll()->setDelegate(nullptr);
    }
    if (_topBar) _topBar->setDelegate(nullptr);
    if (_alert) _alert->setDelegate(nullptr);
}

// Counts this screen's own displays, so the destructor knows how many are left to hide.
void GXActivityDetailsViewController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void GXActivityDetailsViewController::hideProgress() {
    // A hide without a matching show is ignored; it would otherwise take away a display that
    // another screen started.
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

// A lost connection gets a fixed text. A refusal shows the server's own words, and the caller's
// fallback only when there are none.
void GXActivityDetailsViewController::requestFailed(const ServiceFailure& failure, const QString& fallback) {
    if (isTransport(failure)) {
        GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
        return;
    }
    const QString message = ActivitiesService::refusalText(failure);
    GXTipView::showWithTitle(message.isEmpty() ? fallback : message);
}

void GXActivityDetailsViewController::loadView() {
    GXObjectJumpController::loadView();
    const QRectF content = contentRect();
    _topBar = new GXSelectedTopBar(
        QRectF(content.x(), content.y(), content.width(), ActivitiesMetrics::kTopBarHeight));
    _topBar->setTitleArray({QStringLiteral("简介"), QStringLiteral("详情"), QStringLiteral("评论互动")});
    _topBar->setBackColor(Qt::white, ActivitiesMetrics::kToolbarHighlight, ActivitiesMetrics::kGreyText,
                          ActivitiesMetrics::kToolbarHighlight);
    _topBar->setDelegate(this);
    view()->addSubview(_topBar);
    _view = new GXActivityDetailsView(QRectF(content.x(), content.y() + ActivitiesMetrics::kTopBarHeight,
                                             content.width(),
                                             content.height() - ActivitiesMetrics::kTopBarHeight));
    view()->addSubview(_view);
    _view->tableBasic()->setDataSource(this);
    _view->tableBasic()->setDelegate(this);
    // Configures the comment list inside _view, so it has to come after the view's creation and
    // before the first load of comments.
    setUpComments();
    _view->webDetails()->setDelegate(this);
    // The scroll view gets a bare pointer while this controller owns the watcher, so the
    // destructor clears the delegate before the watcher goes.
    _pagesWatcher = std::make_unique<PagesWatcher>([this] { pagesSettled(); });
    _view->scroll()->setDelegate(_pagesWatcher.get());
    _view->btnParticipate()->addAction(pf::Control::TouchUpInside,
                                       [this](pf::Control*) { participateClicked(); });
    _view->btnComment()->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { commentClicked(); });
    _view->btnSort()->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { sortClicked(); });
    _view->btnMore()->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { moreClicked(); });
    _view->photoCell()->btnMore()->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("IMGOrigController"),
                                     {{"objid", _activityId}, {"module", QStringLiteral("activity")}});
    });
    // The order button acts on comments only; selectPage switches it on when page 2 is shown.
    _view->btnSort()->setEnabled(false);
    // Stays hidden until detailsArrived has something to show, so that no empty facts or untitled
    // join button appear.
    _view->setHidden(true);
}

void GXActivityDetailsViewController::viewDidLoad() {
    GXObjectJumpController::viewDidLoad();
    setStrPageName(QStringLiteral("查看"));
    setTitle(QStringLiteral("查看"));
    if (navbar()) navbar()->setTitle(QStringLiteral("查看"));
    // A sideways drag turns the three pages: the back swipe would take it.
    UINavigationControllerBackSwipe::setBackSwipeOff(this, true);
    loadDetails();
}

// Shows the offline tip itself, so a caller only has to return on false.
bool GXActivityDetailsViewController::networkReachable() {
    if (pf::Reachability::shared().statusForHostName(QString::fromLatin1(
            ScreenMetrics::kReachabilityProbeHost)) != pf::Reachability::NetworkStatus::NotReachable)
        return true;
    GXTipView::tipNetworkFail();
    return false;
}

void GXActivityDetailsViewController::loadDetails() {
    if (!networkReachable()) return;
    // Shown only after the network check, so that this show is matched by the one hide in
    // detailsArrived.
    showProgress();
    ActivitiesService::details(
        this, _activityId, source(), objectid(),
        [this](QVariantMap data, const ServiceFailure& failure) { detailsArrived(data, failure); });
}

void GXActivityDetailsViewController::reloadButtonClicked(pf::Button* button) {
    // Still offline: the button stays for another try.
    if (!networkReachable()) return;
    // The button may be the sender of this call, so it is deleted later, once the current event is
    // done with it.
    if (button) {
        button->removeFromSuperview();
        button->deleteLater();
    }
    loadDetails();
}

void GXActivityDetailsViewController::detailsArrived(const QVariantMap& data, const ServiceFailure& failure) {
    hideProgress();
    if (failure) {
        // Without its detail the page has nothing to show: the toast says why, the reload view
        // offers the load again.
        if (failure.isTransport())
            GXTipView::tipNetworkFail();
        else
            GXTipView::showWithTitle(ActivitiesService::refusalText(failure));  // empty: the network text
        showReloadButtonWithFrame(contentRect());
        return;
    }
    // The answer is kept for the comment loader, which hands out the detail's comments later and
    // must then say whether more pages follow.
    _commentsEndAtFirstPage = _model.fillFromDetail(_activityId, data);
    // Must be set before reloadData below, because numberOfSections answers 0 until then.
    _loaded = true;
    if (_view) _view->setHidden(false);
    fillHeader();
    updateJoinButton();
    if (_view) {
        // The user may have turned to the comments while the detail was still loading.
        _view->btnSort()->setEnabled(_selectTabIndex == 2);
        _view->tableBasic()->reloadData();
        // The detail's first comment page goes into the list now if page 2 is already filled.
        _detailComments = _model.mdlComments;
        // selectPage fills the comments only while the flag is set and only when a page is
        // selected. If page 2 was filled before or is showing now, no such call may follow, so the
        // list is filled here.
        if (!_shouldLoadCommentsList || _selectTabIndex == 2) {
            _shouldLoadCommentsList = false;
            showComments();
        }
    }
}

void GXActivityDetailsViewController::fillHeader() {
    if (!_view) return;
    CellBasicHeader* header = _view->header();
    header->labTitle()->setText(_model.mdlTitle);
    const bool official = _model.mdlFlagOfficial == QLatin1String("1");
    header->imgvOfficial()->setHidden(!official);
    // Both frames end at x 290. With the official mark the title starts 30 points further right to
    // leave room for it.
    QRectF titleFrame = official ? QRectF(50, 140, 240, 43) : QRectF(20, 140, 270, 43);
    // A title of two lines shows both whatever the font's line height: the label grows about the
    // middle of its 43 points, never past the creator's row.
    const QFont titleFont = header->labTitle()->font();
    const double twoLines = 2 * std::ceil(pf::Font::lineHeight(titleFont));
    // With a line height of 22, twoLines is 44. A title that needs 66 is cut to 44, which beats
    // the frame's 43, and the label moves up half a point, from 140 to 139.5. A title of one line
    // needs 22 and keeps the 43.
    const double needed =
        pf::Font::sizeOfText(_model.mdlTitle, titleFont, QSizeF(titleFrame.width(), pf::Font::kUnbounded))
            .height();
    const double height = std::max(titleFrame.height(), std::min(std::ceil(needed), twoLines));
    titleFrame = QRectF(titleFrame.x(), titleFrame.center().y() - height / 2, titleFrame.width(), height);
    header->labTitle()->setFrame(titleFrame);
    header->labCreator()->setText(QStringLiteral("创建人:%1").arg(_model.mdlNameCreator));
    header->labTime()->setText(_model.mdlTimeCreateForShow);
    header->imgvBill()->setDefaultImage(pf::Image::named(QStringLiteral("user_ic_activity")));
    // A poster already held in the model is shown directly, and the return skips setting an
    // address to fetch.
    if (!_model.mdlImageLarge.isNull()) {
        header->imgvBill()->setImage(pf::Image(_model.mdlImageLarge));
        return;
    }
    // Only web addresses are fetched, and only into the file cache.
    const QUrl url(_model.mdlImageLargePoster);
    const bool web =
        url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    // Any other kind of address clears both path and url, so a header filled earlier does not keep
    // its previous poster address.
    header->imgvBill()->setLocalFilePath(web ? GXFileManager::filePathForURL(url) : QString());
    header->imgvBill()->setUrl(web ? url : QUrl());
}

// While the activity runs ("1") the button works for everyone, before it starts ("0") for nobody,
// and after its end ("2") only for those who joined. For an unknown state there is no answer, and
// updateJoinButton then leaves the button as it is.
std::optional<bool> GXActivityDetailsViewController::joinButtonEnabled(const QString& state, bool joined) {
    if (state == QLatin1String("1")) return true;
    if (state == QLatin1String("0")) return false;
    if (state == QLatin1String("2")) return joined;
    return std::nullopt;
}

// Paints from the model alone, so it serves the first load and every later change. The model must
// therefore be changed before this is called.
void GXActivityDetailsViewController::updateJoinButton() {
    if (!_view) return;
    pf::Button* button = _view->btnParticipate();
    if (_model.isJoined()) {
        button->setTitle(QStringLiteral("退出"));
        button->setImage(pf::Image::named(QStringLiteral("com_bt_tab_quit_normal")));
        button->setImage(pf::Image::named(QStringLiteral("com_bt_tab_quit_selected")),
                         pf::Control::Highlighted);
    } else {
        button->setTitle(QStringLiteral("参加"));
        button->setImage(pf::Image::named(QStringLiteral("com_bt_tab_join_normal")));
        button->setImage(pf::Image::named(QStringLiteral("com_bt_tab_join_selected")),
                         pf::Control::Highlighted);
        button->setImage(pf::Image::named(QStringLiteral("com_bt_tab_join_no")), pf::Control::Disabled);
    }
    if (const std::optional<bool> enabled = joinButtonEnabled(_model.mdlState, _model.isJoined()))
        button->setEnabled(*enabled);
}

// Turns the join state over from whatever it is now, so it must run exactly once for each
// successful join or quit; a second call would undo the first.
void GXActivityDetailsViewController::resetJoinState() {
    // Makes back call the completion block, so the opener learns of the change.
    _needRefresh = true;
    const bool joined = !_model.isJoined();
    _model.mdlIsJoin = joined ? 1 : 0;
    // The student is one of those who take part now, or no longer: 参加 counts them.
    _model.mdlNum = std::max(0, _model.mdlNum.toInt() + (joined ? 1 : -1));
    // The lists beneath that show the activity count as the page does.
    GXChangeNotice<GXActivityJoinChanged>::post({_activityId, joined, _model.mdlNum.toInt()});
    updateJoinButton();
    // The number of participants is one of the fact rows, so the table has to be read again.
    if (_view) _view->tableBasic()->reloadData();
}

QString GXActivityDetailsViewController::factValue(int row) const {
    switch (row) {
        case 0:
            // Both texts go into one arg call, so a "%2" inside the first text is not taken for a
            // placeholder.
            return QStringLiteral("%1~%2").arg(_model.mdlTimeBeginForShow, _model.mdlTimeEndForShow);
        case 1:
            return _model.mdlNameLocation;
        case 2:
            return _model.mdlCircleName;
        case 3:
            return _model.mdlNameActivityType;
        case 4:
            return _model.mdlAcMember;
        case 5:
            return _model.mdlAcCreator;
        case 6:
            // Comes before the states below, because an activity that was taken down shows that
            // whatever its state says.
            if (_model.isTakenDown()) return QStringLiteral("已下架");
            if (_model.mdlState == QLatin1String("1")) return QStringLiteral("进行中");
            if (_model.mdlState == QLatin1String("2")) return QStringLiteral("已结束");
            // State "0" ends up here, and so does any unknown state.
            return QStringLiteral("即将开始");
        case 7:
            return _model.mdlNum.toString();
        case 8:
            // A cost of "12" shows as 12元. An empty cost, 0 or text that is no number shows as
            // free.
            return _model.isPaid() ? QStringLiteral("%1%2").arg(_model.mdlCost, QStringLiteral("元"))
                                   : QStringLiteral("免费");
        default:
            return {};
    }
}

// Circle and organizer rows without a value shrink to height 0 and are not left out, so the other
// rows keep the numbers that titles, values and taps go by.
double GXActivityDetailsViewController::factHeight(int row) const {
    if (row == 2 && _model.mdlCircleName.isEmpty()) return 0;
    if (row == 5 && _model.mdlAcCreator.isEmpty()) return 0;
    return ActivitiesMetrics::kFactRowHeight;
}

// Turns an address tapped in the description into a link that the app can open. An address that
// fits neither form gives a default link, which the caller checks by its type.
ObjectLink GXActivityDetailsViewController::linkForDescriptionURL(const QUrl& url) {
    const QString text = url.toString();
    const QString prefix = ObjectLink::linkPrefix();
    if (text.startsWith(prefix)) {
        // The last part is the type and the one before it the id: a path ending in /77/2 gives
        // type 2 and id 77. Empty parts are skipped, so a slash at the end changes nothing.
        const QStringList parts = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.size() >= 2) return ObjectLink(QString(), parts.last().toInt(), parts.at(parts.size() - 2));
        return {};
    }
    // Web pages open in the web screen, whether plain or secure.
    if (text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://")))
        return ObjectLink(QString(), ObjectLink::WebPage, text);
    return {};
}

// Only the description itself loads in this web view; other addresses are refused and opened as a
// screen of their own if they make a link.
bool GXActivityDetailsViewController::shouldStartLoad(pf::WebView*, const QUrl& url, pf::WebNavigationType) {
    // The test is for containing and not for equality, so the description's address still loads
    // with parameters or an anchor added to it.
    if (url.isEmpty() || url.toString().contains(_model.mdlDescriptionUrl)) return true;
    const ObjectLink link = linkForDescriptionURL(url);
    // Type 0 opens nothing. It also results from an app address whose last part is not a number.
    if (link.linkedObjtype() != 0) jumpWithObject(link, QString());
    return false;
}

void GXActivityDetailsViewController::didSelectedTopBar(int index) { selectPage(index); }

// Taps on the top bar and swipes both end here, so the bar, the scroll position and the order
// button always change together.
void GXActivityDetailsViewController::selectPage(int index) {
    if (!_view || index < 0 || index > 2) return;
    _selectTabIndex = index;
    // The bar is moved only when it shows another page, as after a swipe, and through the setter
    // without action, because the page change is already under way here.
    if (_topBar && _topBar->selectedIndex() != index) _topBar->setSelectedIndexNoAction(index);
    const double width = _view->scroll()->bounds().width();
    // With a width of 320, index 2 moves the content to x 640.
    _view->scroll()->setContentOffset(QPointF(width * index, 0), false);
    _view->btnSort()->setEnabled(index == 2);
    // The address comes with the detail, so before that the flag stays set and a later selection
    // loads the page. Afterwards it is cleared, and turning back to this page does not load it
    // again.
    if (index == 1 && _shouldLoadDetailsWeb && _loaded) {
        _shouldLoadDetailsWeb = false;
        const QUrl url(_model.mdlDescriptionUrl);
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            _view->webDetails()->loadRequest(url);
    }
    // The same rule as for the web page: the comments are first filled once the detail is there,
    // and only once from here.
    if (index == 2 && _shouldLoadCommentsList && _loaded) {
        _shouldLoadCommentsList = false;
        showComments();
    }
}

void GXActivityDetailsViewController::pagesSettled() {
    if (!_view) return;
    const double width = _view->scroll()->bounds().width();
    // Without a width, the division below would have no usable result.
    if (width <= 0) return;
    // The small deduction absorbs rounding: at width 320 an offset of 320.2 gives 1.0006, less
    // 0.001 is 0.9996, and rounding up gives page 1 and not 2. The clamp covers an offset beyond
    // the last page, where 700 would give 3.
    const int page = std::clamp(int(std::ceil(_view->scroll()->contentOffset().x() / width - 0.001)), 0, 2);
    selectPage(page);
}

// Can run any number of times: thumbnails made earlier are found by name and only get their
// picture again. It also renews the comment heading, which stands below the photos.
void GXActivityDetailsViewController::fillPhotos() {
    if (!_view) return;
    CellPhotos* cell = _view->photoCell();
    cell->labTitle()->setText(
        QStringLiteral("%1(%2)").arg(QStringLiteral("照片"), _model.mdlNumberPhotos.toString()));
    // The button appears only when there are more photos than thumbnails to show them.
    cell->btnMore()->setHidden(_model.mdlPhotos.size() <= ActivitiesMetrics::kPhotoThumbnails);
    cell->labNoPhoto()->setHidden(!_model.mdlPhotos.isEmpty());
    const QRectF more = cell->btnMore()->frame();
    for (int i = 0; i < std::min<int>(ActivitiesMetrics::kPhotoThumbnails, int(_model.mdlPhotos.size()));
         ++i) {
        const QString tag = QString::number(kPhotoTagBase + i);
        auto* thumb = cell->contentView()->findChild<GXCachedImageView*>(tag, Qt::FindDirectChildrenOnly);
        if (!thumb) {
            // Takes size and height position from the more button. Subtracting more.x() cancels
            // the button's own x, so the left edges are at 25 + i * (width + 10): for a width of
            // 60 at 25, 95 and 165.
            thumb = new GXCachedImageView(more.translated(25 + i * (more.width() + 10) - more.x(), 0));
            thumb->setObjectName(tag);
            thumb->setDefaultImage(pf::Image::named(QStringLiteral("user_ic_activity")));
            auto* tap = new pf::Button(QRectF(QPointF(0, 0), thumb->frame().size()));
            // A button over the whole thumbnail takes the tap. It carries its own index, so the
            // picture screen is told which photo was tapped.
            tap->addAction(pf::Control::TouchUpInside, [this, i](pf::Control*) {
                GXScreenRegistry::pushScreen(
                    navigationController(), QStringLiteral("IMGOrigController"),
                    {{"objid", _activityId}, {"module", QStringLiteral("activity")}, {"initIndex", i}});
            });
            thumb->addSubview(tap);
            cell->contentView()->addSubview(thumb);
        }
        GXActivityPhotoModel& photo = _model.mdlPhotos[i];
        if (photo.mdlImageMin.isNull()) {
            // The cache first; else the placeholder while the photo waits in the queue.
            const QUrl url(photo.mdlMinUrl);
            // The picture is kept in the model, so the next call needs neither the file nor the
            // network.
            if (isWebAddress(url)) photo.mdlImageMin = GXFileManager::imageWithURL(url);
            if (photo.mdlImageMin.isNull() && isWebAddress(url)) queuePhoto(i);
        }
        thumb->setImage(photo.mdlImageMin.isNull() ? pf::Image::named(QStringLiteral("user_ic_activity"))
                                                   : pf::Image(photo.mdlImageMin));
    }
    updateCommentHeader();
}

// Takes an index into the model's photos, not an address; downloadNextPhoto looks the address up
// when its turn comes.
void GXActivityDetailsViewController::queuePhoto(int index) {
    // One download per thumbnail: one already queued or running is not asked for again.
    if (index == _photoDownloading || _photoQueue.contains(index)) return;
    _photoQueue.append(index);
    downloadNextPhoto();
}

void GXActivityDetailsViewController::downloadNextPhoto() {
    // The queue runs its downloads one at a time, in the order they were asked for.
    if (_photoDownloading >= 0 || _photoQueue.isEmpty()) return;
    const int index = _photoQueue.takeFirst();
    // After a reload the list may be shorter than when the index was queued; such an entry is
    // skipped and the next one tried.
    if (index >= _model.mdlPhotos.size()) return downloadNextPhoto();
    const QUrl url(_model.mdlPhotos.at(index).mdlMinUrl);
    // Set before the download starts, so that a call in between only adds to the queue and starts
    // no second download.
    _photoDownloading = index;
    const QString path = GXFileManager::filePathForURL(url);
    _photoDownload = GXFileManager::download(
        url, path, GXFileManager::timeoutSeconds(), this,
        [this, index, url, path](const ServiceFailure& failure) {
            // Cleared before anything else, because the call at the end of this block would
            // otherwise find a download still running and start nothing.
            _photoDownloading = -1;
            _photoDownload.reset();
            // The picture is read from the file just written. A failure or an unreadable file
            // gives a null image, and the placeholder stays.
            const QImage image = failure ? QImage() : QImage(path);
            // The detail may have been loaded again while the download ran. The picture is used
            // only if the same address still stands at this index; otherwise it would land on
            // another photo.
            if (!image.isNull() && index < _model.mdlPhotos.size() &&
                _model.mdlPhotos.at(index).mdlMinUrl == url.toString()) {
                _model.mdlPhotos[index].mdlImageMin = image;
                if (_view) {
                    // The thumbnail is looked up afresh and not captured, so nothing is touched if
                    // it no longer exists.
                    const QString tag = QString::number(kPhotoTagBase + index);
                    if (auto* thumb = _view->photoCell()->contentView()->findChild<GXCachedImageView*>(
                            tag, Qt::FindDirectChildrenOnly))
                        thumb->setImage(pf::Image(image));
                }
            }
            // Goes on after a failure too, so that one missing photo does not hold up the rest.
            downloadNextPhoto();
        });
}

// The queue is emptied before the running download is cancelled, so that nothing waiting can start
// in its place. The index goes back to -1, which means that no download is running.
void GXActivityDetailsViewController::cancelPhotoDownloads() {
    _photoQueue.clear();
    _photoDownload.cancel();
    _photoDownload.reset();
    _photoDownloading = -1;
}

// Builds the heading on the first call and afterwards only renews its text, such as 评论(12). The
// same view is handed to the list each time it asks for a section header.
void GXActivityDetailsViewController::updateCommentHeader() {
    if (!_viewCommentHeader) {
        const double width = view()->bounds().width();
        _viewCommentHeader = new pf::View(QRectF(0, 0, width, ActivitiesMetrics::kCommentHeaderHeight));
        _viewCommentHeader->setClipsToBounds(true);
        _viewCommentHeader->setBackgroundColor(Qt::transparent);
        auto* header = new CmtHeader();
        header->setFrame(_viewCommentHeader->bounds().adjusted(10, 0, -10, 0));
        _viewCommentHeader->addSubview(header);
        auto* label = new pf::Label(header->frame().adjusted(10, 0, -10, 0));
        label->setBackgroundColor(Qt::transparent);
        label->setFont(pf::Font::systemFont(14));
        label->setTextColor(ActivitiesMetrics::kHeaderText);
        label->setTag(kHeaderLabelTag);
        _viewCommentHeader->addSubview(label);
    }
    if (auto* label = qobject_cast<pf::Label*>(_viewCommentHeader->viewWithTag(kHeaderLabelTag)))
        label->setText(QStringLiteral("%1(%2)").arg(QStringLiteral("评论")).arg(_model.numberComments()));
}

// Tells the paged list how comments are fetched, merged, measured and drawn. The list owns the
// rows; commentsChanged copies them to the model after a load or a deletion.
void GXActivityDetailsViewController::setUpComments() {
    using CommentList = GXActivityDetailsView::CommentList;
    using CommentPtr = std::shared_ptr<GXComment>;
    CommentList* list = _view->listComment();
    list->setBackgroundColor(Qt::transparent);
    list->setBlankText(QString());
    // A refresh asks for the first page again ("pre") and replaces the comments.
    list->setRefreshFromStart(true);
    // The stamp marks where the next older page begins. The row that stands for no comments has no
    // time and gives "0".
    list->setStamp([](const CommentPtr& comment) {
        return comment ? comment->timestamp.toString() : QStringLiteral("0");
    });
    // An empty further page ends paging, and so does an empty first page in the detail; a refresh
    // switches paging on again.
    list->setLoader([this](const GXPageCursor& cursor, CommentList::Done done) {
        // Holds for one call only: the exchange empties _detailComments, so the next request for
        // the first page goes to the server.
        if (cursor.isNewer() && _detailComments) {
            // The first page came with the detail, which said whether it is the last.
            const GXPageEnd end =
                std::exchange(_commentsEndAtFirstPage, false) ? GXPageEnd::Last : GXPageEnd::More;
            done(*std::exchange(_detailComments, std::nullopt), ServiceFailure(), end);
            return;
        }
        const bool more = !cursor.isNewer();
        ActivitiesService::comments(
            this, _activityId,
            QString::fromLatin1(more ? ActivitiesService::kPageMore : ActivitiesService::kPageFirst),
            more ? cursor.stamp : QString(), _model.sortType,
            [this, more, done = std::move(done)](ActivitiesService::CommentPage page,
                                                 const ServiceFailure& failure) {
                // The server's total replaces the local count, which deletions lower by one each.
                // After a failure the old number stays.
                if (!failure) _model.setNumberComments(page.totalCount);
                // Only an older page can end paging here. An empty first page from the server
                // still answers that more may follow.
                const bool last = more && page.comments.isEmpty();
                done(page.comments, failure, last ? GXPageEnd::Last : GXPageEnd::More);
            });
    });
    // A page or a refresh lost on the way says so in this screen's words.
    list->setTransportFailureText(QStringLiteral("服务器连接失败"));
    list->setMerge([](QList<CommentPtr>& rows, QList<CommentPtr> page, const GXPageCursor& cursor) {
        // The null row goes first, so it never stands among real comments, and it comes back below
        // when nothing is left: a null row and a page of two comments give two rows, a null row
        // and an empty page give the null row again.
        rows.removeAll(nullptr);
        if (cursor.isNewer())
            rows = std::move(page);
        else
            rows.append(std::move(page));
        if (rows.isEmpty()) rows.append(nullptr);
    });
    // Cursor and failure are not needed, because the rows are copied as they stand after the load.
    list->setOnLoaded([this](const GXPageCursor&, const ServiceFailure&) { commentsChanged(); });
    list->setSectionHeader(ActivitiesMetrics::kCommentHeaderHeight, [this]() -> pf::View* {
        updateCommentHeader();
        return _viewCommentHeader;
    });
    list->setCellMaker([this](pf::TableView* table, const CommentPtr& comment, int) -> pf::TableViewCell* {
        // A null comment gets its own kind of cell with its own reuse name, so the two kinds are
        // never mixed up when cells are reused.
        if (!comment) {
            auto* cell = qobject_cast<CellForActivityNoComments*>(
                table->dequeueReusableCell(QStringLiteral("nocomment")));
            return cell ? cell : new CellForActivityNoComments(QStringLiteral("nocomment"));
        }
        auto* cell = qobject_cast<CellForActivityComments*>(
            table->dequeueReusableCell(QStringLiteral("commentsCell")));
        if (!cell) cell = new CellForActivityComments(QStringLiteral("commentsCell"));
        // A reused cell still holds its former comment, so the comment, the delegate and the
        // background's size are set each time.
        cell->viewComment()->setComment(comment);
        cell->viewComment()->setDelegate(this);
        // Uses the same function and table width as the row height below. If the two differ, the
        // background no longer fits its row.
        const double height = CommentView::heightForComment(*comment, table->bounds().width());
        cell->imgvBg()->setFrame(QRectF(10, 0, 300, height + 20));
        return cell;
    });
    // Adds 20 points to the comment's own height, as the background does: a comment of 80 gives a
    // row of 100.
    list->setRowHeight([list](const CommentPtr& comment, int) {
        if (!comment) return ActivitiesMetrics::kNoCommentRowHeight;
        return CommentView::heightForComment(*comment, list->table()->bounds().width()) + 20;
    });
}

void GXActivityDetailsViewController::showComments() {
    if (!_view) return;
    // The photo row heads the comments.
    fillPhotos();
    _view->tableComment()->table()->setTableHeaderView(_view->photoCell());
    // Only the detail's own comments are put in from here. After refreshComments has dropped them
    // this does nothing, and that method starts the load itself.
    if (_detailComments) _view->listComment()->loadFirstPage();
}

// Brings the model in line with the list's rows, leaving out the null row, and has the photo row
// and the comment count drawn again.
void GXActivityDetailsViewController::commentsChanged() {
    if (!_view) return;
    _model.mdlComments.clear();
    for (const auto& comment : _view->listComment()->rows())
        if (comment) _model.mdlComments.append(comment);
    fillPhotos();
}

int GXActivityDetailsViewController::numberOfSections(pf::TableView* tableView) {
    // Without a detail the table stays empty, so no cell is built from an unfilled model.
    if (!_loaded) return 0;
    return 2;
}

int GXActivityDetailsViewController::numberOfRows(pf::TableView* tableView, int section) {
    return section == 0 ? 1 : kFactRows;
}

pf::TableViewCell* GXActivityDetailsViewController::cellForRow(pf::TableView* tableView,
                                                               const pf::IndexPath& indexPath) {
    if (!_view) return GXCell::blankCell();
    if (tableView == _view->tableBasic()) {
        // There is one header cell for the page and it is handed out each time; fillHeader writes
        // straight into it.
        if (indexPath.section == 0) return _view->header();
        static const char* const kTitles[] = {"时间", "地点", "圈子", "类型", "对象",
                                              "主办", "状态", "参加", "费用"};
        const int row = indexPath.row;
        CellForActivityBasic* cell = row == 1 ? new CellForActivityBasicLocation(QStringLiteral("loccell"))
                                              : new CellForActivityBasic(QStringLiteral("basiccell"));
        // The remainder keeps the index within the nine titles.
        cell->labTitle()->setText(QString::fromUtf8(kTitles[row % kFactRows]));
        cell->labValue()->setText(factValue(row));
        // Arrows mark the place and circle rows, the two that didSelectRow can open.
        cell->ivArrow()->setHidden(!(row == 1 || row == 2));
        return cell;
    }
    return GXCell::blankCell();
}

double GXActivityDetailsViewController::heightForRow(pf::TableView* tableView,
                                                     const pf::IndexPath& indexPath) {
    return indexPath.section == 0 ? ActivitiesMetrics::kHeaderHeight : factHeight(indexPath.row);
}

double GXActivityDetailsViewController::heightForHeader(pf::TableView*, int) { return 0; }

pf::View* GXActivityDetailsViewController::viewForHeader(pf::TableView*, int) { return nullptr; }

void GXActivityDetailsViewController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    if (!_view || tableView != _view->tableBasic() || indexPath.section != 1) return;
    if (indexPath.row == 1) {
        // The coordinates arrive as text; text that is no number becomes 0.
        GXScreenRegistry::pushScreen(
            navigationController(), QStringLiteral("GXLocationController"),
            {{"latitude", _model.mdlLatitude.toDouble()}, {"longitude", _model.mdlLongitude.toDouble()}});
    } else if (indexPath.row == 2 && !_model.mdlCircleId.isEmpty()) {
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXCircleDetailsViewController"),
                                     {{"circleId", _model.mdlCircleId}});
    }
}

// Chooses one of three ways. Someone who has joined gets a dialog about leaving, a join method of
// "1" signs up at once, and any other method opens the form for personal data.
void GXActivityDetailsViewController::participateClicked() {
    if (!_loaded) return;
    if (_model.isJoined()) {
        // An earlier dialog may still be on the screen. Taking this object off as its delegate
        // keeps a late tap there from clearing or confirming the new one.
        if (_alert) _alert->setDelegate(nullptr);
        if (_model.isPaid()) {
            // A paid activity is left through the support staff only: both buttons just close.
            _alert = new GXAlertView(
                QStringLiteral("温馨提示"),
                QStringLiteral("您参加的是收费项目，需要联系客服才能退出！\n客服邮箱:%1 \n客服QQ:%2")
                    .arg(QString::fromLatin1(kSupportEmail), QString::fromLatin1(kSupportQQ)),
                nullptr);
            _alert->setObject(QStringLiteral("paid"));
            _alert->btnDone()->setTitle(QStringLiteral("联系客服"));
            _alert->labContent()->setTextAlignment(pf::TextAlignment::Left);
        } else {
            _alert = new GXAlertView(QStringLiteral("温馨提示"), QStringLiteral("您确定退出吗？"), this);
            // didClickDoneButton reads this word to tell a real quit from the notice for paid
            // activities.
            _alert->setObject(QStringLiteral("quit"));
            _alert->btnDone()->setTitle(QStringLiteral("确认"));
        }
        _alert->btnCancel()->setTitle(QStringLiteral("取消"));
        _alert->show();
        return;
    }
    if (_model.mdlMethodJoin == QLatin1String("1")) return joinDirect();
    auto* form = new GXActivityConfirmViewController();
    form->setActivityId(_activityId);
    form->setModelParticipant(_model.mdlParticipant);
    form->setMoneyCosts(_model.mdlCost);
    // The form keeps this callback and may outlive the page, so the pointer is checked before use.
    QPointer<GXActivityDetailsViewController> self(this);
    form->setCallBack([self] {
        if (self) self->resetJoinState();
    });
    if (navigationController()) navigationController()->pushViewController(form, true);
}

// Signs up without personal data, which is why no participant is passed. The page and the user's
// count change only after the server has agreed.
void GXActivityDetailsViewController::joinDirect() {
    showProgress();
    ActivitiesService::join(this, _activityId, std::nullopt, [this](bool, const ServiceFailure& failure) {
        hideProgress();
        if (failure) return requestFailed(failure, QStringLiteral("加入失败！"));
        GXTipView::showWithTitle(QStringLiteral("加入成功！"));
        resetJoinState();
        // Without a current user there is no count to keep, and the step is skipped.
        if (GXUserCenterModel* me = currentUser()) me->numberActivities += 1;
    });
}

// Only the dialog marked "quit" leads to a request. The pointer is cleared in either case, as the
// dialog is finished.
void GXActivityDetailsViewController::didClickDoneButton(GXAlertView* alert) {
    if (alert && alert->object().toString() == QLatin1String("quit")) quit();
    _alert = nullptr;
}

// The counterpart of joinDirect: on success the user's activity count drops by one and the same
// resetJoinState turns the state back.
void GXActivityDetailsViewController::quit() {
    showProgress();
    ActivitiesService::stateAction(this, ActivitiesService::StateAction::Quit, _activityId,
                                   [this](bool, const ServiceFailure& failure) {
                                       hideProgress();
                                       if (failure)
                                           return requestFailed(failure, QStringLiteral("退出失败！"));
                                       if (GXUserCenterModel* me = currentUser()) me->numberActivities -= 1;
                                       GXTipView::showWithTitle(QStringLiteral("退出成功！"));
                                       resetJoinState();
                                   });
}

void GXActivityDetailsViewController::moreClicked() {
    if (!_loaded) return;
    // The order of the two titles matters: clickedButtonAtIndex takes index 0 as the favourite and
    // index 1 as sharing.
    auto* sheet = new pf::ActionSheet(
        QString(), this, QStringLiteral("取消"), QString(),
        {_model.isFavorite() ? QStringLiteral("取消收藏") : QStringLiteral("收藏"), QStringLiteral("分享")});
    sheet->showInView(view());
}

void GXActivityDetailsViewController::clickedButtonAtIndex(pf::ActionSheet* sheet, int index) {
    if (!sheet || index == sheet->cancelButtonIndex()) return;
    if (index == 0) return toggleFavourite();
    // Sharing is scheduled and not called directly, so the share sheet is not opened from within
    // this sheet's own callback.
    if (index == 1)
        pf::Clock::shared().schedule(
            500, [this] { share(); }, this);
}

void GXActivityDetailsViewController::toggleFavourite() {
    // Read before the request and passed along, so that the message, the count and the new state
    // all match what was asked for.
    const bool removing = _model.isFavorite();
    showProgress();
    ActivitiesService::stateAction(
        this,
        removing ? ActivitiesService::StateAction::Unfavourite : ActivitiesService::StateAction::Favourite,
        _activityId, [this, removing](bool, const ServiceFailure& failure) {
            hideProgress();
            if (failure)
                return requestFailed(
                    failure, removing ? QStringLiteral("取消收藏失败！") : QStringLiteral("收藏失败！"));
            _needRefresh = true;
            if (GXUserCenterModel* me = currentUser()) me->numberFavorites += removing ? -1 : 1;
            GXTipView::showWithTitle(removing ? QStringLiteral("取消收藏成功！")
                                              : QStringLiteral("收藏成功！"));
            // The next action sheet reads this to choose between 收藏 and 取消收藏, so it changes only
            // after success.
            _model.mdlIsFavorite = removing ? 0 : 1;
        });
}

// Collects title, picture, link and user code for the share sheet. An activity without a title is
// shared under a general title, while its content stays empty.
void GXActivityDetailsViewController::share() {
    ShareObj object;
    object.type = 2;
    object.owner = _activityId;
    object.title = _model.mdlTitle.isEmpty() ? QStringLiteral("精彩分享") : _model.mdlTitle;
    object.content = _model.mdlTitle;
    object.imgUrl = _imgurlForShare;
    QImage preview = _model.mdlImageLarge;
    // The model may hold no poster yet; the file manager is then asked for it by address.
    if (preview.isNull()) {
        const QUrl url(_model.mdlImageLargePoster);
        if (url.isValid() && !url.isEmpty()) preview = GXFileManager::imageWithURL(url);
    }
    // The poster's middle, 100 × 100, as it is: never scaled.
    QRect middle(0, 0, ActivitiesMetrics::kShareThumbnailSide, ActivitiesMetrics::kShareThumbnailSide);
    // For a poster of 640 × 300 the square covers x 270 to 369 and y 100 to 199.
    middle.moveCenter(preview.rect().center());
    // Cutting the square to the poster's edges matters for small ones: copying beyond them would
    // add empty pixels, so a poster 80 wide gives a picture 80 wide. Without any poster the app's
    // icon is used.
    const QImage thumbnail = preview.isNull() ? pf::Image::named(QStringLiteral("app_icon")).pixels()
                                              : preview.copy(middle.intersected(preview.rect()));
    // The buffer writes straight into object.imgData, so the picture must be saved before the
    // object is handed on below.
    QBuffer png(&object.imgData);
    png.open(QIODevice::WriteOnly);
    thumbnail.save(&png, "PNG");
    object.shareLink = QStringLiteral("%1/%2/activity/%3")
                           .arg(GXServiceURLs::shareHost(), GXBuildManager::tarvelProductCode(), _activityId);
    object.userId = GXSessionState::userCode();
    ShareSheet::presentInController(this, object);
}

// Takes the answer of a sign-in at a share platform and binds that account to the user's own.
void GXActivityDetailsViewController::shareManagerAuthorizeResp(const CredentialObj& credential) {
    if (credential.err) {
        // Code 0 is handled as a cancelled sign-in, with a tip if the platform has one. Other
        // errors end here without a message.
        if (credential.err->code != 0) return;
        if (const QString tip = ShareHandler::cancelledAuthorizationText(credential.type); !tip.isEmpty())
            GXTipView::showWithTitle(tip);
        return;
    }
    const QString platform = ShareHandler::boundPlatformCode(credential.type);
    // A platform without a code cannot be bound, so nothing is sent.
    if (platform.isEmpty()) return;
    // The expiry goes out in seconds since 1970. The callback captures nothing, so it does not
    // depend on this page.
    ActivitiesService::addBound(this, platform, credential.userID, credential.accessToken,
                                double(credential.expirationDate.toSecsSinceEpoch()),
                                [](bool, const ServiceFailure& failure) {
                                    if (!failure) GXTipView::showWithTitle(QStringLiteral("绑定成功"));
                                });
}

void GXActivityDetailsViewController::commentClicked() { openComposer(QString()); }

// An empty id writes a comment on the activity itself; didClickComment passes the id of the
// comment that was tapped.
void GXActivityDetailsViewController::openComposer(const QString& commentId) {
    pf::NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("stopPlayer"));
    pf::ViewController* composer = GXScreenRegistry::createScreen(QStringLiteral("sendCommentController"),
                                                                  {{"module", 1},
                                                                   {"postID", _activityId},
                                                                   {"everCommented", _model.everCommented},
                                                                   {"commentID", commentId}});
    // A composer that cannot be shown has no owner and is deleted here. If none was created, the
    // delete does nothing.
    if (!composer || !navigationController()) {
        delete composer;
        return;
    }
    // The composer's answer after a successful comment: it goes, and the comments reload.
    QPointer<GXActivityDetailsViewController> self(this);
    QPointer<pf::ViewController> sent(composer);
    // The composer keeps this block, and either screen may be gone when it runs, so both are held
    // by pointers that turn null. The composer is closed first, as that does not need this page.
    const GXScreenBlock finished = [self, sent] {
        if (sent && sent->navigationController()) sent->navigationController()->popViewController(true);
        if (!self) return;
        self->_model.everCommented = true;
        self->refreshComments();
    };
    // Set apart from the other values because the block refers to the composer, which has to exist
    // first.
    GXScreenRegistry::applyValues(composer, {{"onCommentFinishBlock", QVariant::fromValue(finished)}});
    navigationController()->pushViewController(composer, true);
}

void GXActivityDetailsViewController::sortClicked() {
    // Changed before the reload, because the loader reads the order at the moment it asks for a
    // page.
    _model.sortType = _model.sortType == 0 ? 1 : 0;
    if (_view) {
        pf::Button* sort = _view->btnSort();
        const bool forward = _model.sortType == 0;
        sort->setTitle(forward ? QStringLiteral("正序查看") : QStringLiteral("倒序查看"));
        sort->setImage(pf::Image::named(forward ? QStringLiteral("com_bt_tab_positive_normal")
                                                : QStringLiteral("com_bt_tab_inverted_normal")));
        sort->setImage(pf::Image::named(forward ? QStringLiteral("com_bt_tab_positive_selected")
                                                : QStringLiteral("com_bt_tab_inverted_selected")),
                       pf::Control::Highlighted);
        // The disabled picture changes as well, since the button is shown disabled while another
        // page is open.
        sort->setImage(pf::Image::named(forward ? QStringLiteral("com_bt_tab_positive_no")
                                                : QStringLiteral("com_bt_tab_inverted_no")),
                       pf::Control::Disabled);
    }
    // The server does the sorting, so the rows at hand are not reordered; the first page is asked
    // for again in the new order.
    refreshComments();
}

void GXActivityDetailsViewController::refreshComments() {
    if (!_view) return;
    // A refresh fills page 2 whether or not it was shown.
    _detailComments.reset();
    _commentsEndAtFirstPage = false;
    // If the comment page was never filled, this puts the photo row in place first. showComments
    // finds no waiting comments and loads nothing, so the line below makes the only request.
    if (std::exchange(_shouldLoadCommentsList, false)) showComments();
    _view->listComment()->loadFirstPage();
}

void GXActivityDetailsViewController::loadMoreComments() {
    // Older pages follow the first one, which comes with the detail, so nothing is asked for
    // before that is there.
    if (_view && _loaded) _view->listComment()->loadOlder();
}

void GXActivityDetailsViewController::didSelectDeleteComment(CommentView* row) {
    if (!row || !row->comment()) return;
    // A copy of the pointer keeps the comment alive until the reply, even if the cell shows
    // another one by then.
    const std::shared_ptr<GXComment> comment = row->comment();
    showProgress();
    ActivitiesService::deleteComment(
        this, comment->cmtid, [this, comment](bool, const ServiceFailure& failure) {
            hideProgress();
            if (failure) {
                if (isTransport(failure)) return void(GXTipView::tipNetworkFail());
                return void(GXTipView::showWithTitle(ActivitiesService::refusalText(failure)));
            }
            if (GXUserCenterModel* me = currentUser()) me->numberComments -= 1;
            // Lowered before commentsChanged runs, because that draws the number in the heading.
            // setNumberComments keeps it from going below 0.
            _model.setNumberComments(_model.numberComments() - 1);
            GXTipView::showWithTitle(QStringLiteral("评论已删除"));
            if (!_view) return;
            GXActivityDetailsView::CommentList* list = _view->listComment();
            // The comment is found by pointer and not by position, so it does not matter if the
            // rows moved while the request ran. If a refresh has replaced it by a new object, no
            // row is removed.
            list->mutableRows().removeAll(comment);
            // An empty list gets the null row back, as in the merge step, so that the cell for no
            // comments appears.
            if (list->rows().isEmpty()) list->mutableRows().append(nullptr);
            list->reloadRows();
            commentsChanged();
        });
}

void GXActivityDetailsViewController::didClickComment(const std::shared_ptr<GXComment>& comment) {
    if (comment) openComposer(comment->cmtid);
}

// The user's own code opens the user centre with a back button, any other code the page of that
// user. An empty code never counts as the user's own, even when no user code is set.
void GXActivityDetailsViewController::openUser(const QString& code) {
    if (!code.isEmpty() && code == GXSessionState::userCode()) {
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXUserCenterRootViewController"),
                                     {{"shouldShowBack", true}});
        return;
    }
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXUserDetailsViewController"),
                                 {{"userCode", code}});
}

void GXActivityDetailsViewController::didClickUser(const GXUser& user) { openUser(user.code()); }

void GXActivityDetailsViewController::didClickLink(const QString& link) {
    auto* web = new GXWebviewController();
    web->setUrl(link);
    if (navigationController()) navigationController()->pushViewController(web, true);
}

void GXActivityDetailsViewController::didClickCommentImage(const QVariantList& images, int index) {
    // Comment pictures are passed as a list, while the activity's photos are opened by the
    // activity's id.
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("IMGOrigController"),
                                 {{"arrUrls", images}, {"initIndex", index}});
}

// Stops the photo downloads, then tells the opener, and leaves the page last.
void GXActivityDetailsViewController::back(pf::Control* sender) {
    cancelPhotoDownloads();
    // The opener is told only if the join or favourite state has changed; comments alone do not
    // set the flag.
    if (_needRefresh && _completionBlock) {
        // The block is copied and the member cleared before the call, so that coming back here
        // from inside the block does not run it twice.
        const auto block = _completionBlock;
        _completionBlock = nullptr;  // told once
        block();
    }
    GXObjectJumpController::back(sender);
}

#include "moc_GXActivityDetailsViewController.cpp"
