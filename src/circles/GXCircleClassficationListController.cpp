#include "circles/GXCircleClassficationListController.h"

#include "circles/CircleTabMetrics.h"
#include "circles/CircleTabService.h"
#include "kit/GXActivity.h"
#include "kit/GXCell.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "services/GXServiceURLs.h"
#include "services/ServiceFailure.h"

namespace {
constexpr char kCategoryCellId[] = "classficationcell";
const QString kPickerTitle = QStringLiteral("%1分类").arg(QStringLiteral("圈子"));

pf::ImageView* listBackground(const char* name) {
    return new pf::ImageView(
        pf::Image::named(QString::fromLatin1(name)).resizable(pf::EdgeInsets(12, 0, 12, 0)));
}

pf::ImageView* tick() { return new pf::ImageView(pf::Image::named(QStringLiteral("com_ic_select_list"))); }
}  // namespace

GXCircleClassficationListController::GXCircleClassficationListController(QObject* parent)
    : GXController(parent) {
    setStrPageName(kPickerTitle);
}

GXCircleClassficationListController::~GXCircleClassficationListController() {
    while (_progressShown-- > 0) GXActivity::hide(true);
    if (_table) _table->setDelegate(nullptr);
}

void GXCircleClassficationListController::setInitCode(const QString& code) {
    GXCircleClassification c;
    c.code = code;
    _initClassification = c;
}

void GXCircleClassficationListController::loadView() {
    GXController::loadView();
    _table = new GXPullRefreshTableView(contentRect());
    _table->setDelegate(this);
    _table->setPullDownEnabled(false);
    view()->addSubview(_table);
    setTitle(kPickerTitle);
    if (navbar()) navbar()->setTitle(kPickerTitle);
}

void GXCircleClassficationListController::viewDidLoad() {
    GXController::viewDidLoad();
    if (_table->viewLoadMore()) _table->viewLoadMore()->setHidden(true);
    downloadClassfication();
}

void GXCircleClassficationListController::downloadClassfication() {
    load(GXServiceURLs::circleClassification(), 0);
}

void GXCircleClassficationListController::downloadMore() {
    if (_nextPage.isEmpty()) return;
    load(_nextPage, 1);
}

void GXCircleClassficationListController::load(const QString& url, int action) {
    ++_progressShown;
    GXActivity::show(true);
    CircleTabService::categories(
        this, url, [this, action](CircleTabService::CategoryPage page, const ServiceFailure& failure) {
            --_progressShown;
            GXActivity::hide(true);
            if (_table && _table->viewLoadMore() && action == 0) _table->viewLoadMore()->setHidden(false);
            if (failure.isTransport()) {
                GXTipView::tipNetworkFail();
            } else if (failure) {
                if (!failure.message().isEmpty()) GXTipView::showWithTitle(failure.message());
            } else {
                if (action == 0) _array.clear();
                _array.append(page.categories);
                _nextPage = page.nextPage;
            }
            finishLoading();
        });
}

void GXCircleClassficationListController::finishLoading() {
    if (!_table) return;
    _table->setLoadMoreEnabled(!_nextPage.isEmpty());
    _table->pullRefreshTableViewDidFinishedLoading();
}

int GXCircleClassficationListController::numberOfRows(pf::TableView*, int) { return int(_array.size()); }

pf::TableViewCell* GXCircleClassficationListController::cellForRow(pf::TableView* tableView,
                                                                   const pf::IndexPath& indexPath) {
    const QString identifier = QString::fromLatin1(kCategoryCellId);
    pf::TableViewCell* cell = tableView->dequeueReusableCell(identifier);
    if (!cell) {
        cell = new GXCell(pf::TableViewCell::Style::Default, identifier);
        cell->textLabel()->setFont(pf::Font::systemFont(16));
        cell->setBackgroundView(listBackground("com_list_normal"));
        cell->setSelectedBackgroundView(listBackground("com_list_select"));
    }
    if (indexPath.row < 0 || indexPath.row >= _array.size()) return cell;
    const GXCircleClassification& category = _array.at(indexPath.row);
    cell->textLabel()->setText(category.name);
    if (_initClassification && category.code == _initClassification->code) {
        _lastSelected = indexPath;
        cell->setAccessoryView(tick());
    } else {
        cell->setAccessoryView(nullptr);
    }
    return cell;
}

double GXCircleClassficationListController::heightForRow(pf::TableView*, const pf::IndexPath&) {
    return CircleTabMetrics::kCategoryRowHeight;
}

void GXCircleClassficationListController::didSelectRow(pf::TableView* tableView,
                                                       const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= _array.size()) return;
    if (_lastSelected)
        if (pf::TableViewCell* old = tableView->cellForRow(*_lastSelected)) old->setAccessoryView(nullptr);
    if (pf::TableViewCell* cell = tableView->cellForRow(indexPath)) cell->setAccessoryView(tick());
    const GXCircleClassification category = _array.at(indexPath.row);
    if (_completionBlock) _completionBlock(category);
    emit classificationChosen({{QStringLiteral("codeCat"), category.code},
                               {QStringLiteral("nameCat"), category.name},
                               {QStringLiteral("countCircle"), category.count},
                               {QStringLiteral("descCat"), category.desc}});
    emit chosen(category.code, category.name);
    if (pf::NavigationController* nav = navigationController()) nav->popViewController(true);
}

bool GXCircleClassficationListController::pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) {
    if (_nextPage.isEmpty()) return false;
    downloadMore();
    return true;
}

bool GXCircleClassficationListController::pullRefreshTableViewDidManualLoadClicked(
    GXPullRefreshTableView* view) {
    return pullRefreshTableViewDidTriggerUpRefresh(view);
}
