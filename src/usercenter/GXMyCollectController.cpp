#include "usercenter/GXMyCollectController.h"

#include "activities/CellForActivityList.h"
#include "feed/GXDCellPost.h"
#include "kit/GXActivity.h"
#include "kit/GXCell.h"
#include "kit/GXManualLoadMoreView.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "services/ServiceFailure.h"
#include "usercenter/SubjectCell.h"
#include "usercenter/UserCenterScreens.h"
#include "usercenter/UserCenterService.h"
#include "users/GXUser.h"

namespace {

constexpr double kCollectTabHeight = 30;
constexpr double kCollectActivityRowHeight = 90;
constexpr double kCollectSubjectRowHeight = 70;
constexpr double kCollectPostHeaderHeight = 5;
constexpr double kCollectFirstHeaderHeight = 8;
constexpr double kCollectUnderlineMoveDuration = 0.1;
const QColor kCollectTabColour(0x94, 0x94, 0x94);
const QColor kCollectTabSelectedColour(0x17, 0x6a, 0x9c);
const QColor kCollectUnderlineColour(0xb6, 0xe0, 0xeb);

QString stampText(const QVariant& value) {
    const QString text = value.toString();
    return text.isEmpty() ? QStringLiteral("0") : text;
}

}  // namespace

GXMyCollectController::GXMyCollectController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("我的收藏"));
}

GXMyCollectController::~GXMyCollectController() {
    while (_progressShown > 0) hideProgress();
    if (_table) _table->setDelegate(nullptr);
}

pf::Button* GXMyCollectController::buttonWithFrame(const QRectF& frame, const QString& title,
                                                   std::function<void()> action) {
    auto* button = new pf::Button(frame);
    button->titleLabel()->setFont(pf::Font::systemFont(14));
    button->setTitle(title);
    button->setTitleColor(kCollectTabColour);
    button->setTitleColor(kCollectTabSelectedColour, pf::Control::Selected);
    button->addAction(pf::Control::TouchUpInside, [action = std::move(action)](pf::Control*) { action(); });
    return button;
}

void GXMyCollectController::loadView() {
    GXController::loadView();
    const QRectF content = contentRect();
    _viewBtns =
        new pf::View(QRectF(content.left(), content.top(), view()->bounds().width(), kCollectTabHeight));
    _viewBtns->setBackgroundColor(Qt::white);
    view()->addSubview(_viewBtns);
    _btnPost =
        buttonWithFrame(QRectF(0, 0, 107, kCollectTabHeight), QStringLiteral("帖子"), [this] { showPost(); });
    _btnActivity = buttonWithFrame(QRectF(107, 0, 106, kCollectTabHeight), QStringLiteral("活动"),
                                   [this] { showActivity(); });
    _btnSubject = buttonWithFrame(QRectF(213, 0, 107, kCollectTabHeight), QStringLiteral("专题"),
                                  [this] { showSubject(); });
    _viewBtns->addSubview(_btnPost);
    _viewBtns->addSubview(_btnActivity);
    _viewBtns->addSubview(_btnSubject);
    _selectedView = new pf::View(QRectF(0, 27, 106, 3));
    _selectedView->setBackgroundColor(kCollectUnderlineColour);
    _viewBtns->addSubview(_selectedView);
    const QRectF below(0, _viewBtns->frame().bottom(), view()->bounds().width(),
                       view()->bounds().height() - _viewBtns->frame().bottom());
    _table = new GXPullRefreshTableView(below);
    _table->setDelegate(this);
    view()->addSubview(_table);
    _labBlank = blankLabelWithFrame(view()->bounds(), QStringLiteral("您还没有任何收藏"));
    _labBlank->setHidden(true);
    view()->addSubview(_labBlank);
}

void GXMyCollectController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(QStringLiteral("我的收藏"));
    if (navbar()) navbar()->setTitle(QStringLiteral("我的收藏"));
    showBackToRootButton();
    _listFlag = Posts;
}

