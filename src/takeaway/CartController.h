#pragma once

#include "kit/GXPullRefreshTableViewDelegate.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "takeaway/CartListCell.h"
#include "takeaway/ZuzOraCommenController.h"

#include <QHash>
#include <QPointer>

#include <memory>

class CartTCart;
class OrderTOrderBatchException;
class CartTCartItem;
class GXPullRefreshTableView;

namespace pf {
class Button;
class ImageView;
}  // namespace pf

// The server cart: its goods by shop, each with a tick and a quantity. Every appearance loads the
// cart again and ticks everything; plus and minus send the quantity at once; the ticked goods can
// be deleted (after a confirmation) or prepared as one order per shop, which opens the order
// confirmation. The ticks are the screen's own, by cart line.
class CartController final : public ZuzOraCommenController,
                             public GXPullRefreshTableViewDelegate,
                             public CartListCellDelegate,
                             public pf::AlertViewDelegate {
    Q_OBJECT
public:
    explicit CartController(QObject* parent = nullptr);
    ~CartController() override;

    std::shared_ptr<CartTCart> cart() const { return _cart; }
    GXPullRefreshTableView* dataTable() const { return _dataTable; }
    CartBottomView* bottomView() const { return _bottomView; }
    pf::ImageView* emptyView() const { return _emptyView; }
    pf::Button* clearButton() const { return _clearButton; }
    pf::AlertView* deleteAlert() const { return _alert; }
    // Whether the cart line is ticked.
    bool isSelected(qint64 itemId) const { return _selected.value(itemId); }
    void setSelected(qint64 itemId, bool selected);
    // The ticked goods' total as the bar shows it.
    float total() const { return _total; }

    void loadData(bool fresh) override;
    void cartListNumChanged(int num) override;
    void cartListTickChanged(CartListCell* cell, bool ticked) override;
    void clearButtonClick();
    void comfirmButtonClick();
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;

    // The list.
    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView* view) override;

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<CartTCartItem> itemAt(int section, int row) const;
    void cartLoaded(std::shared_ptr<CartTCart> cart);
    void finishLoading();
    void showEmptyView();
    void removeSelected();
    void showBatchProblems(const OrderTOrderBatchException& exception);

    GXPullRefreshTableView* _dataTable = nullptr;
    CartBottomView* _bottomView = nullptr;
    pf::ImageView* _emptyView = nullptr;
    pf::Button* _clearButton = nullptr;
    std::shared_ptr<CartTCart> _cart;
    QHash<qint64, bool> _selected;
    float _total = 0;
    quint64 _loadSeq = 0;
    QPointer<pf::AlertView> _alert;
    bool _preparing = false;
};
