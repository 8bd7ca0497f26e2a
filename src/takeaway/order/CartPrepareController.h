#pragma once

#include "kit/GXSectionedTable.h"
#include "takeaway/ZuzOraCommenController.h"
#include "takeaway/order/CartListCell.h"

#include <QMetaType>
#include <QPointer>

#include <memory>

namespace pf {
class Button;
class Label;
}  // namespace pf

// The goods as the openers hand it over by name.
#include "takeaway/goods/TakeawayGoodsValue.h"

// Buying one goods item at once: its shop's heading, the cart's goods row with its tick and
// quantity (local until the preparation), the cart's bar with the total and the buy button, which
// prepares the order and goes on to the confirmation.
class CartPrepareController final : public ZuzOraCommenController, public CartListCellDelegate {
    Q_OBJECT
    Q_PROPERTY(TakeawayGoods product READ product WRITE setProduct)
public:
    explicit CartPrepareController(QObject* parent = nullptr);
    ~CartPrepareController() override;

    TakeawayGoods product() const { return _product; }
    void setProduct(TakeawayGoods product) { _product = std::move(product); }

    int num() const { return _num; }
    bool isSelected() const { return _selected; }
    float total() const;
    CartBottomView* bottomView() const { return _bottomView; }
    pf::Button* purchaseButton() const;
    // The goods row once the list made it, and its controls.
    CartListCell* goodsCell() const { return _cell.data(); }
    pf::Button* selectButton() const;
    pf::Button* plusButton() const;
    pf::Button* minusButton() const;
    pf::Label* totalLabel() const;
    GXSectionedTable* dataTable() const { return _dataTable; }

    // The row's quantity changed (plus, minus or a tick).
    void cartListNumChanged(int num) override;
    void cartListTickChanged(CartListCell* cell, bool ticked) override;
    // Turns the goods' tick (the row's tick button).
    void selectButtonClick();
    void comfirmButtonClick();

    // The list's one section: the shop's heading, then the goods row.
    int numberOfRows(pf::TableView* tableView, int section) { return 2; }
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath);
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath);
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void refresh();
    void showProgress();
    void hideProgress();

    TakeawayGoods _product;
    int _num = 1;
    bool _selected = true;
    int _progressShown = 0;
    GXSectionedTable* _dataTable = nullptr;
    CartBottomView* _bottomView = nullptr;
    QPointer<CartListCell> _cell;
};
