/*
 * Fixes the base list's query to the finished statuses and their sort; the false keeps its load
 * results from the delegate.
 */
#include "takeaway/order/OrderManageFinishView.h"

#include "takeaway/order/TakeawayOrderRules.h"

OrderManageFinishView::OrderManageFinishView(const QRectF& frame, QWidget* parent)
    : OrderManageListView(frame, TakeawayOrderRules::finishedStatuses(), TakeawayOrderRules::kFinishedSort,
                          false, parent) {}

#include "moc_OrderManageFinishView.cpp"
