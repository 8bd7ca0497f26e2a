/*
 * Fetches orders page by page from TakeawayService and shows them as tappable rows. The
 * constructor wires the paged list with callbacks for loading, load results, cells and taps; the
 * first load waits until the view has a superview. Load results and taps go to the delegate, which
 * is looked up at the moment of each call and may be null.
 */
#include "takeaway/order/OrderManageListView.h"

#include "platform/TableView.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/order/OrderManageCell.h"

OrderManageListView::OrderManageListView(const QRectF& frame, std::vector<qint32> statuses, qint32 sort,
                                         bool reportsLoads, QWidget* parent)
    : pf::View(frame, parent), _statuses(std::move(statuses)), _sort(sort), _reportsLoads(reportsLoads) {
    _list = new List(bounds(), GXPageCursor::Shape::Offset);
    _list->setPageSize(TakeawayService::kOrderPageSize);
    _list->setBackgroundColor(Qt::transparent);
    _list->table()->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _list->table()->setTableFooterView(new pf::View(QRectF(0, 0, 320, 10)));
    // Paging goes on while fewer orders are held than the server counts for the query.
    _list->setEndsAtTotal(true);
    _list->setLoader([this](const GXPageCursor& at, List::Done done) {
        // A newer cursor starts again at offset 0; otherwise the request goes on from the cursor's
        // offset.
        TakeawayService::orderPage(this, _statuses, at.isNewer() ? 0 : at.offset, _sort,
                                   [done](commerce::Page<Order> page, const ServiceFailure& failure) {
                                       if (failure) return done({}, failure, GXPageTotal());
                                       done(page.items, failure, GXPageTotal(page.total));
                                   });
    });
    _list->setOnLoaded([this](const GXPageCursor&, const ServiceFailure& failure) {
        if (!_reportsLoads || !_delegate) return;
        if (!failure) return _delegate->finishLoading(true);
        // A failure is reported only while no row is held, so a failed further page doesn't put
        // the screen into its failure state over orders already shown.
        if (_list->rowCount() == 0) _delegate->finishLoading(false);
    });
    _list->setCellMaker([](pf::TableView* table, const Order& order, int) -> pf::TableViewCell* {
        const QString identifier = QStringLiteral("manageCell");
        auto* cell = qobject_cast<OrderManageCell*>(table->dequeueReusableCell(identifier));
        if (!cell) cell = new OrderManageCell(identifier);
        // Set on new and dequeued cells alike, since a reused cell was filled for another row.
        cell->setOrderItem(order);
        return cell;
    });
    _list->setRowHeight(kRowHeight);
    _list->setTap([this](const Order& order, int) {
        if (_delegate) _delegate->navigateToOrderDetail(order.id);
    });
    addSubview(_list);
}

void OrderManageListView::loadData(bool fromStart) {
    if (fromStart) {
        _list->loadFirstPage();
    } else {
        _list->loadOlder();
    }
}

void OrderManageListView::didMoveToSuperview() {
    // A move can also leave the view without a superview; the other checks stop a second load
    // while rows are held or one is running.
    if (superview() && _list->rowCount() == 0 && !_list->isLoading()) loadData(true);
}

#include "moc_OrderManageListView.cpp"
