#pragma once

#include "interfaces/commerce/Product.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "takeaway/ZuzOraCommenController.h"

#include <QMetaType>

#include <memory>

class GXPullRefreshTableView;

namespace pf {
class Button;
class Label;
}  // namespace pf

// The goods as the openers hand it over by name.
#include "takeaway/TakeawayGoodsValue.h"

// Buying one goods item at once: its shop, the goods row with its tick and quantity (local until
// the preparation), the total and the buy button, which prepares the order and goes on to the
// confirmation.
class CartPrepareController final : public ZuzOraCommenController, public GXPullRefreshTableViewDelegate {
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
    pf::Button* purchaseButton() const { return _purchaseButton; }
    pf::Button* selectButton() const { return _selectButton; }
    pf::Button* plusButton() const { return _plusButton; }
    pf::Button* minusButton() const { return _minusButton; }
    pf::Label* totalLabel() const { return _totalLabel; }
    GXPullRefreshTableView* dataTable() const { return _dataTable; }

    // The quantity changed (the row's plus and minus).
    void cartListNumChanged(int num);
    void selectButtonClick();
    void comfirmButtonClick();
    // Whether the plus button may raise the quantity further: below the stock limit less what
    // was already ordered, or always without such a limit.
    static bool canRaise(const ProductTProduct& product, int num);

    int numberOfRows(pf::TableView* tableView, int section) override { return 2; }
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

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
    bool _quantityTouched = false;
    int _progressShown = 0;
    GXPullRefreshTableView* _dataTable = nullptr;
    pf::Label* _totalLabel = nullptr;
    pf::Button* _purchaseButton = nullptr;
    pf::Button* _selectButton = nullptr;
    pf::Button* _plusButton = nullptr;
    pf::Button* _minusButton = nullptr;
    pf::Label* _numLabel = nullptr;
};
