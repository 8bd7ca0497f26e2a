#include "circles/GXCircleFind3Controller.h"

#include "circles/CircleTabMetrics.h"
#include "circles/CircleTabService.h"
#include "circles/GXCircleClassifyController.h"
#include "circles/GXCircleFindResultController.h"
#include "circles/GXFindCircleMenuCell.h"
#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "services/GXServiceURLs.h"
#include "services/ServiceFailure.h"

namespace {
constexpr char kMenuCellId[] = "findMenuCell";
constexpr double kFindBarHeight = 40;
}  // namespace

GXCircleFind3Controller::GXCircleFind3Controller(QObject* parent) : GXController(parent) {}

GXCircleFind3Controller::~GXCircleFind3Controller() {
    while (_progressShown-- > 0) GXActivity::hide(true);
    if (_table) _table->setDelegate(nullptr);
}

QString GXCircleFind3Controller::rowTitle(const GXCircleClassification& category) {
    return QStringLiteral("%1( %2 )").arg(category.name).arg(category.count);
}

void GXCircleFind3Controller::loadView() {
    GXController::loadView();
    const QRectF content = contentRect();
    _searchBar = new GXSearchBar(QRectF(content.x(), content.y(), content.width(), kFindBarHeight));
    _searchBar->txfield()->setPlaceholder(QStringLiteral("请输入圈子关键字搜索"));
    _searchBar->setDelegate(this);
    view()->addSubview(_searchBar);
    _table = new GXPullRefreshTableView(content.adjusted(0, kFindBarHeight, 0, 0));
    _table->setBackgroundColor(Qt::white);
    _table->setDelegate(this);
    _table->setLoadMoreEnabled(false);
    _table->setNeedLoadMore(false);
    if (_table->viewLoadMore()) _table->viewLoadMore()->setHidden(true);
    view()->addSubview(_table);
    setTitle(QStringLiteral("发现圈子"));
    if (navbar()) navbar()->setTitle(QStringLiteral("发现圈子"));
}

void GXCircleFind3Controller::viewDidLoad() {
    GXController::viewDidLoad();
    downloadClassification();
}

void GXCircleFind3Controller::downloadClassification() {
    ++_progressShown;
    GXActivity::show(true);
    CircleTabService::categories(this, GXServiceURLs::circleCategories(),
                                 [this](CircleTabService::CategoryPage page, const ServiceFailure& failure) {
                                     --_progressShown;
                                     GXActivity::hide(true);
                                     if (failure.isTransport()) {
                                         GXTipView::tipNetworkFail();
                                         return;
                                     }
                                     if (!failure && page.hasList) _arrClassify = page.categories;
                                     if (_table) _table->pullRefreshTableViewDidFinishedLoading();
                                 });
}

int GXCircleFind3Controller::numberOfRows(pf::TableView*, int) { return int(_arrClassify.size()); }

pf::TableViewCell* GXCircleFind3Controller::cellForRow(pf::TableView* tableView,
                                                       const pf::IndexPath& indexPath) {
    const QString identifier = QString::fromLatin1(kMenuCellId);
    auto* cell = qobject_cast<GXFindCircleMenuCell*>(tableView->dequeueReusableCell(identifier));
    if (!cell) cell = new GXFindCircleMenuCell(identifier);
    if (indexPath.row >= 0 && indexPath.row < _arrClassify.size()) {
        const GXCircleClassification& category = _arrClassify.at(indexPath.row);
        cell->setName(rowTitle(category), category.desc);
    }
    return cell;
}

double GXCircleFind3Controller::heightForRow(pf::TableView*, const pf::IndexPath&) {
    return CircleTabMetrics::kFindMenuRowHeight;
}

void GXCircleFind3Controller::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= _arrClassify.size()) return;
    pf::NavigationController* nav = navigationController();
    if (!nav) return;
    auto* list = new GXCircleClassifyController();
    list->setClassification(_arrClassify.at(indexPath.row));
    nav->pushViewController(list, true);
}

void GXCircleFind3Controller::searchBarSearchButtonClicked(GXSearchBar*) {
    pf::NavigationController* nav = navigationController();
    if (!nav || !_searchBar) return;
    auto* results = new GXCircleFindResultController();
    // The text as typed: the results screen searches it at once, an empty text too.
    const QString text = _searchBar->txfield()->text();
    results->setInitSearchString(text.isNull() ? QStringLiteral("") : text);
    nav->pushViewController(results, true);
}

void GXCircleFind3Controller::textFieldDidBeginEditing(pf::TextField*) {
    if (_searchBar) _searchBar->setSearchButtonHidden(false, true);
}

void GXCircleFind3Controller::textFieldDidEndEditing(pf::TextField*) {
    if (_searchBar) _searchBar->setSearchButtonHidden(true, true);
}

bool GXCircleFind3Controller::textFieldShouldReturn(pf::TextField*) {
    searchBarSearchButtonClicked(_searchBar);
    return true;
}