void GXMyCollectController::viewWillAppear(bool animated) {
    GXController::viewWillAppear(animated);
    view();  // an appearance may come before the view was asked for
    _arrPost.clear();
    _arrActivity.clear();
    _arrSubject.clear();
    _timestampMax.clear();
    _timestampMin.clear();
    if (_listFlag == Posts) return showPost();
    // The other tabs need the totals of the post reply as well.
    downloadLatestPost();
    if (_listFlag == Activities)
        showActivity();
    else
        showSubject();
}

void GXMyCollectController::select(int flag, pf::Button* button) {
    _listFlag = flag;
    for (pf::Button* b : {_btnPost.data(), _btnActivity.data(), _btnSubject.data()})
        if (b) b->setSelected(b == button);
    QPointer<pf::View> underline(_selectedView);
    const QRectF target(button->frame().left(), _selectedView->frame().top(), button->frame().width(),
                        _selectedView->frame().height());
    pf::View::animate(kCollectUnderlineMoveDuration, [underline, target] {
        if (underline) underline->setFrame(target);
    });
}

void GXMyCollectController::showPost() {
    select(Posts, _btnPost);
    downloadLatestPost();
    _table->setLoadMoreEnabled(!_hasGetNilListPost);
    _table->table()->reloadData();
}

void GXMyCollectController::showActivity() {
    select(Activities, _btnActivity);
    downloadLatestActivity();
    _table->setLoadMoreEnabled(!_hasGetNilListActivity);
    _table->table()->reloadData();
}

void GXMyCollectController::showSubject() {
    select(Subjects, _btnSubject);
    downloadLatestSubject();
    _table->setLoadMoreEnabled(!_hasGetNilListSubject);
    _table->table()->reloadData();
}

void GXMyCollectController::setFooterHidden(bool hidden) {
    if (_table && _table->viewLoadMore()) _table->viewLoadMore()->setHidden(hidden);
}

void GXMyCollectController::downloadLatestPost() {
    _arrPost.clear();
    _hasGetNilListPost = false;
    setFooterHidden(true);
    downloadPost(QString::fromLatin1(UserCenterService::kPageNewer), QString());
    _table->table()->reloadData();
}

void GXMyCollectController::downloadLatestActivity() {
    _arrActivity.clear();
    _hasGetNilListActivity = false;
    _timestampMax.clear();
    _timestampMin.clear();
    setFooterHidden(true);
    downloadActivity(QString::fromLatin1(UserCenterService::kPageNewer), QString());
    _table->table()->reloadData();
}

void GXMyCollectController::downloadLatestSubject() {
    _arrSubject.clear();
    _hasGetNilListSubject = false;
    setFooterHidden(true);
    downloadSubject(QString::fromLatin1(UserCenterService::kPageNewer), QString());
    _table->table()->reloadData();
}

void GXMyCollectController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void GXMyCollectController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

template <class T>
void GXMyCollectController::merge(QList<T>& list, bool& ended, const QList<T>& page, const QString& action,
                                  const QString& timestamp) {
    const bool more = action == QLatin1String(UserCenterService::kPageOlder);
    const bool fromStart = GXUserValues::integerValue(timestamp) == 0;
    if (page.isEmpty()) {
        if (more || fromStart) ended = true;
        return;
    }
    if (more) {
        list.append(page);
    } else {
        list = page + list;
        if (!fromStart) return;
    }
    if (page.size() < kPageSize) ended = true;
}

void GXMyCollectController::downloadPost(const QString& action, const QString& timestamp) {
    showProgress();
    UserCenterService::favoritePosts(
        this, action, timestamp,
        [this, action, timestamp](UserCenterService::FavoritePostPage page, const ServiceFailure& failure) {
            hideProgress();
            setFooterHidden(false);
            if (failure.isTransport()) {
                GXTipView::tipNetworkFail();
            } else if (!failure) {
                _countPost = page.countPost;
                _countActivity = page.countActivity;
                _countSubject = page.countSubject;
                for (const auto& post : page.posts) {
                    post->isTop = false;
                    post->isEssence = false;
                }
                merge(_arrPost, _hasGetNilListPost, page.posts, action, timestamp);
            }
            refresh();
        });
}

