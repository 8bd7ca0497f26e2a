#include "usercenter/GXMyPostController.h"

#include "feed/GXDCellPost.h"
#include "kit/GXActivity.h"
#include "kit/GXManualLoadMoreView.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "services/ServiceFailure.h"
#include "usercenter/UserCenterScreens.h"
#include "users/GXUser.h"

namespace {

constexpr char kMyPostCellId[] = "GXDCellmyPost";
constexpr double kMyPostHeaderHeight = 5;

}  // namespace

GXMyPostController::GXMyPostController(QObject* parent) : GXController(parent) {}

GXMyPostController::~GXMyPostController() {
    while (_progressShown > 0) hideProgress();
    if (_table) _table->setDelegate(nullptr);
}

void GXMyPostController::loadView() {
    GXController::loadView();
    _table = new GXPullRefreshTableView(contentRect());
    _table->setDelegate(this);
    view()->addSubview(_table);
    _labBlank = blankLabelWithFrame(contentRect(), QString());
    _labBlank->setHidden(true);
    view()->addSubview(_labBlank);
}

void GXMyPostController::viewDidLoad() {
    GXController::viewDidLoad();
    const QString title = isOther() ? QStringLiteral("Ta的帖子") : QStringLiteral("我的帖子");
    setStrPageName(title);
    setTitle(title);
    if (navbar()) navbar()->setTitle(title);
    showBackToRootButton();
    // Another user's list only pages back.
    _table->setPullDownEnabled(!isOther());
    if (_table->viewLoadMore()) _table->viewLoadMore()->setHidden(true);
    downloadWithAction(QString::fromLatin1(UserCenterService::kPageNewer), QString());
}

void GXMyPostController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void GXMyPostController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

void GXMyPostController::downloadWithAction(const QString& action, const QString& timestamp) {
    showProgress();
    UserCenterService::postPage(
        this, _userCode, action, timestamp,
        [this, action, timestamp](UserCenterService::PostPage page, const ServiceFailure& failure) {
            hideProgress();
            if (_table && _table->viewLoadMore()) _table->viewLoadMore()->setHidden(false);
            using Layer = ServiceFailure::Layer;
            if (failure.layer() == Layer::Network || failure.layer() == Layer::HTTPStatus) {
                GXTipView::tipNetworkFail();
            } else if (!failure) {
                parseListData(page, action, timestamp);
                if (_table) _table->table()->reloadData();
            }
            finishRefreshing();
        });
}

void GXMyPostController::parseListData(const UserCenterService::PostPage& page, const QString& action,
                                       const QString& timestamp) {
    const bool more = action == QLatin1String(UserCenterService::kPageOlder);
    const bool fromStart = GXUserValues::integerValue(timestamp) == 0;
    if (!page.hasList) {
        if (more || fromStart) _hasGetNilList = true;
        return;
    }
    Posts posts = page.posts;
    for (const auto& post : posts) {
        post->isTop = false;
        post->isEssence = false;
        if (!isOther()) post->type = kOwnPostType;
    }
    if (more) {
        _arrPost.append(posts);
    } else {
        _arrPost = posts + _arrPost;
        if (!fromStart) return;
    }
    if (posts.size() < (isOther() ? kOtherPageSize : kOwnPageSize)) _hasGetNilList = true;
}

void GXMyPostController::finishRefreshing() {
    const bool empty = _arrPost.isEmpty();
    if (_labBlank) {
        _labBlank->setText(isOther() ? QStringLiteral("TA暂时没发布帖子")
                                     : QStringLiteral("你还未发表任何帖子"));
        _labBlank->setHidden(!empty);
    }
    if (_table) {
        _table->setHidden(empty);
        _table->setLoadMoreEnabled(!_hasGetNilList);
    }
    finishLoading();
}

void GXMyPostController::finishLoading() {
    if (_table) _table->pullRefreshTableViewDidFinishedLoading();
}

void GXMyPostController::reloadTableViewDataSource() {
    const QString stamp = _arrPost.isEmpty() ? QStringLiteral("0") : _arrPost.first()->timestamp.toString();
    downloadWithAction(QString::fromLatin1(UserCenterService::kPageNewer), stamp);
}

void GXMyPostController::reloadMore() {
    const QString stamp = _arrPost.isEmpty() ? QStringLiteral("0") : _arrPost.last()->timestamp.toString();
    downloadWithAction(QString::fromLatin1(UserCenterService::kPageOlder), stamp);
}

int GXMyPostController::numberOfSections(pf::TableView*) { return int(_arrPost.size()); }

pf::TableViewCell* GXMyPostController::cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    auto* cell =
        static_cast<GXDCellPost*>(tableView->dequeueReusableCell(QString::fromLatin1(kMyPostCellId)));
    if (!cell) cell = new GXDCellPost(QString::fromLatin1(kMyPostCellId));
    cell->setDelegate(this);
    cell->setDynamicPost(_arrPost.at(indexPath.section));
    return cell;
}

double GXMyPostController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    return GXDCellPost::heightForDynamicPost(*_arrPost.at(indexPath.section));
}

double GXMyPostController::heightForHeader(pf::TableView*, int) { return kMyPostHeaderHeight; }

pf::View* GXMyPostController::viewForHeader(pf::TableView*, int) {
    auto* header = new pf::View();
    header->setBackgroundColor(Qt::transparent);
    return header;
}

void GXMyPostController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    if (indexPath.section < 0 || indexPath.section >= _arrPost.size()) return;
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("DynamicDetailController"),
                                 {{"initpostid", _arrPost.at(indexPath.section)->post.postid}});
}

void GXMyPostController::pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) {
    reloadTableViewDataSource();
}

bool GXMyPostController::pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) {
    reloadMore();
    return true;
}

bool GXMyPostController::pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView*) {
    reloadMore();
    return true;
}

void GXMyPostController::didClickUser(const GXUser& user) {
    openUserPage(navigationController(), user.code());
}

void GXMyPostController::didTapPosterOf(const QString& objectId, const QString& module) {
    pf::ViewController* screen = GXScreenRegistry::createScreen(QStringLiteral("IMGOrigController"),
                                                                {{"objid", objectId}, {"module", module}});
    if (screen) presentViewController(screen, true);
}

void GXMyPostController::didClickMore(const QUrl& url) {
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("ParticipantController"),
                                 {{"url", url.toString()}});
}

void GXMyPostController::didGetImage(const GXDynamic& dynamic) {
    for (const auto& post : _arrPost)
        if (post.get() == &dynamic) {
            if (_table) _table->table()->reloadData();
            return;
        }
}
