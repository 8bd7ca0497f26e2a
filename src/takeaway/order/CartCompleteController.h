#pragma once

#include "commerce/Order.h"
#include "kit/GXSectionedTable.h"
#include "takeaway/ZuzOraCommenController.h"

#include <QList>

#include <memory>

namespace pf {
class Button;
class Label;
}  // namespace pf

// After a batch of orders: one row per created order (number and amount to pay), the cash
// reminder, and the way on to the order lists or an order's detail. No back button.
class CartCompleteController final : public ZuzOraCommenController {
    Q_OBJECT
public:
    using Order = commerce::Order;

    explicit CartCompleteController(QObject* parent = nullptr);

    const QList<Order>& orderArray() const { return _orderArray; }
    void setOrderArray(QList<Order> orders) { _orderArray = std::move(orders); }
    GXSectionedTable* dataTable() const { return _dataTable; }
    pf::Button* checkButton() const { return _checkButton; }
    pf::Label* infoLabel() const { return _infoLabel; }

    void checkButtonClick();

    // The list's one section: a row per order.
    int numberOfRows(pf::TableView* tableView, int section);
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath);
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) { return 60; }
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QList<Order> _orderArray;
    GXSectionedTable* _dataTable = nullptr;
    pf::Label* _infoLabel = nullptr;
    pf::Button* _checkButton = nullptr;
};
