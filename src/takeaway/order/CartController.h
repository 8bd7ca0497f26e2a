#pragma once

#include "commerce/Cart.h"
#include "kit/GXRefreshTable.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "takeaway/TakeawayPageList.h"
#include "takeaway/ZuzOraCommenController.h"
#include "takeaway/order/CartListCell.h"

#include <QHash>
#include <QPointer>

#include <memory>

class ZuzOraInfoView;

namespace pf {
class Button;
class ImageView;
}  // namespace pf

// The server cart: its goods by shop, each with a tick and a quantity. Every appearance loads the
// cart again and ticks everything; plus and minus send the quantity at once; the ticked goods can
// be deleted (after a confirmation) or prepared as one order per shop, which opens the order
// confirmation. The ticks are the screen's own, by cart line. The shops are the rows of a
// refresh table, each a section of its heading and its lines.
class CartController final : public ZuzOraCommenController,
                             public CartListCellDelegate,
                             public pf::AlertViewDelegate,
                             public TakeawayPageSections {
    Q_OBJECT
public:
    explicit CartController(QObject* parent = nullptr);
    ~CartController() override;

    std::shared_ptr<commerce::Cart> cart() const { return _cart; }
    // A shop of the cart (its section) and the cart it belongs to.
    struct Part {
        int section = 0;
        std::shared_ptr<commerce::Cart> cart;
    };
    using List = GXRefreshTable<Part>;
    List* list() const { return _list; }
    GXPullRefreshTableView* dataTable() const { return _list ? _list->tableView() : nullptr; }
    CartBottomView* bottomView() const { return _bottomView; }
    pf::ImageView* emptyView() const { return _emptyView; }
    pf::Button* clearButton() const { return _clearButton; }
    pf::AlertView* deleteAlert() const { return _alert; }
    // The batch-error sheet while it shows.
    ZuzOraInfoView* batchSheet() const { return _batchSheet; }
    // Whether the cart line is ticked.
    bool isSelected(qint64 itemId) const { return _selected.value(itemId); }
    void setSelected(qint64 itemId, bool selected);
    // The ticked goods' total as the bar shows it.
    float total() const { return _totalPrice; }

    void loadData(bool fresh) override;
    void cartListNumChanged(int num) override;
    void cartListTickChanged(CartListCell* cell, bool ticked) override;
    void cartListLineChanged(CartListCell* cell, const commerce::Cart::Line& line) override;
    void clearButtonClick();
    void comfirmButtonClick();
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    const commerce::Cart::Line* itemAt(int section, int row) const;
    void cartLoaded();
    static QList<Part> partsOf(const std::shared_ptr<commerce::Cart>& cart);
    int rowsInSection(int section) const override;
    pf::TableViewCell* cellAt(pf::TableView* table, const pf::IndexPath& indexPath) override;
    double heightAt(const pf::IndexPath& indexPath) const override;
    void tappedAt(const pf::IndexPath& indexPath) override;
    void finishLoading();
    void showEmptyView();
    void removeSelected();
    // The batch-error sheet over the screen: each reason on a numbered line.
    void showBatchProblems(const QStringList& problems);

    List* _list = nullptr;
    CartBottomView* _bottomView = nullptr;
    pf::ImageView* _emptyView = nullptr;
    pf::Button* _clearButton = nullptr;
    std::shared_ptr<commerce::Cart> _cart;
    QHash<qint64, bool> _selected;
    float _totalPrice = 0;
    QPointer<pf::AlertView> _alert;
    QPointer<ZuzOraInfoView> _batchSheet;
    bool _preparing = false;
};
