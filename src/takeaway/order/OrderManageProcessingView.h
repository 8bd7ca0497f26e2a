#pragma once

#include "takeaway/order/OrderManageListView.h"

// The open orders (to pay, awaiting shipment, shipped), newest first; its loads tell the screen.
class OrderManageProcessingView final : public OrderManageListView {
    Q_OBJECT
public:
    explicit OrderManageProcessingView(const QRectF& frame, QWidget* parent = nullptr);
};
