/*
 * Pages through curated headlines in one table, where a page is a poster row followed by its tile
 * rows. loadData() shows the stored pages and asks for the first page; the loader turns a reply
 * into rows, place() merges them under a poster, and pageAnswered() stores the first page and asks
 * for the next. The list holds the rows flat and pageList() regroups them, so a poster row has to
 * come before its tiles. _postArray collects the posters received, from which later pages take
 * theirs in turn.
 */
#include "headlines/GXTouView.h"

#include "headlines/CullingCell.h"
#include "headlines/CullingMetrics.h"
#include "headlines/HeadlineService.h"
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

namespace {

// A reply as rows: first the poster row, which carries the reply's posters, then its tile rows.
QList<GXTouView::Row> pageRowsOf(const CullingReply& reply) {
    QList<GXTouView::Row> rows;
    // The head holds no items and is not shown: place() takes it off the page and builds the
    // visible poster row itself. A reply with three tile rows thus gives four rows here.
    GXTouView::Row head;
    head.poster = true;
    head.hasPosterList = reply.hasPosterList;
    head.replyPosters = reply.posters;
    rows.append(head);
    for (const auto& tiles : reply.rows) rows.append(GXTouView::Row{false, tiles, false, {}});
    return rows;
}

}  // namespace

GXTouView::GXTouView(const QRectF& frame)
    : pf::View(frame), _list(new List(bounds(), GXPageCursor::Shape::Path)) {
    // Pages go on while the server names the next one, whatever their size.
    _list->setPageSize(0);
    // The next page comes quietly while the reader scrolls: only the first page shows the progress
    // indicator, which would otherwise cover the list being scrolled.
    _list->setShowsOlderProgress(false);
    _list->setLoader([this](const GXPageCursor& at, List::Done done) {
        auto answer = [done](CullingReply reply, const ServiceFailure& failure) {
            if (failure) return done({}, failure);
            done(pageRowsOf(reply), failure, reply.nextPage);
        };
        if (at.isNewer())
            HeadlineService::headline(this, answer);
        else
            HeadlineService::cullingNextPage(at.path, this, answer);
    });
    _list->setMerge([this](QList<Row>& rows, QList<Row> page, const GXPageCursor& cursor) {
        place(rows, std::move(page), cursor);
    });
    _list->setCellMaker([this](pf::TableView* table, const Row& row, int) { return makeCell(table, row); });
    _list->setRowHeight([this](const Row& row, int) {
        if (row.poster) return posterHeight();
        // A poster and kTileRowsPerPage tile rows together fill the table's height, which matches
        // the paging set below. With a height of 500 and a poster of 200, the tile rows share 300.
        return (_list->table()->frame().height() - posterHeight()) / kTileRowsPerPage;
    });
    _list->setOnLoaded(
        [this](const GXPageCursor& cursor, const ServiceFailure& failure) { pageAnswered(cursor, failure); });
    _list->setOnScroll([this](pf::TableView*) { loadNextInAdvance(false); });
    pf::TableView* table = _list->table();
    table->setPagingEnabled(true);
    table->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    // Pages load as the reader moves, never from a footer.
    _list->setLoadsBeyondEnd(false);
    addSubview(_list);
}

GXTouView::~GXTouView() = default;

void GXTouView::setDelegate(CullingClicking* delegate) {
    _delegate = delegate;
    // Cells on screen got the earlier delegate from makeCell(); cells made or reused later take
    // the new one there.
    for (pf::TableViewCell* cell : _list->table()->visibleCells())
        if (auto* row = qobject_cast<CullingCell*>(cell)) row->setDelegate(delegate);
}

void GXTouView::didMoveToSuperview() {
    // With the posters gone, the next loadData() does not return early and fills the list again.
    _postArray.clear();
    _list->mutableRows().clear();
}

void GXTouView::layoutSubviews() { _list->setFrame(bounds()); }

QList<GXTouView::Page> GXTouView::pageList() const {
    QList<Page> pages;
    for (const Row& row : _list->rows()) {
        if (row.poster) {
            // A poster row without items gives an empty poster; tile rows ahead of the first
            // poster row belong to no page and are left out.
            pages.append(Page{row.items.value(0), {}});
        } else if (!pages.isEmpty()) {
            pages.last().rows.append(row.items);
        }
    }
    return pages;
}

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
    // Stored pages do not fill _postArray, so the download below starts even when they are shown.
    if (!_postArray.isEmpty()) return;
    loadLocalData();
    downloadCulling();
}

void GXTouView::downloadCulling() { _list->loadNewer(); }

void GXTouView::loadNextInAdvance(bool force) {
    if (didTrigPullUp()) return;
    if (force) return downloadMoreCulling();
    pf::TableView* table = _list->table();
    // At least 1, so that a table without a height does not cause a division by zero.
    const double pageHeight = std::max(1.0, table->frame().height());
    // Rounding up counts a partly scrolled page as reached: at height 500, offset 600 gives 1.2
    // and so page 2, counted from 0. With three pages, 2 + 1 >= 3 asks for the next one.
    const int page = static_cast<int>(std::ceil(table->contentOffset().y() / pageHeight));
    if (page + 1 >= pageList().size()) downloadMoreCulling();
}

