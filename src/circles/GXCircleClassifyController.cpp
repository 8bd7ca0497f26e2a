#include "circles/GXCircleClassifyController.h"

#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "services/ServiceFailure.h"

GXCircleClassifyController::GXCircleClassifyController(QObject* parent) : CircleRowsController(parent) {
    setStrPageName(QStringLiteral("发现%1").arg(QStringLiteral("圈子")));
    _join->afterReply = [this] {
        if (_table) _table->reloadTableViewData();
    };
    _join->afterApply = [this] {
        if (_table) _table->reloadTableViewData();
    };
}

void GXCircleClassifyController::loadView() {
    GXController::loadView();
    makeTable(contentRect());
    setTitle(_classification.name);
    if (navbar()) navbar()->setTitle(_classification.name);
}

void GXCircleClassifyController::viewDidLoad() {
    GXController::viewDidLoad();
    showBackToRootButton();
    downloadCircles();
}

void GXCircleClassifyController::downloadCircles() {
    showProgress();
    CircleTabService::categoryCircles(
        this, {}, _classification.code,
        [this](CircleTabService::CirclePage page, const ServiceFailure& failure) {
            pageArrived(page, failure, false);
        });
}

void GXCircleClassifyController::downloadMore() {
    if (_nextPage.isEmpty()) return;
    showProgress();
    CircleTabService::categoryCircles(
        this, _nextPage, {}, [this](CircleTabService::CirclePage page, const ServiceFailure& failure) {
            pageArrived(page, failure, true);
        });
}

void GXCircleClassifyController::pageArrived(const CircleTabService::CirclePage& page,
                                             const ServiceFailure& failure, bool more) {
    hideProgress();
    if (failure.isTransport()) {
        GXTipView::tipNetworkFail();
        if (more) finishLoading();
        return;
    }
    if (!failure) {
        _nextPage = page.nextPage;
        _rows.append(page.circles);
    }
    finishLoading();
}

void GXCircleClassifyController::finishLoading() {
    if (_table) _table->pullRefreshTableViewDidFinishedLoading();
}

bool GXCircleClassifyController::pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) {
    if (_nextPage.isEmpty()) return false;
    downloadMore();
    return true;
}

bool GXCircleClassifyController::pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView* view) {
    return pullRefreshTableViewDidTriggerUpRefresh(view);
}
