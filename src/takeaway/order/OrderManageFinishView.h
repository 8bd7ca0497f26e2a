#pragma once

#include "takeaway/order/OrderManageListView.h"

// The finished orders (completed and closed).
class OrderManageFinishView final : public OrderManageListView {
    Q_OBJECT
public:
    explicit OrderManageFinishView(const QRectF& frame, QWidget* parent = nullptr);
};
