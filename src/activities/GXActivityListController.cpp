#include "activities/GXActivityListController.h"

#include "activities/ActivitiesMetrics.h"
#include "activities/ActivitiesService.h"
#include "activities/CellForActivityList.h"
#include "home/MainAdCell.h"
#include "home/MainAdView.h"
#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "services/ServiceFailure.h"

namespace {

constexpr char kActivityCellId[] = "activityListCell";
constexpr int kActivitySection = 1;

}  // namespace

GXActivityListController::GXActivityListController(QObject* parent) : GXObjectJumpController(parent) {}

GXActivityListController::~GXActivityListController() {
    // Requests tied to this screen are cancelled with it: their progress goes now.
    while (_progressShown > 0) hideProgress();
    if (_table) _table->setDelegate(nullptr);
    if (_cellAd) _cellAd->setDelegate(nullptr);
}

QString GXActivityListController::listTitle() const {
    return _currentAcType.isEmpty() ? QStringLiteral("校园活动") : _currentAcTypeName;
}

void GXActivityListController::loadView() {
    GXObjectJumpController::loadView();
    const QRectF content = contentRect();
    _table = new GXPullRefreshTableView(content);
    _table->setBackgroundColor(Qt::white);
    _table->setDelegate(this);
    view()->addSubview(_table);
    const bool tall = pf::Screen::mainScreen().bounds().height() > ActivitiesMetrics::kTallScreen;
    _cellAd = new MainAdCell(
        QRectF(0, 0, content.width(),
               tall ? ActivitiesMetrics::kPosterHeightTall : ActivitiesMetrics::kPosterHeightShort));
    _cellAd->ivDefault()->setImage(
        pf::Image::named(tall ? QStringLiteral("choiceness_ic_defaultposetr_homepage")
                              : QStringLiteral("choiceness_ic_defaultposetr")));
    _cellAd->setDelegate(this);
}

void GXActivityListController::viewDidLoad() {
    GXObjectJumpController::viewDidLoad();
    setStrPageName(QStringLiteral("校园活动"));
    const QString title = listTitle();
    setTitle(title);
    if (navbar()) navbar()->setTitle(title);
    loadFirstPage();
    // The types are kept for a type menu; a failure says nothing.
    ActivitiesService::typeList(this,
                                [this](QList<QPair<QString, QString>> types, const ServiceFailure& failure) {
                                    if (!failure) _types = types;
                                });
}

void GXActivityListController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void GXActivityListController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

void GXActivityListController::loadFirstPage() { load(false); }

void GXActivityListController::loadNextPage() {
    if (_nextPageURL.isEmpty()) return finishLoading();
    load(true);
}

void GXActivityListController::load(bool more) {
    showProgress();
    const QString timestamp =
        more && !_arrActivities.isEmpty() ? _arrActivities.last().mdlTimestamp : QString();
    ActivitiesService::activityPage(
        this, more ? _nextPageURL : QString(), _currentAcType, timestamp,
        [this, more](ActivitiesService::ActivityPage page, const ServiceFailure& failure) {
            hideProgress();
            if (failure.layer() == ServiceFailure::Layer::Network ||
                failure.layer() == ServiceFailure::Layer::HTTPStatus) {
                GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
            } else if (!failure) {
                if (!more) _arrActivities.clear();
                _nextPageURL = page.nextPage;
                if (more)
                    _arrActivities.append(page.activities);
                else
                    _arrActivities = page.activities + _arrActivities;
                if (page.posters && !more) _arrAd = *page.posters;
            }
            if (_cellAd) _cellAd->setArrItems(_arrAd);
            if (_table) _table->table()->setTableHeaderView(_arrAd.isEmpty() ? nullptr : _cellAd.data());
            finishLoading();
        });
}

void GXActivityListController::finishLoading() {
    if (!_table) return;
    _table->pullRefreshTableViewDidFinishedLoading();
    _table->setLoadMoreEnabled(!_nextPageURL.isEmpty());
}

int GXActivityListController::numberOfRows(pf::TableView*, int section) {
    return section == kActivitySection ? int(_arrActivities.size()) : 0;
}

pf::TableViewCell* GXActivityListController::cellForRow(pf::TableView* tableView,
                                                        const pf::IndexPath& indexPath) {
    const QString identifier = QString::fromLatin1(kActivityCellId);
    auto* cell = qobject_cast<CellForActivityList*>(tableView->dequeueReusableCell(identifier));
    if (!cell) cell = new CellForActivityList(identifier);
    if (indexPath.row >= 0 && indexPath.row < _arrActivities.size())
        cell->loadActivityListData(_arrActivities.at(indexPath.row));
    return cell;
}

double GXActivityListController::heightForRow(pf::TableView*, const pf::IndexPath&) {
    return ActivitiesMetrics::kListRowHeight;
}

void GXActivityListController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    if (indexPath.section != kActivitySection || indexPath.row < 0 || indexPath.row >= _arrActivities.size())
        return;
    const GXActivityListModel& activity = _arrActivities.at(indexPath.row);
    pf::ViewController* detail = GXScreenRegistry::createScreen(
        QStringLiteral("GXActivityDetailsViewController"),
        {{"activityId", activity.mdlId}, {"imgurlForShare", activity.mdlImageUrlPoster}});
    if (detail && navigationController()) {
        detail->setHidesBottomBarWhenPushed(true);
        navigationController()->pushViewController(detail, true);
    }
    ActivitiesService::countView(activity.mdlId);
}

void GXActivityListController::pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) {
    loadFirstPage();
}

bool GXActivityListController::pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) {
    if (_nextPageURL.isEmpty()) return false;
    loadNextPage();
    return true;
}

bool GXActivityListController::pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView* view) {
    return pullRefreshTableViewDidTriggerUpRefresh(view);
}

void GXActivityListController::adSquareViewDidClicked(MainAdView* view) {
    if (!view) return;
    const MainAd item = view->item();
    ActivitiesService::hitPoster(item.code);
    jumpWithURL(item.url, QStringLiteral("1"));
}
