#include "home/GXCullingController.h"

#include "home/ActivityHold.h"
#include "home/CullingAdCell.h"
#include "home/CullingCell.h"
#include "home/CullingDispatch.h"
#include "home/CullingMetrics.h"
#include "home/CullingReply.h"
#include "home/CullingSquareView.h"
#include "home/HomeService.h"
#include "kit/GXAppContext.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXTipView.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "router/GXWebviewController.h"
#include "router/ObjectLink.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCullingList, "campus.home.cullinglist")

using namespace culling_metrics;

GXCullingController::GXCullingController(QObject* parent) : GXObjectJumpController(parent) {
    setStrPageName(QStringLiteral("精选"));
}

GXCullingController::~GXCullingController() {
    if (_table) _table->setDelegate(nullptr);
    stopRequestInCell();
}

void GXCullingController::loadView() {
    GXObjectJumpController::loadView();
    navbar()->setTitle(QStringLiteral("黑板报"));
    _table = new GXPullRefreshTableView(contentRect());
    _table->table()->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _table->setDelegate(this);
    view()->addSubview(_table);
}

void GXCullingController::viewDidLoad() {
    GXObjectJumpController::viewDidLoad();
    loadLocalData();
    if (_table->viewLoadMore()) _table->viewLoadMore()->setHidden(true);
    GXAppContext* context = GXAppContext::shared();
    if (context && context->isRefreshTable()) downloadCulling();
    if (context) context->refreshMessagesBadge();
}

void GXCullingController::stopRequestInCell() {
    if (!_table) return;
    // The rows the list holds now, without asking it to lay anything out.
    for (CullingCell* row : _table->table()->findChildren<CullingCell*>()) row->clearRequest();
    for (CullingAdCell* banner : _table->table()->findChildren<CullingAdCell*>()) banner->clearRequest();
}

void GXCullingController::downloadCulling() {
    if (!isViewLoaded() || _request) return;
    auto* context = new QObject(this);
    _request = context;
    auto hold = ActivityHold::show();
    HomeService::bestIndex(context, [this, hold, context](CullingReply reply, const ServiceFailure& failure) {
        if (_table->viewLoadMore()) _table->viewLoadMore()->setHidden(false);
        hold->release();
        context->deleteLater();
        _request = nullptr;
        if (failure) {
            qCInfo(lcCullingList) << "first page failed:" << failure.description();
            GXTipView::tipNetworkFail();
            return finishLoading();
        }
        readReply(reply, ReplyKind::First);
        finishLoading();
        saveLocally();
    });
}

void GXCullingController::downloadMoreCulling() {
    if (_nextPage.isEmpty()) return finishLoading();
    auto hold = ActivityHold::show();
    HomeService::cullingNextPage(
        _nextPage, this, [this, hold](CullingReply reply, const ServiceFailure& failure) {
            hold->release();
            if (failure) {
                qCInfo(lcCullingList) << "next page failed:" << failure.description();
                GXTipView::tipNetworkFail();
                return finishLoading();
            }
            readReply(reply, ReplyKind::Next);
            finishLoading();
            saveLocally();
        });
}

void GXCullingController::readReply(const CullingReply& reply, ReplyKind kind) {
    if (kind == ReplyKind::First) _arrList.clear();
    for (QList<GXCullingItem> row : reply.rows) {
        if (row.isEmpty()) continue;
        for (GXCullingItem& item : row) item.setSource(QString());  // this list names no source
        _arrList.append(row);
    }
    _nextPage = reply.nextPage;
}

void GXCullingController::finishLoading() {
    _table->pullRefreshTableViewDidFinishedLoading();
    pf::TableView* table = _table->table();
    _table->setLoadMoreEnabled(table->contentSize().height() >= table->frame().height() &&
                               !_nextPage.isEmpty());
}

void GXCullingController::saveLocally() const {
    if (_arrList.isEmpty()) return;
    QVariantList rows;
    for (const auto& row : _arrList.mid(0, kStoredRows)) {
        QVariantList items;
        for (const GXCullingItem& item : row) items.append(item.archived());
        rows.append(QVariant(items));
    }
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setObject(rows, kStoreKey);
    defaults.synchronize();
}

void GXCullingController::loadLocalData() {
    const QVariant stored = pf::UserDefaults::standardUserDefaults().objectForKey(kStoreKey);
    for (const QVariant& entry : stored.toList()) {
        if (entry.typeId() != QMetaType::QVariantList) continue;  // a page of the headline
        QList<GXCullingItem> row;
        for (const QVariant& item : entry.toList()) row.append(GXCullingItem::fromArchive(item.toMap()));
        if (!row.isEmpty()) _arrList.append(row);
    }
    _table->reloadTableViewData();
}

void GXCullingController::cullingSquareViewDidClicked(CullingSquareView* view) {
    const GXCullingItem& item = view->cullingitem();
    switch (item.cullingType()) {
        case ObjectLink::WebPage: {
            pf::NavigationController* nav = navigationController();
            if (!nav) return;
            auto* web = new GXWebviewController();
            web->setUrl(item.cullingid());
            nav->pushViewController(web, true);
            return;
        }
        case ObjectLink::Post:
        case ObjectLink::Activity:
        case ObjectLink::Subject:
        case ObjectLink::Album:
        case ObjectLink::Circle:
        case ObjectLink::User:
        case ObjectLink::Live:
            return CullingDispatch::open(*this, item);
        default:
            return;
    }
}

int GXCullingController::numberOfSections(pf::TableView*) { return _arrList.size(); }

int GXCullingController::numberOfRows(pf::TableView*, int) { return 1; }

pf::TableViewCell* GXCullingController::cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    const QString identifier = QStringLiteral("cullingcell");
    auto* cell = qobject_cast<CullingCell*>(tableView->dequeueReusableCell(identifier));
    if (!cell) cell = new CullingCell(identifier);
    cell->setGap(0);
    cell->setDelegate(this);
    cell->setArrItems(_arrList.value(indexPath.section));
    cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
    return cell;
}

double GXCullingController::heightForRow(pf::TableView*, const pf::IndexPath&) { return kCullingRowHeight; }

void GXCullingController::pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) {
    downloadCulling();
}

bool GXCullingController::pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) {
    downloadMoreCulling();
    return true;
}

bool GXCullingController::pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView*) {
    downloadMoreCulling();
    return true;
}
