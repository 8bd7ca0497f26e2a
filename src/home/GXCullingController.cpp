/*
 * Shows curated entries as rows of tiles in one paged list and opens what a tapped tile links to.
 * loadView has to run first: it builds the list and hands it the loader, the cell maker and the
 * answer handler. viewDidLoad then fills the list from the user defaults and may ask for the first
 * page. Replies pass through tileRowsOf on their way into the list, and after a page that succeeds
 * the top rows are written back to the defaults.
 */
#include "home/GXCullingController.h"

#include "headlines/CullingCell.h"
#include "headlines/CullingMetrics.h"
#include "headlines/CullingReply.h"
#include "headlines/CullingSquareView.h"
#include "headlines/HeadlineService.h"
#include "home/CullingAdCell.h"
#include "home/CullingDispatch.h"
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

// The list may have gone with the view by now; stopRequestInCell then returns at once.
GXCullingController::~GXCullingController() { stopRequestInCell(); }

namespace {

// A reply's rows of tiles as this list shows them: no empty row, no source.
QList<GXCullingController::Row> tileRowsOf(const CullingReply& reply) {
    QList<GXCullingController::Row> rows;
    // Each row is copied, so clearing the sources leaves the reply as it was. Three rows with one
    // empty give two, and a page may even come out empty while its next address is still passed
    // on.
    for (GXCullingController::Row row : reply.rows) {
        if (row.isEmpty()) continue;
        for (GXCullingItem& item : row) item.setSource(QString());  // this list names no source
        rows.append(row);
    }
    return rows;
}

}  // namespace

void GXCullingController::loadView() {
    GXObjectJumpController::loadView();
    navbar()->setTitle(QStringLiteral("黑板报"));
    _list = new List(contentRect(), GXPageCursor::Shape::Path);
    // Pages go on while the server names the next one, whatever their size; the footer shows
    // once the rows fill the list.
    _list->setPageSize(0);
    _list->setMoreOnlyWhenFilled(true);
    _list->setSectionPerRow(true);
    // Both requests share one answer handler, and done is called on failure as well as on success.
    // at.path is the address an earlier reply named, so it is used just for the pages after the
    // first.
    _list->setLoader([this](const GXPageCursor& at, List::Done done) {
        auto answer = [done](CullingReply reply, const ServiceFailure& failure) {
            if (failure) return done({}, failure);
            done(tileRowsOf(reply), failure, reply.nextPage);
        };
        if (at.isNewer())
            HeadlineService::bestIndex(this, answer);
        else
            HeadlineService::cullingNextPage(at.path, this, answer);
    });
    _list->setCellMaker([this](pf::TableView* table, const Row& row, int) { return makeCell(table, row); });
    _list->setRowHeight(kCullingRowHeight);
    _list->setOnLoaded(
        [this](const GXPageCursor& cursor, const ServiceFailure& failure) { pageAnswered(cursor, failure); });
    _list->table()->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    view()->addSubview(_list);
}

void GXCullingController::viewDidLoad() {
    GXObjectJumpController::viewDidLoad();
    // The stored rows go in before a request is sent, so there is something to show while it runs.
    // Without a context, or with isRefreshTable false, the page stays with those rows.
    loadLocalData();
    GXAppContext* context = GXAppContext::shared();
    if (context && context->isRefreshTable()) downloadCulling();
    if (context) context->refreshMessagesBadge();
}

void GXCullingController::stopRequestInCell() {
    if (!_list) return;
    // The rows the list holds now, without asking it to lay anything out.
    for (CullingCell* row : _list->table()->findChildren<CullingCell*>()) row->clearRequest();
    for (CullingAdCell* banner : _list->table()->findChildren<CullingAdCell*>()) banner->clearRequest();
}

void GXCullingController::downloadCulling() {
    if (!isViewLoaded() || !_list) return;
    _list->loadNewer();
}

void GXCullingController::downloadMoreCulling() {
    if (_list) _list->loadOlder();
}

void GXCullingController::pageAnswered(const GXPageCursor& cursor, const ServiceFailure& failure) {
    if (failure) {
        qCInfo(lcCullingList) << (cursor.isNewer() ? "first page failed:" : "next page failed:")
                              << failure.description();
        // The list speaks for a transport failure; a reply it cannot read says the same.
        if (!failure.isTransport()) GXTipView::tipNetworkFail();
        return;
    }
    // Both first and further pages end here, and saveLocally reads the list's own rows, so it
    // relies on the new page being among them.
    saveLocally();
}

void GXCullingController::saveLocally() const {
    // With nothing to show, the rows stored earlier are kept.
    if (!_list || _list->rows().isEmpty()) return;
    QVariantList rows;
    // mid stops at the end of the list: 45 rows store the first 20, 7 rows store all 7.
    for (const auto& row : _list->rows().mid(0, kStoredRows)) {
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
        // Rows are appended to what the list holds, so this is meant for a list that is still
        // empty. reloadRows must follow, because the rows are changed here behind the table's
        // back.
        if (!row.isEmpty()) _list->mutableRows().append(row);
    }
    _list->reloadRows();
}

void GXCullingController::cullingSquareViewDidClicked(CullingSquareView* view) {
    const GXCullingItem& item = view->cullingitem();
    switch (item.cullingType()) {
        // For a web page the cullingid is the address itself, so it is opened here and not through
        // CullingDispatch.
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

pf::TableViewCell* GXCullingController::makeCell(pf::TableView* tableView, const Row& row) {
    const QString identifier = QStringLiteral("cullingcell");
    auto* cell = qobject_cast<CullingCell*>(tableView->dequeueReusableCell(identifier));
    if (!cell) cell = new CullingCell(identifier);
    // A reused cell still carries the settings of its former row, so they are set again for reused
    // and new cells alike.
    cell->setGap(0);
    cell->setDelegate(this);
    cell->setArrItems(row);
    cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
    return cell;
}

#include "moc_GXCullingController.cpp"
