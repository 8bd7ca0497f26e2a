#include "circles/GXCircleListController.h"

#include "circles/CellCircleList.h"
#include "circles/CircleTabMetrics.h"
#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "services/ServiceFailure.h"

namespace {
constexpr char kPickerCellId[] = "cell";
const QString kPickerTitle = QStringLiteral("选择%1").arg(QStringLiteral("圈子"));

bool isTransportFailure(const ServiceFailure& failure) {
    return failure.layer() == ServiceFailure::Layer::Network ||
           failure.layer() == ServiceFailure::Layer::HTTPStatus;
}
}  // namespace

GXCircleListController::GXCircleListController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("%1列表").arg(QStringLiteral("圈子")));
}

GXCircleListController::~GXCircleListController() {
    while (_progressShown > 0) hideProgress();
    if (_table) _table->setDelegate(nullptr);
}

void GXCircleListController::loadView() {
    GXController::loadView();
    const QRectF content = contentRect();
    _table = new GXPullRefreshTableView(content);
    _table->setDelegate(this);
    _table->setPullDownEnabled(false);
    view()->addSubview(_table);
    _labBlank = blankLabelWithFrame(view()->bounds(), QStringLiteral("请先加入圈子才能发帖"));
    _labBlank->setHidden(true);
    view()->addSubview(_labBlank);
    setTitle(kPickerTitle);
    if (navbar()) navbar()->setTitle(kPickerTitle);
}

void GXCircleListController::viewDidLoad() {
    GXController::viewDidLoad();
    if (_table && _table->viewLoadMore()) _table->viewLoadMore()->setHidden(true);
    downloadCircles();
}

void GXCircleListController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void GXCircleListController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

void GXCircleListController::downloadCircles() { downloadCircleWithURL({}); }

void GXCircleListController::downloadMoreCircles() {
    if (_strMoreCircle.isEmpty()) return;
    downloadCircleWithURL(_strMoreCircle);
}

void GXCircleListController::downloadCircleWithURL(const QString& url) {
    showProgress();
    CircleTabService::postCircles(this, url,
                                  [this](CircleTabService::PickerPage page, const ServiceFailure& failure) {
                                      hideProgress();
                                      if (_table && _table->viewLoadMore())
                                          _table->viewLoadMore()->setHidden(false);
                                      if (isTransportFailure(failure)) {
                                          GXTipView::tipNetworkFail();
                                          return doneLoadingMore();
                                      }
                                      bool full = false;
                                      if (!failure) {
                                          _strMoreCircle = page.more;
                                          if (page.count > 0) {
                                              full = page.count == CircleTabService::kPageSize;
                                              _arrCircles.append(page.circles);
                                          }
                                      }
                                      // A refused or unreadable page ends paging.
                                      _hasGetNilList = !full;
                                      doneLoadingMore();
                                  });
}

void GXCircleListController::doneLoadingMore() {
    if (_labBlank) _labBlank->setHidden(!_arrCircles.isEmpty());
    if (!_table) return;
    _table->setLoadMoreEnabled(!_hasGetNilList);
    _table->pullRefreshTableViewDidFinishedLoading();
}

int GXCircleListController::numberOfRows(pf::TableView*, int) { return int(_arrCircles.size()); }

pf::TableViewCell* GXCircleListController::cellForRow(pf::TableView* tableView,
                                                      const pf::IndexPath& indexPath) {
    const QString identifier = QString::fromLatin1(kPickerCellId);
    auto* cell = qobject_cast<CellCircleList*>(tableView->dequeueReusableCell(identifier));
    if (!cell) cell = new CellCircleList(identifier);
    if (indexPath.row < 0 || indexPath.row >= _arrCircles.size()) return cell;
    const GXCircle& circle = _arrCircles.at(indexPath.row);
    cell->textLabel()->setText(circle.name);
    cell->ivChecked()->setHidden(true);
    const bool chosen = _initCircleid.isEmpty() ? indexPath.row == 0 : _initCircleid == circle.circleid;
    if (chosen) {
        cell->ivChecked()->setHidden(false);
        _lastSelected = indexPath;
    }
    return cell;
}

double GXCircleListController::heightForRow(pf::TableView*, const pf::IndexPath&) {
    return CircleTabMetrics::kPickerRowHeight;
}

void GXCircleListController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= _arrCircles.size()) return;
    if (_lastSelected)
        if (auto* old = qobject_cast<CellCircleList*>(tableView->cellForRow(*_lastSelected)))
            old->ivChecked()->setHidden(true);
    _lastSelected = indexPath;
    if (auto* cell = qobject_cast<CellCircleList*>(tableView->cellForRow(indexPath)))
        cell->ivChecked()->setHidden(false);
    const GXCircle circle = _arrCircles.at(indexPath.row);
    if (_finishBlock) _finishBlock(circle);
    emit circleChosen({{QStringLiteral("idCircle"), circle.circleid},
                       {QStringLiteral("nameCircle"), circle.name},
                       {QStringLiteral("iconCircle"), circle.urlHead.toString()}});
    if (pf::NavigationController* nav = navigationController()) nav->popViewController(true);
}

bool GXCircleListController::pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) {
    if (_strMoreCircle.isEmpty()) return false;
    reloadMore();
    return true;
}

bool GXCircleListController::pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView*) {
    return pullRefreshTableViewDidTriggerUpRefresh(nullptr);
}
