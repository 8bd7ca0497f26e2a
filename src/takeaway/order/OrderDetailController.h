#pragma once

#include "commerce/Order.h"
#include "kit/GXRefreshTable.h"
#include "takeaway/TakeawayPageList.h"
#include "takeaway/ZuzOraAlertView.h"
#include "takeaway/ZuzOraCommenController.h"
#include "takeaway/order/OrderDetailGoodsNameCell.h"
#include "takeaway/order/TakeawayOrderRules.h"

#include <QList>
#include <QPointer>

#include <memory>

class OrderDetailControllerDelegate {
public:
    virtual ~OrderDetailControllerDelegate() = default;
    // An order was cancelled from the detail.
    virtual void didSuccessCancelOrder() {}
};

// One order in full: the header card with its status button, a block per goods item (goods,
// delivery address, receiving person), the shop's address and the buyer's remark. Opened with an
// order id (loaded here) or with the order itself (shown at once); a pull-down loads it anew. The
// sections are the rows of the kit's refresh table. An order that can still be cancelled is
// cancelled with one of three reasons.
class OrderDetailController final : public ZuzOraCommenController,
                                    public ZuzOraAlertViewDelegate,
                                    public GoodsNameCellDelegate,
                                    public TakeawayPageSections {
    Q_OBJECT
    Q_PROPERTY(qint64 orderId READ orderId WRITE setOrderId)
public:
    using Order = commerce::Order;

    explicit OrderDetailController(QObject* parent = nullptr);
    ~OrderDetailController() override;

    qint64 orderId() const { return _orderId; }
    void setOrderId(qint64 orderId) { _orderId = orderId; }
    const QList<Order>& orderArray() const { return _orderArray; }
    void setOrderArray(QList<Order> orders) { _orderArray = std::move(orders); }
    // The delegate is a screen (a QObject); it is told nothing once it is gone.
    void setDelegate(OrderDetailControllerDelegate* delegate) {
        _delegate = delegate;
        _delegateObject = dynamic_cast<QObject*>(delegate);
    }

    // A section of the detail and the orders it belongs to.
    struct Part {
        int section = 0;
        QList<Order> orders;
    };
    using List = GXRefreshTable<Part>;
    List* list() const { return _list; }
    GXPullRefreshTableView* dataTable() const { return _list ? _list->tableView() : nullptr; }
    ZuzOraAlertView* reasonSheet() const { return _reasonSheet; }
    // The id refreshing and cancelling address: orderId, else the shown order's own id.
    qint64 addressedOrderId() const;
    const TakeawayOrderRules::DetailSections& sections() const { return _sections; }

    void loadData(bool fromStart) override;
    void cancelButton();
    void didClickAlertButton(int index) override;
    void goodsNameCellDidClickCommentButton(OrderDetailGoodsNameCell* cell) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void loadSectionIndex();
    void finishLoading();
    static QList<Part> partsOf(const QList<Order>& orders);
    int rowsInSection(int section) const override;
    pf::TableViewCell* cellAt(pf::TableView* table, const pf::IndexPath& indexPath) override;
    double heightAt(const pf::IndexPath& indexPath) const override;
    double headerHeightOf(int section) const override;
    pf::View* headerOf(int section) const override;
    void tappedAt(const pf::IndexPath& indexPath) override;
    TakeawayOrderRules::DetailSections::Place placeOf(int section) const;
    std::optional<commerce::OrderLine> itemOf(const TakeawayOrderRules::DetailSections::Place& place) const;

    qint64 _orderId = 0;
    QList<Order> _orderArray;
    bool _hasOrders = false;
    OrderDetailControllerDelegate* _delegate = nullptr;
    QPointer<QObject> _delegateObject;
    List* _list = nullptr;
    TakeawayOrderRules::DetailSections _sections;
    QPointer<ZuzOraAlertView> _reasonSheet;
    int _progressShown = 0;
};