void GXMyCollectController::downloadActivity(const QString& action, const QString& timestamp) {
    showProgress();
    UserCenterService::favoriteActivities(
        this, action, timestamp,
        [this, action, timestamp](QList<GXActivityListModel> page, const ServiceFailure& failure) {
            hideProgress();
            setFooterHidden(false);
            if (!failure) {
                merge(_arrActivity, _hasGetNilListActivity, page, action, timestamp);
                // The paging stamps span the whole list: the newest row and the oldest.
                if (!_arrActivity.isEmpty()) {
                    _timestampMax = _arrActivity.first().mdlTimestamp;
                    _timestampMin = _arrActivity.last().mdlTimestamp;
                }
            }
            refresh();
        });
}

void GXMyCollectController::downloadSubject(const QString& action, const QString& timestamp) {
    showProgress();
    UserCenterService::favoriteSubjects(
        this, action, timestamp,
        [this, action, timestamp](QList<std::shared_ptr<UCSujbect>> page, const ServiceFailure& failure) {
            hideProgress();
            setFooterHidden(false);
            if (!failure) merge(_arrSubject, _hasGetNilListSubject, page, action, timestamp);
            refresh();
        });
}

void GXMyCollectController::refresh() {
    if (!_table) return;
    _table->pullRefreshTableViewDidFinishedLoading();
    const bool ended = _listFlag == Posts        ? _hasGetNilListPost
                       : _listFlag == Activities ? _hasGetNilListActivity
                                                 : _hasGetNilListSubject;
    const int total = _listFlag == Posts        ? _countPost
                      : _listFlag == Activities ? _countActivity
                                                : _countSubject;
    _table->setLoadMoreEnabled(!ended);
    _labBlank->setHidden(total > 0);
    setFooterHidden(total == 0);
    _btnPost->setTitle(QStringLiteral("帖子 %1").arg(_countPost));
    _btnActivity->setTitle(QStringLiteral("活动 %1").arg(_countActivity));
    _btnSubject->setTitle(QStringLiteral("专题 %1").arg(_countSubject));
    _table->table()->reloadData();
}

void GXMyCollectController::reloadTableViewDataSource() {
    switch (_listFlag) {
        case Posts:
            return downloadPost(
                QString::fromLatin1(UserCenterService::kPageNewer),
                _arrPost.isEmpty() ? QStringLiteral("0") : stampText(_arrPost.first()->timeFavorite));
        case Activities:
            return downloadActivity(QString::fromLatin1(UserCenterService::kPageNewer), _timestampMax);
        default:
            return downloadSubject(
                QString::fromLatin1(UserCenterService::kPageNewer),
                _arrSubject.isEmpty() ? QStringLiteral("0") : stampText(_arrSubject.first()->timeFavorite));
    }
}

void GXMyCollectController::reloadMore() {
    const QString more = QString::fromLatin1(UserCenterService::kPageOlder);
    switch (_listFlag) {
        case Posts:
            if (_hasGetNilListPost) return;
            return downloadPost(
                more, _arrPost.isEmpty() ? QStringLiteral("0") : stampText(_arrPost.last()->timeFavorite));
        case Activities:
            if (_hasGetNilListActivity) return;
            return downloadActivity(more, _timestampMin);
        default:
            if (_hasGetNilListSubject) return;
            return downloadSubject(more, _arrSubject.isEmpty() ? QStringLiteral("0")
                                                               : stampText(_arrSubject.last()->timeFavorite));
    }
}

int GXMyCollectController::numberOfSections(pf::TableView*) {
    if (_listFlag == Posts) return int(_arrPost.size());
    return 1;
}

int GXMyCollectController::numberOfRows(pf::TableView*, int) {
    switch (_listFlag) {
        case Posts:
            return 1;
        case Activities:
            return int(_arrActivity.size());
        case Subjects:
            return int(_arrSubject.size());
        default:
            return 0;
    }
}

