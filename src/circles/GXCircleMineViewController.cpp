#include "circles/GXCircleMineViewController.h"

#include "circles/CellForCircleListMine.h"
#include "circles/CircleTabMetrics.h"
#include "circles/GXCircleDetailsViewController.h"
#include "kit/GXActivity.h"
#include "kit/GXCell.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "services/GXSessionState.h"
#include "services/ServiceFailure.h"

namespace {
constexpr char kMineCellId[] = "mineCell";
const QString kCircleWord = QStringLiteral("圈子");
}  // namespace

GXCircleMineViewController::GXCircleMineViewController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("我的%1").arg(kCircleWord));
}

GXCircleMineViewController::~GXCircleMineViewController() {
    while (_progressShown-- > 0) GXActivity::hide(true);
    if (_table) _table->setDelegate(nullptr);
}

QString GXCircleMineViewController::titleText() const {
    return (_codeUser == GXSessionState::userCode() ? QStringLiteral("我的") : QStringLiteral("Ta的")) +
           kCircleWord;
}

QString GXCircleMineViewController::blankText() const {
    return _codeUser.isEmpty() ? QStringLiteral("您还没有加入任何%1").arg(kCircleWord)
                               : QStringLiteral("TA暂时没管理任何%1").arg(kCircleWord);
}

void GXCircleMineViewController::loadView() {
    GXController::loadView();
    _table = new GXPullRefreshTableView(contentRect());
    _table->setPullDownEnabled(false);
    _table->setDelegate(this);
    _table->setBackgroundColor(Qt::transparent);
    view()->addSubview(_table);
    _labBlank = blankLabelWithFrame(view()->bounds(), QString());
    _labBlank->setHidden(true);
    view()->addSubview(_labBlank);
}

void GXCircleMineViewController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(titleText());
    if (navbar()) navbar()->setTitle(titleText());
    if (_table->viewLoadMore()) _table->viewLoadMore()->setHidden(true);
    loadMineCircleFromServer();
}

void GXCircleMineViewController::loadMineCircleFromServer() { load({}, false); }

void GXCircleMineViewController::downloadMore() {
    if (_next.isEmpty()) return;
    load(_next, true);
}

void GXCircleMineViewController::load(const QString& url, bool more) {
    ++_progressShown;
    GXActivity::show(true);
    CircleTabService::userCircles(
        this, url, _codeUser, [this, more](CircleTabService::CirclePage page, const ServiceFailure& failure) {
            --_progressShown;
            GXActivity::hide(true);
            if (_table && _table->viewLoadMore()) _table->viewLoadMore()->setHidden(false);
            using Layer = ServiceFailure::Layer;
            if (failure.layer() == Layer::Network || failure.layer() == Layer::HTTPStatus) {
                GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
                return finishLoading();
            }
            if (!failure) {
                _next = page.nextPage;
                if (page.hasList) {
                    if (!more) _rows.clear();
                    _rows.append(page.circles);
                }
            }
            finishLoading();
            reloadTableView();
        });
}

void GXCircleMineViewController::reloadTableView() {
    if (_labBlank) {
        _labBlank->setHidden(!_rows.isEmpty());
        _labBlank->setText(blankText());
    }
    if (_table) _table->reloadTableViewData();
}

void GXCircleMineViewController::finishLoading() {
    if (!_table) return;
    _table->pullRefreshTableViewDidFinishedLoading();
    pf::TableView* list = _table->table();
    list->layoutIfNeeded();  // the reloaded rows give the content height
    _table->setLoadMoreEnabled(list->contentSize().height() >= list->frame().height() && !_next.isEmpty());
    if (_table->viewLoadMore() && _rows.isEmpty()) _table->viewLoadMore()->setHidden(true);
}

int GXCircleMineViewController::numberOfRows(pf::TableView*, int) { return int(_rows.size()); }

pf::TableViewCell* GXCircleMineViewController::cellForRow(pf::TableView* tableView,
                                                          const pf::IndexPath& indexPath) {
    const QString identifier = QString::fromLatin1(kMineCellId);
    auto* cell = qobject_cast<CellForCircleListMine*>(tableView->dequeueReusableCell(identifier));
    if (!cell) {
        cell = new CellForCircleListMine(identifier);
        cell->configureCellBasicInfo();
        cell->imgvBadge()->setImage(pf::Image::named(QStringLiteral("circle_ic_newtrends_short")));
    }
    if (indexPath.row < 0 || indexPath.row >= _rows.size()) return cell;
    cell->loadCircleListData(_rows.at(indexPath.row));
    const int count = int(_rows.size());
    cell->setBackgroundView(GXCell::cellBGForCount(count, indexPath.row, false));
    cell->setSelectedBackgroundView(GXCell::cellBGForCount(count, indexPath.row, true));
    return cell;
}

double GXCircleMineViewController::heightForRow(pf::TableView*, const pf::IndexPath&) {
    return CircleTabMetrics::kListRowHeight;
}

void GXCircleMineViewController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= _rows.size()) return;
    pf::NavigationController* nav = navigationController();
    if (!nav) return;
    auto* page = new GXCircleDetailsViewController();
    page->setCircleId(_rows.at(indexPath.row)->mdlId);
    // An edit on the circle page loads the first page again.
    connect(page, &GXCircleDetailsViewController::circleEdited, this,
            &GXCircleMineViewController::loadMineCircleFromServer);
    nav->pushViewController(page, true);
}

bool GXCircleMineViewController::pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) {
    if (_next.isEmpty()) return false;
    downloadMore();
    return true;
}

bool GXCircleMineViewController::pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView* view) {
    return pullRefreshTableViewDidTriggerUpRefresh(view);
}
