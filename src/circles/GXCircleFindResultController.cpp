#include "circles/GXCircleFindResultController.h"

#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/Font.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "services/ServiceFailure.h"

namespace {
const QString kFindTitle = QStringLiteral("发现%1").arg(QStringLiteral("圈子"));
constexpr double kSearchBarHeight = 40;
}  // namespace

GXCircleFindResultController::GXCircleFindResultController(QObject* parent) : CircleRowsController(parent) {
    setStrPageName(kFindTitle);
    _join->afterReply = [this] { finishLoading(); };
    _join->afterApply = [this] {
        if (_table) _table->reloadTableViewData();
    };
}

void GXCircleFindResultController::loadView() {
    GXController::loadView();
    const QRectF content = contentRect();
    _searchBar = new GXSearchBar(QRectF(0, content.top(), content.width(), kSearchBarHeight));
    _searchBar->setDelegate(this);
    _searchBar->txfield()->setPlaceholder(QStringLiteral("请输入圈子关键字搜索"));
    _searchBar->txfield()->setFont(pf::Font::systemFont(14));
    view()->addSubview(_searchBar);
    makeTable(content.adjusted(0, kSearchBarHeight, 0, 0));
    if (_table->viewLoadMore()) _table->viewLoadMore()->setHidden(true);
    setTitle(kFindTitle);
    if (navbar()) navbar()->setTitle(kFindTitle);
}

void GXCircleFindResultController::viewDidLoad() {
    GXController::viewDidLoad();
    // The opener's text goes out as typed; a blank one is not searched.
    _searchBar->txfield()->setText(_initSearchString);
    if (!_initSearchString.trimmed().isEmpty()) downloadCircleWithSearchString(_initSearchString);
}

void GXCircleFindResultController::searchButtonClicked() {
    const QString text = _searchBar ? _searchBar->txfield()->text().trimmed() : QString();
    if (text.isEmpty()) return;
    _searchBar->txfield()->resignFirstResponder();
    downloadCircleWithSearchString(text);
}

void GXCircleFindResultController::downloadCircleWithSearchString(const QString& text) {
    showProgress();
    CircleTabService::searchCircles(this, {}, text,
                                    [this](CircleTabService::CirclePage page, const ServiceFailure& failure) {
                                        if (_table && _table->viewLoadMore())
                                            _table->viewLoadMore()->setHidden(false);
                                        pageArrived(0, page, failure);
                                    });
}

void GXCircleFindResultController::downloadMore() {
    if (_nextPage.isEmpty()) return;
    showProgress();
    CircleTabService::searchCircles(this, _nextPage, {},
                                    [this](CircleTabService::CirclePage page, const ServiceFailure& failure) {
                                        pageArrived(1, page, failure);
                                    });
}

void GXCircleFindResultController::pageArrived(int type, const CircleTabService::CirclePage& page,
                                               const ServiceFailure& failure) {
    hideProgress();
    if (failure) {
        // Failed, refused or unreadable: the rows and the next page stay.
        GXTipView::tipNetworkFail();
        return finishLoading();
    }
    if (type == 0) _rows.clear();
    _nextPage = page.nextPage;
    if (page.hasList) {
        _rows.append(page.circles);
        _hasGetNilList = page.circles.size() < CircleTabService::kPageSize;
    }
    if (type == 0 && _rows.isEmpty()) GXTipView::showWithTitle(QStringLiteral("抱歉，没有找到相应结果"));
    finishLoading();
}

void GXCircleFindResultController::finishLoading() {
    if (!_table) return;
    _table->pullRefreshTableViewDidFinishedLoading();
    pf::TableView* list = _table->table();
    list->layoutIfNeeded();  // the reloaded rows give the content height
    const bool more = list->contentSize().height() >= list->frame().height() && !_hasGetNilList;
    _table->setLoadMoreEnabled(more);
    if (_table->viewLoadMore()) _table->viewLoadMore()->setHidden(!more);
}

bool GXCircleFindResultController::pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) {
    if (_nextPage.isEmpty()) return false;
    downloadMore();
    return true;
}

bool GXCircleFindResultController::pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView* view) {
    return pullRefreshTableViewDidTriggerUpRefresh(view);
}

void GXCircleFindResultController::textFieldDidBeginEditing(pf::TextField*) {
    if (_searchBar) _searchBar->setSearchButtonHidden(false, true);
}

void GXCircleFindResultController::textFieldDidEndEditing(pf::TextField*) {
    if (_searchBar) _searchBar->setSearchButtonHidden(true, true);
}

bool GXCircleFindResultController::textFieldShouldReturn(pf::TextField*) {
    searchButtonClicked();
    return true;
}
