#pragma once

#include "commerce/Order.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "takeaway/ZuzOraCommenController.h"

#include <QList>

#include <memory>

class GXPullRefreshTableView;

namespace pf {
class Button;
class Label;
}  // namespace pf

// After a batch of orders: one row per created order (number and amount to pay), the cash
// reminder, and the way on to the order lists or an order's detail. No back button.
class CartCompleteController final : public ZuzOraCommenController, public GXPullRefreshTableViewDelegate {
    Q_OBJECT
public:
    using Order = commerce::Order;

    explicit CartCompleteController(QObject* parent = nullptr);

    const QList<Order>& orderArray() const { return _orderArray; }
    void setOrderArray(QList<Order> orders) { _orderArray = std::move(orders); }
    GXPullRefreshTableView* dataTable() const { return _dataTable; }
    pf::Button* checkButton() const { return _checkButton; }
    pf::Label* infoLabel() const { return _infoLabel; }

    void checkButtonClick();

    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override { return 60; }
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QList<Order> _orderArray;
    GXPullRefreshTableView* _dataTable = nullptr;
    pf::Label* _infoLabel = nullptr;
    pf::Button* _checkButton = nullptr;
};
