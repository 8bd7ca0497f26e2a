#include "home/GXCausalController.h"

#include "feed/GXCircle.h"
#include "feed/GXDynamicPost.h"
#include "home/ActivityHold.h"
#include "home/HomeService.h"
#include "home/RecommendPage.h"
#include "home/RecommendRows.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXTipView.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "services/GXSessionState.h"
#include "users/GXUser.h"

#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcCausal, "campus.home.causal")

namespace {
const QString kCausalRefresh = QStringLiteral("refresh");
const QString kCausalMore = QStringLiteral("more");
constexpr int kRecommendPostType = 3;
}  // namespace

GXCausalController::GXCausalController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("串门"));
}

GXCausalController::~GXCausalController() {
    if (_table) _table->setDelegate(nullptr);
}

void GXCausalController::loadView() {
    GXController::loadView();
    navbar()->setTitle(QStringLiteral("串门"));
    _table = new GXPullRefreshTableView(contentRect());
    _table->table()->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _table->setDelegate(this);
    view()->addSubview(_table);
}

void GXCausalController::viewDidLoad() {
    GXController::viewDidLoad();
    if (_table->viewLoadMore()) _table->viewLoadMore()->setHidden(true);
    downloadLatest();
}

void GXCausalController::downloadLatest() {
    downloadRecommend(kCausalRefresh, _arrPost.isEmpty() ? QStringLiteral("0")
                                                         : recommend_rows::timestampOf(_arrPost.first()));
}

void GXCausalController::downloadMore() {
    downloadRecommend(
        kCausalMore, _arrPost.isEmpty() ? QStringLiteral("0") : recommend_rows::timestampOf(_arrPost.last()));
}

void GXCausalController::downloadRecommend(const QString& action, const QString& timestamp) {
    auto hold = ActivityHold::show();
    HomeService::recommendPosts(
        action, timestamp, this,
        [this, hold, action, timestamp](RecommendPage page, const ServiceFailure& failure) {
            hold->release();
            if (_table->viewLoadMore()) _table->viewLoadMore()->setHidden(false);
            if (failure.layer() == ServiceFailure::Layer::Envelope) {
                if (!failure.message().isEmpty()) GXTipView::showWithTitle(failure.message());
            } else if (failure) {
                qCInfo(lcCausal) << "recommended posts failed:" << failure.description();
                GXTipView::tipNetworkFail();
            } else {
                readPage(page, action, timestamp);
            }
            _table->pullRefreshTableViewDidFinishedLoading();
            if (_hasGetNilList) _table->setLoadMoreEnabled(false);
        });
}

void GXCausalController::readPage(const RecommendPage& page, const QString& action,
                                  const QString& timestamp) {
    if (!page.hasList) return;
    const bool shortPage = page.posts.size() < RecommendPage::kFullPage;
    if (action == kCausalMore) {
        _arrPost.append(page.posts);
        if (shortPage) _hasGetNilList = true;
    } else {
        _arrPost = page.posts + _arrPost;
        if (shortPage && timestamp.toLongLong() == 0) _hasGetNilList = true;
    }
}

void GXCausalController::didClickCircle(const GXCircle& circle) {
    GXScreenRegistry::pushScreen(navigationController(), "GXCircleDetailsViewController",
                                 {{"circleId", circle.circleid}});
}

void GXCausalController::didClickMore(const QUrl& url) {
    GXScreenRegistry::pushScreen(navigationController(), "ParticipantController", {{"url", url.toString()}});
}

void GXCausalController::didClickMore(const QUrl& url, const QString& title) {
    GXScreenRegistry::pushScreen(navigationController(), "ParticipantController",
                                 {{"url", url.toString()}, {"title", title}});
}

void GXCausalController::didClickUser(const GXUser& user) {
    if (!user.code().isEmpty() && user.code() == GXSessionState::userCode()) {
        GXScreenRegistry::pushScreen(navigationController(), "GXUserCenterRootViewController",
                                     {{"shouldShowBack", true}});
        return;
    }
    GXScreenRegistry::pushScreen(navigationController(), "GXUserDetailsViewController",
                                 {{"userCode", user.code()}});
}

void GXCausalController::didTapPosterOf(const QString& objectId, const QString& module) {
    pf::ViewController* viewer =
        GXScreenRegistry::createScreen("IMGOrigController", {{"objid", objectId}, {"module", module}});
    if (viewer) presentViewController(viewer, true);
}

void GXCausalController::didGetImage(const GXDynamic&) { _table->reloadTableViewData(); }

int GXCausalController::numberOfSections(pf::TableView*) { return _arrPost.size(); }

int GXCausalController::numberOfRows(pf::TableView*, int) { return 1; }

pf::TableViewCell* GXCausalController::cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    return recommend_rows::cell(tableView, _arrPost.value(indexPath.section), this);
}

double GXCausalController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    return recommend_rows::height(_arrPost.value(indexPath.section));
}

double GXCausalController::heightForHeader(pf::TableView*, int) { return recommend_rows::kSectionGap; }

pf::View* GXCausalController::viewForHeader(pf::TableView*, int) { return recommend_rows::header(); }

void GXCausalController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    const auto post = _arrPost.value(indexPath.section);
    if (!post) return;
    GXScreenRegistry::pushScreen(navigationController(), "DynamicDetailController",
                                 {{"initpostid", post->post.postid}, {"postType", kRecommendPostType}});
}

void GXCausalController::pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) {
    downloadLatest();
}

bool GXCausalController::pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) {
    downloadMore();
    return true;
}

bool GXCausalController::pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView*) {
    downloadMore();
    return true;
}
