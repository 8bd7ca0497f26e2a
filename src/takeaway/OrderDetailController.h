#pragma once

#include "kit/GXPullRefreshTableViewDelegate.h"
#include "takeaway/OrderDetailGoodsNameCell.h"
#include "takeaway/TakeawayOrderRules.h"
#include "takeaway/ZuzOraAlertView.h"
#include "takeaway/ZuzOraCommenController.h"

#include <QList>
#include <QPointer>

#include <memory>

class GXPullRefreshTableView;
class OrderTOrder;

class OrderDetailControllerDelegate {
public:
    virtual ~OrderDetailControllerDelegate() = default;
    // An order was cancelled from the detail.
    virtual void didSuccessCancelOrder() {}
};

// One order in full: the header card with its status button, a block per goods item (goods,
// delivery address, receiving person), the shop's address and the buyer's remark. Opened with an
// order id (loaded here) or with the order itself (shown at once); a pull-down loads it anew. An
// order that can still be cancelled is cancelled with one of three reasons.
class OrderDetailController final : public ZuzOraCommenController,
                                    public GXPullRefreshTableViewDelegate,
                                    public ZuzOraAlertViewDelegate,
                                    public GoodsNameCellDelegate {
    Q_OBJECT
    Q_PROPERTY(int orderId READ orderId WRITE setOrderId)
public:
    using Order = std::shared_ptr<OrderTOrder>;

    explicit OrderDetailController(QObject* parent = nullptr);
    ~OrderDetailController() override;

    int orderId() const { return _orderId; }
    void setOrderId(int orderId) { _orderId = orderId; }
    const QList<Order>& orderArray() const { return _orderArray; }
    void setOrderArray(QList<Order> orders) { _orderArray = std::move(orders); }
    // The delegate is a screen (a QObject); it is told nothing once it is gone.
    void setDelegate(OrderDetailControllerDelegate* delegate) {
        _delegate = delegate;
        _delegateObject = dynamic_cast<QObject*>(delegate);
    }

    GXPullRefreshTableView* dataTable() const { return _dataTable; }
    ZuzOraAlertView* reasonSheet() const { return _reasonSheet; }
    // The id refreshing and cancelling address: orderId, else the shown order's own id.
    qint64 addressedOrderId() const;
    const TakeawayOrderRules::DetailSections& sections() const { return _sections; }

    void loadData(bool fromStart) override;
    void cancelButton();
    void didClickAlertButton(int index) override;
    void goodsNameCellDidClickCommentButton(OrderDetailGoodsNameCell* cell) override;

    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView* view) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void loadSectionIndex();
    void finishLoading();
    TakeawayOrderRules::DetailSections::Place placeOf(int section) const;
    std::shared_ptr<OrderTOrderItem> itemOf(const TakeawayOrderRules::DetailSections::Place& place) const;

    int _orderId = 0;
    QList<Order> _orderArray;
    bool _hasOrders = false;
    OrderDetailControllerDelegate* _delegate = nullptr;
    QPointer<QObject> _delegateObject;
    GXPullRefreshTableView* _dataTable = nullptr;
    TakeawayOrderRules::DetailSections _sections;
    QPointer<ZuzOraAlertView> _reasonSheet;
    int _progressShown = 0;
};
