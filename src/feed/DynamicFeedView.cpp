/*
 * Connects the kit's paged list to feed items: the constructor gives it callbacks for the page
 * stamp, the cell, the row height and the tap, and the list calls them with an item. Computed
 * heights are kept by item address beside a weak pointer to the item, so setItems clears them
 * while appendItems leaves those of the earlier rows in place. The cell and tap callbacks read the
 * delegate when they run, so it can be set after construction.
 */
#include "feed/DynamicFeedView.h"

#include "feed/DynamicAllViewDelegate.h"
#include "feeditems/GXDCellHeights.h"
#include "feeditems/GXDynamicKinds.h"
#include "feeditems/GXFeedItem.h"
#include "kit/GXCell.h"
#include "kit/GXPullRefreshTableView.h"
#include "platform/TableView.h"
#include "services/ServiceFailure.h"

DynamicFeedView::DynamicFeedView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent), _list(new List(QRectF(QPointF(), frame.size()))) {
    _list->setSectionPerRow(true);
    // The 5-point gap between rows is left clear: no view is needed to show nothing (a view per
    // section would cost a widget per item).
    _list->setSectionHeader(5, [] { return nullptr; });
    _list->setRefreshFromStart(true);
    // A null item or an invalid stamp gives "0". A double is written with no decimals because the
    // variant's own text may use exponent form: 1700000000000.0 becomes "1700000000000".
    _list->setStamp([](const GXDynamicPtr& item) {
        if (!item || !item->timestamp.isValid()) return QStringLiteral("0");
        const QVariant& value = item->timestamp;
        return value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'f', 0)
                                                   : value.toString();
    });
    _list->setCellMaker([this](pf::TableView* table, const GXDynamicPtr& item, int) -> pf::TableViewCell* {
        if (!item) return GXCell::blankCell();
        return GXDynamicKinds::cellForRow(table, GXFeedItem::of(item), _delegate);
    });
    _list->setRowHeight([this](const GXDynamicPtr& item, int) { return rowHeight(item); });
    _list->setTap([this](const GXDynamicPtr& item, int) {
        if (item && _delegate) _delegate->navigateToDynamicDetail(item);
    });
    addSubview(_list);
}

DynamicFeedView::~DynamicFeedView() = default;

void DynamicFeedView::didMoveToSuperview() { setItems({}); }

void DynamicFeedView::setItems(const QList<GXDynamicPtr>& items) {
    _list->mutableRows() = items;
    _heights.clear();
}

void DynamicFeedView::appendItems(const QList<GXDynamicPtr>& items) { _list->mutableRows().append(items); }

double DynamicFeedView::rowHeight(const GXDynamicPtr& item) {
    if (!item) return 0;
    auto found = _heights.constFind(item.get());
    // A height kept for an item that is gone is not this item's, even at the same address.
    if (found != _heights.constEnd() && found->item.lock() == item) return found->height;
    // With 20 rows the sweep runs once more than 2 * 20 + 64 = 104 heights are kept. It removes
    // only entries whose item no longer exists, so the rows still in the list keep theirs.
    if (_heights.size() > 2 * items().size() + kSpareHeights)
        _heights.removeIf([](const std::pair<const GXDynamic* const&, Height&>& kept) {
            return kept.second.item.expired();
        });
    const double height = GXDCellHeights::heightForDynamic(item);
    // Inserting also replaces an old entry left at the same address by an item that is gone.
    _heights.insert(item.get(), {item, height});
    return height;
}

pf::TableViewCell* DynamicFeedView::makeCell(const GXDynamicPtr& item) {
    return item ? GXDynamicKinds::makeCell(GXFeedItem::of(item)) : GXCell::blankCell();
}

void DynamicFeedView::layoutSubviews() { _list->setFrame(QRectF(QPointF(), frame().size())); }

#include "moc_DynamicFeedView.cpp"
