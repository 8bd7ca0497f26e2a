/*
 * Shows headline pages in a paging table, one section per page, with the poster as row 0 and the
 * tile rows after it. The first page and the later ones load separately: downloadCulling() is
 * guarded by _request and replaces what is there, downloadMoreCulling() is marked by
 * _didTrigPullUp and appends. Both pass a good reply through readReply(), which also records what
 * to ask for next, and end in finishLoading(). A first page is then stored and the following one
 * fetched ahead.
 */
#include "home/GXTouView.h"

#include "home/CullingCell.h"
#include "home/CullingMetrics.h"
#include "home/HomeService.h"
#include "kit/GXActivity.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXTipView.h"
#include "kit/NSBundleGXExtend.h"
#include "kit/UIScreenExtend.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"

#include <QLoggingCategory>

#include <cmath>

Q_LOGGING_CATEGORY(lcHeadline, "campus.home.headline")

using namespace culling_metrics;

namespace {

const QString kPosterCell = QStringLiteral("postercell");
const QString kCullingCell = QStringLiteral("cullingcell");

QVariantList archivedRow(const QList<GXCullingItem>& row) {
    QVariantList items;
    for (const GXCullingItem& item : row) items.append(item.archived());
    return items;
}

QList<GXCullingItem> rowFromArchive(const QVariantList& archive) {
    QList<GXCullingItem> row;
    for (const QVariant& item : archive) row.append(GXCullingItem::fromArchive(item.toMap()));
    return row;
}

}  // namespace

GXTouView::GXTouView(const QRectF& frame)
    : pf::View(frame), _dataTable(new GXPullRefreshTableView(bounds())) {
    _dataTable->setDelegate(this);
    _dataTable->table()->setPagingEnabled(true);
    _dataTable->table()->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    // The table's own load-more is switched off because loadNextInAdvance() fetches further pages
    // from the scroll callback.
    _dataTable->setLoadMoreEnabled(false);
    if (_dataTable->viewLoadMore()) _dataTable->viewLoadMore()->setHidden(true);
    _dataTable->setAutoLoadMoreEnabed(false);
    _dataTable->setNeedLoadMore(false);
    addSubview(_dataTable);
}

GXTouView::~GXTouView() {
    _dataTable->setDelegate(nullptr);
    // The indicator went up for the first page still loading; its answer never comes.
    if (_request) GXActivity::hide(true);
}

void GXTouView::setDelegate(CullingClicking* delegate) {
    _delegate = delegate;
    // Rows on screen are updated here; others get the delegate when cellForRow() fills them.
    for (pf::TableViewCell* cell : _dataTable->table()->visibleCells())
        if (auto* row = qobject_cast<CullingCell*>(cell)) row->setDelegate(delegate);
}

void GXTouView::didMoveToSuperview() {
    _postArray.clear();
    _pageList.clear();
}

void GXTouView::layoutSubviews() { _dataTable->setFrame(bounds()); }

GXCullingItem GXTouView::placeholderPoster() {
    GXCullingItem poster;
    poster.image = pf::Image::named(kDefaultPosterImage);
    poster.setImageURLString(QStringLiteral("image"));
    poster.width = kQuartersPerRow;
    poster.setSource(QStringLiteral("1"));
    return poster;
}

double GXTouView::posterHeight() {
    return UIScreenExtend::isiPhone5Ratio() ? kPosterTallHeight : kPosterShortHeight;
}

void GXTouView::loadData() {
    if (!_postArray.isEmpty()) return;
    // The stored pages go in first; a successful first reply clears them in readReply() before
    // adding its own.
    loadLocalData();
    downloadCulling();
}

void GXTouView::downloadCulling() {
    // A pull-down during a load adds no request; the answer already awaited ends the list's
    // loading state through finishLoading().
    if (_request) return;
    // A context of its own marks the first-page request apart from next-page loads, and as a child
    // of the view it goes when the view does.
    auto* context = new QObject(this);
    _request = context;
    GXActivity::show(true);
    HomeService::headline(context, [this, context](CullingReply reply, const ServiceFailure& failure) {
        GXActivity::hide(true);
        // The request behind this callback may still use the context, hence deleteLater();
        // _request is cleared at once so that a new load can start.
        context->deleteLater();
        _request = nullptr;
        if (failure) {
            qCInfo(lcHeadline) << "first page failed:" << failure.description();
            GXTipView::tipNetworkFail();
            finishLoading();
            return;
        }
        readReply(reply, ReplyKind::First);
        finishLoading();
        // Stored before the next page is asked for, so _pageList holds only this reply's page.
        saveLocally();
        // This has to follow finishLoading(), which would otherwise clear the _didTrigPullUp that
        // this call sets.
        loadNextInAdvance(true);
    });
}

void GXTouView::loadNextInAdvance(bool force) {
    if (_didTrigPullUp) return;
    if (force) return downloadMoreCulling();
    pf::TableView* table = _dataTable->table();
    // At least 1, so that a table without height does not lead to a division by zero.
    const double pageHeight = std::max(1.0, table->frame().height());
    // Rounding up counts a page as reached once it starts to show: with height 500 and offset 10
    // the page is 1, so with two pages loaded the third is fetched.
    const int page = static_cast<int>(std::ceil(table->contentOffset().y() / pageHeight));
    if (page + 1 >= _pageList.size()) downloadMoreCulling();
}

