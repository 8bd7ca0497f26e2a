/*
 * Fixes the base list's query to the open statuses and their sort; the true passes its load
 * results to the delegate.
 */
#include "takeaway/order/OrderManageProcessingView.h"

#include "takeaway/order/TakeawayOrderRules.h"

OrderManageProcessingView::OrderManageProcessingView(const QRectF& frame, QWidget* parent)
    : OrderManageListView(frame, TakeawayOrderRules::openStatuses(), TakeawayOrderRules::kOpenSort, true,
                          parent) {}

#include "moc_OrderManageProcessingView.cpp"
