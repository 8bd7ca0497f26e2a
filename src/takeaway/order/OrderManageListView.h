#pragma once

#include "commerce/Order.h"
#include "kit/GXPagedList.h"
#include "platform/View.h"

#include <QPointer>

#include <memory>
#include <vector>

class OrderViewDelegate {
public:
    virtual ~OrderViewDelegate() = default;
    // An order row was tapped.
    virtual void navigateToOrderDetail(qint64 orderId) = 0;
    // A load of the open-orders list ended.
    virtual void finishLoading(bool success) = 0;
};

// One of the two order lists: its orders of some statuses, 15 a page from the offset of the
// orders held, on the kit's paged list (a pull-down loads the first page again).
class OrderManageListView : public pf::View {
    Q_OBJECT
public:
    using Order = commerce::Order;
    using List = GXPagedList<Order>;

    OrderManageListView(const QRectF& frame, std::vector<qint32> statuses, qint32 sort, bool reportsLoads,
                        QWidget* parent = nullptr);

    void setDelegate(OrderViewDelegate* delegate) { _delegate = delegate; }
    List* list() const { return _list; }
    // The orders the server counts for the query, as the last page announced.
    int totalCount() const { return _list ? int(_list->announcedTotal().value_or(0)) : 0; }
    const QList<Order>& orderArray() const { return _list->rows(); }
    // true: the first page, replacing the orders; false: the next page.
    void loadData(bool fromStart);

    static constexpr double kRowHeight = 97;

protected:
    void didMoveToSuperview() override;

private:
    std::vector<qint32> _statuses;
    qint32 _sort;
    bool _reportsLoads;
    OrderViewDelegate* _delegate = nullptr;
    QPointer<List> _list;
};