void GXTouView::downloadMoreCulling() {
    // An empty _nextPage means there is nothing more to load. A failed load leaves it unchanged,
    // so the next try asks for the same page.
    if (_nextPage.isEmpty()) return;
    _didTrigPullUp = true;
    HomeService::cullingNextPage(_nextPage, this, [this](CullingReply reply, const ServiceFailure& failure) {
        if (failure) {
            qCInfo(lcHeadline) << "next page failed:" << failure.description();
            GXTipView::tipNetworkFail();
        } else {
            readReply(reply, ReplyKind::Next);
        }
        finishLoading();
    });
}

void GXTouView::readReply(const CullingReply& reply, ReplyKind kind) {
    if (kind == ReplyKind::First) {
        _postArray.clear();
        _pageList.clear();
    }
    if (!reply.rows.isEmpty()) {
        Page page;
        page.poster = placeholderPoster();
        // _pageList.size() is the index the new page will get, and it wraps around: with 3
        // posters, the fourth page (index 3) takes poster 0. This reply's own posters are appended
        // only afterwards.
        if (kind == ReplyKind::Next && !_postArray.isEmpty())
            page.poster = _postArray.at(_pageList.size() % _postArray.size());
        page.rows = reply.rows;
        _pageList.append(page);
    }
    _postArray.append(reply.posters);
    // A first page without a poster list keeps the placeholder, so that every page has its poster.
    if (kind == ReplyKind::First && reply.hasPosterList && !_pageList.isEmpty()) {
        const int index = _pageList.size() - 1;
        _pageList.last().poster = index < _postArray.size() ? _postArray.at(index) : placeholderPoster();
    }
    _nextPage = reply.nextPage;
}

void GXTouView::finishLoading() {
    _dataTable->pullRefreshTableViewDidFinishedLoading();
    pf::TableView* table = _dataTable->table();
    const double least = table->frame().height() + kHeadlineExtraContent;
    if (table->contentSize().height() < least)
        table->setContentSize(QSizeF(table->contentSize().width(), least));
    // Cleared last, so after a next page the scroll callbacks during the reload cannot ask for
    // another.
    _didTrigPullUp = false;
}

void GXTouView::saveLocally() const {
    // With no page to store, the earlier archive stays as it is.
    if (_pageList.isEmpty()) return;
    QVariantList pages;
    for (const Page& page : _pageList.mid(0, kStoredPages)) {
        QVariantList rows;
        for (const auto& row : page.rows) rows.append(QVariant(archivedRow(row)));
        // A dictionary per page: the curated list screen stores bare rows (lists) under the same key.
        pages.append(QVariantMap{{"poster", page.poster.archived()}, {"rows", rows}});
    }
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setObject(pages, kStoreKey);
    defaults.setObject(NSBundleGXExtend::appVersion(), kStoreVersionKey);
    defaults.synchronize();
}

void GXTouView::loadLocalData() {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    const QVariant stored = defaults.objectForKey(kStoreKey);
    // An archive from another application version is not read but removed.
    if (defaults.objectForKey(kStoreVersionKey).toString() == NSBundleGXExtend::appVersion()) {
        for (const QVariant& entry : stored.toList()) {
            if (entry.typeId() != QMetaType::QVariantMap) continue;  // a row of the curated list screen
            const QVariantMap archive = entry.toMap();
            Page page;
            page.poster = GXCullingItem::fromArchive(archive.value("poster").toMap());
            for (const QVariant& row : archive.value("rows").toList())
                page.rows.append(rowFromArchive(row.toList()));
            _pageList.append(page);
        }
    } else {
        defaults.removeObjectForKey(kStoreKey);
        defaults.synchronize();
    }
    _dataTable->reloadTableViewData();
}

int GXTouView::numberOfSections(pf::TableView*) { return _pageList.size(); }

int GXTouView::numberOfRows(pf::TableView*, int section) {
    return section < _pageList.size() ? 1 + _pageList.at(section).rows.size() : 0;
}

pf::TableViewCell* GXTouView::cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    const bool poster = indexPath.row == 0;
    const QString identifier = poster ? kPosterCell : kCullingCell;
    auto* cell = qobject_cast<CullingCell*>(tableView->dequeueReusableCell(identifier));
    if (!cell) cell = new CullingCell(identifier);
    cell->setGap(0);
    cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
    cell->setDelegate(_delegate);
    const Page& page = _pageList.at(indexPath.section);
    // Row 0 is the poster, so table row 1 shows rows.at(0).
    cell->setArrItems(poster ? QList<GXCullingItem>{page.poster} : page.rows.at(indexPath.row - 1));
    return cell;
}

double GXTouView::heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    if (indexPath.row == 0) return posterHeight();
    // A poster and kTileRowsPerPage tile rows fill the table's height exactly, in step with its
    // paging: height 500, poster 200 and 3 rows would give 100 each.
    return (tableView->frame().height() - posterHeight()) / kTileRowsPerPage;
}

void GXTouView::pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) { downloadCulling(); }

void GXTouView::pullRefreshTableViewDidScroll(pf::TableView*) { loadNextInAdvance(false); }