pf::TableViewCell* GXMyCollectController::cellForRow(pf::TableView* tableView,
                                                     const pf::IndexPath& indexPath) {
    if (_listFlag == Posts) {
        auto* cell = static_cast<GXDCellPost*>(tableView->dequeueReusableCell(QStringLiteral("postcell")));
        if (!cell) cell = new GXDCellPost(QStringLiteral("postcell"));
        cell->setDelegate(this);
        cell->setDynamicPost(_arrPost.at(indexPath.section));
        return cell;
    }
    if (_listFlag == Activities) {
        auto* cell = static_cast<CellForActivityList*>(
            tableView->dequeueReusableCell(QStringLiteral("activityListCell")));
        if (!cell) cell = new CellForActivityList(QStringLiteral("activityListCell"));
        cell->loadActivityListData(_arrActivity.at(indexPath.row));
        return cell;
    }
    auto* cell = static_cast<SubjectCell*>(tableView->dequeueReusableCell(QStringLiteral("subjectcell")));
    if (!cell) cell = new SubjectCell(QStringLiteral("subjectcell"));
    cell->setSubject(_arrSubject.at(indexPath.row));
    const int count = int(_arrSubject.size());
    cell->setBackgroundView(GXCell::cellBGForCount(count, indexPath.row, false));
    cell->setSelectedBackgroundView(GXCell::cellBGForCount(count, indexPath.row, true));
    return cell;
}

double GXMyCollectController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    if (_listFlag == Posts) return GXDCellPost::heightForDynamicPost(*_arrPost.at(indexPath.section));
    return _listFlag == Activities ? kCollectActivityRowHeight : kCollectSubjectRowHeight;
}

double GXMyCollectController::heightForHeader(pf::TableView*, int section) {
    if (_listFlag == Posts) return kCollectPostHeaderHeight;
    return section == 0 ? kCollectFirstHeaderHeight : 0;
}

pf::View* GXMyCollectController::viewForHeader(pf::TableView*, int) {
    auto* header = new pf::View();
    header->setBackgroundColor(Qt::transparent);
    return header;
}

void GXMyCollectController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    pf::NavigationController* nav = navigationController();
    if (_listFlag == Posts && indexPath.section < _arrPost.size()) {
        GXScreenRegistry::pushScreen(nav, QStringLiteral("DynamicDetailController"),
                                     {{"initpostid", _arrPost.at(indexPath.section)->post.postid}});
    } else if (_listFlag == Activities && indexPath.row < _arrActivity.size()) {
        GXScreenRegistry::pushScreen(nav, QStringLiteral("GXActivityDetailsViewController"),
                                     {{"activityId", _arrActivity.at(indexPath.row).mdlId}});
    } else if (_listFlag == Subjects && indexPath.row < _arrSubject.size()) {
        GXScreenRegistry::pushScreen(nav, QStringLiteral("GXCullingSubjectController"),
                                     {{"subjectid", _arrSubject.at(indexPath.row)->subjectid}});
    }
}

void GXMyCollectController::pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) {
    reloadTableViewDataSource();
}

bool GXMyCollectController::pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) {
    reloadMore();
    return true;
}

bool GXMyCollectController::pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView*) {
    reloadMore();
    return true;
}

void GXMyCollectController::didClickUser(const GXUser& user) {
    openUserPage(navigationController(), user.code());
}

void GXMyCollectController::didTapPosterOf(const QString& objectId, const QString& module) {
    pf::ViewController* screen = GXScreenRegistry::createScreen(QStringLiteral("IMGOrigController"),
                                                                {{"objid", objectId}, {"module", module}});
    if (screen) presentViewController(screen, true);
}

void GXMyCollectController::didClickMore(const QUrl& url) {
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("ParticipantController"),
                                 {{"url", url.toString()}});
}

void GXMyCollectController::didGetImage(const GXDynamic& dynamic) {
    for (const auto& post : _arrPost)
        if (post.get() == &dynamic) {
            if (_table) _table->table()->reloadData();
            return;
        }
}