void GXTouView::downloadMoreCulling() { _list->loadOlder(); }

void GXTouView::place(QList<Row>& rows, QList<Row> page, const GXPageCursor& cursor) {
    const bool first = cursor.replaces;
    if (first) {
        _postArray.clear();
        rows.clear();
    }
    // Only the head's posters and flag are used. A page with nothing after the head adds no rows,
    // yet its posters still join _postArray.
    const Row head = page.isEmpty() ? Row{} : page.takeFirst();
    int pages = 0;
    int lastPoster = -1;
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows.at(i).poster) continue;
        ++pages;
        lastPoster = i;
    }
    if (!page.isEmpty()) {
        GXCullingItem poster = placeholderPoster();
        // pages counts the poster rows already listed, so it is the new page's index from 0,
        // wrapped round the posters: with three posters, page 2 takes poster 2 and page 3 takes
        // poster 0.
        if (!first && !_postArray.isEmpty()) poster = _postArray.at(pages % _postArray.size());
        lastPoster = static_cast<int>(rows.size());
        rows.append(Row{true, {poster}, false, {}});
        rows.append(std::move(page));
        ++pages;
    }
    _postArray.append(head.replyPosters);
    // A first page without a poster list keeps the placeholder, so that every page has its poster.
    if (first && head.hasPosterList && lastPoster >= 0) {
        // The rows were cleared for a first page, so pages is 1 and index 0: the page gets the
        // reply's first poster, or the placeholder when the poster list is empty.
        const int index = pages - 1;
        rows[lastPoster].items = {index < _postArray.size() ? _postArray.at(index) : placeholderPoster()};
    }
}

void GXTouView::pageAnswered(const GXPageCursor& cursor, const ServiceFailure& failure) {
    finishLoading();
    if (failure) {
        qCInfo(lcHeadline) << (cursor.isNewer() ? "first page failed:" : "next page failed:")
                           << failure.description();
        // The list speaks for a transport failure; a reply it cannot read says the same.
        if (!failure.isTransport()) GXTipView::tipNetworkFail();
        return;
    }
    if (!cursor.isNewer()) return;
    saveLocally();
    // Forced, so the scroll position is not checked. The answer to this request returns at the
    // test above, so loading does not run on through all the pages.
    loadNextInAdvance(true);
}

void GXTouView::finishLoading() {
    _list->reloadRows();
    pf::TableView* table = _list->table();
    // Measured after the reload, so that the new rows count; content already taller than this
    // keeps its height.
    const double least = table->frame().height() + kHeadlineExtraContent;
    if (table->contentSize().height() < least)
        table->setContentSize(QSizeF(table->contentSize().width(), least));
}

void GXTouView::saveLocally() const {
    const QList<Page> shown = pageList();
    // With nothing to store, the pages saved earlier stay as they are.
    if (shown.isEmpty()) return;
    QVariantList pages;
    for (const Page& page : shown.mid(0, kStoredPages)) {
        QVariantList rows;
        for (const auto& row : page.rows) rows.append(QVariant(archivedRow(row)));
        // A dictionary per page: the curated list screen stores bare rows (lists) under the same key.
        pages.append(QVariantMap{{"poster", page.poster.archived()}, {"rows", rows}});
    }
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setObject(pages, kStoreKey);
    // loadLocalData() accepts the pages only when this version equals the running one, so both
    // keys are written together.
    defaults.setObject(NSBundleGXExtend::appVersion(), kStoreVersionKey);
    defaults.synchronize();
}

void GXTouView::loadLocalData() {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    const QVariant stored = defaults.objectForKey(kStoreKey);
    if (defaults.objectForKey(kStoreVersionKey).toString() == NSBundleGXExtend::appVersion()) {
        for (const QVariant& entry : stored.toList()) {
            if (entry.typeId() != QMetaType::QVariantMap) continue;  // a row of the curated list screen
            const QVariantMap archive = entry.toMap();
            QList<Row>& rows = _list->mutableRows();
            // Rows go back in the order place() makes them, poster first, so that pageList() can
            // group them again.
            rows.append(Row{true, {GXCullingItem::fromArchive(archive.value("poster").toMap())}, false, {}});
            for (const QVariant& row : archive.value("rows").toList())
                rows.append(Row{false, rowFromArchive(row.toList()), false, {}});
        }
    } else {
        // Pages stored under another app version are dropped unread.
        defaults.removeObjectForKey(kStoreKey);
        defaults.synchronize();
    }
    _list->reloadRows();
}

pf::TableViewCell* GXTouView::makeCell(pf::TableView* tableView, const Row& row) {
    const QString identifier = row.poster ? kPosterCell : kCullingCell;
    auto* cell = qobject_cast<CullingCell*>(tableView->dequeueReusableCell(identifier));
    if (!cell) cell = new CullingCell(identifier);
    cell->setGap(0);
    cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
    // A reused cell may still hold the delegate and items of an earlier row, so both are set on
    // each use.
    cell->setDelegate(_delegate);
    cell->setArrItems(row.items);
    return cell;
}

#include "moc_GXTouView.cpp"
