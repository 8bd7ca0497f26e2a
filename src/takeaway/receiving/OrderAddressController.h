#pragma once

#include "commerce/Address.h"
#include "kit/GXPagedList.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "takeaway/ZuzOraCommenController.h"
#include "takeaway/receiving/OrderAddressCell.h"

#include <QPointer>
#include <QVariant>

#include <memory>

namespace pf {
class Button;
}  // namespace pf

// Receives the address chosen for an order.
class OrderAddressControllerDelegate {
public:
    virtual ~OrderAddressControllerDelegate() = default;
    // The chosen address and the order entry the opener set, unchanged.
    virtual void didSelectAddress(const commerce::Address& address, const QVariant& order) = 0;
};

// The user's delivery addresses for a shop (shopId; 0 for all of them), 15 a page, with add, edit
// (a swipe row) and delete. With a delegate (the order confirmation) a tap on an address hands it
// back and leaves; without one (the user centre) a tap only closes the row. The list loads again
// on every appearance.
class OrderAddressController final : public ZuzOraCommenController,
                                     public OrderAddressCellDelegate,
                                     public pf::AlertViewDelegate {
    Q_OBJECT
public:
    using Address = commerce::Address;
    using List = GXPagedList<Address>;

    explicit OrderAddressController(QObject* parent = nullptr);
    ~OrderAddressController() override;

    OrderAddressControllerDelegate* delegate() const { return _delegate; }
    void setDelegate(OrderAddressControllerDelegate* delegate) { _delegate = delegate; }
    // The opener's order entry, handed back with the choice and otherwise not read.
    QVariant orderItem() const { return _orderItem; }
    // The shop whose addresses are listed (0: all of them); new addresses are for its schools.
    Q_PROPERTY(qint64 shopId READ shopId WRITE setShopId)
    qint64 shopId() const { return _shopId; }
    void setShopId(qint64 shopId) { _shopId = shopId; }
    void setOrderItem(const QVariant& order) { _orderItem = order; }

    List* list() const { return _list; }
    // The rows the server counts, as the last page announced.
    int totalCount() const { return _list ? int(_list->announcedTotal().value_or(0)) : 0; }
    int currentEditIndex() const { return _currentEditIndex; }
    pf::Button* addButton() const { return _addButton; }
    pf::AlertView* deleteAlert() const { return _alert; }

    void loadData(bool fresh) override;
    void addressCellOpen(int index) override;
    void addressCellTapped(int index) override;
    void editButtonClick(OrderAddressCell* cell);
    void deleteButtonClick(OrderAddressCell* cell);
    void addButtonClick();
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    pf::TableViewCell* makeCell(pf::TableView* table, const Address& address, int row);
    QList<OrderAddressCell*> visibleCells() const;

    OrderAddressControllerDelegate* _delegate = nullptr;
    QVariant _orderItem;
    qint64 _shopId = 0;
    QPointer<List> _list;
    pf::Button* _addButton = nullptr;
    int _currentEditIndex = -1;
    QPointer<pf::AlertView> _alert;
    int _progressShown = 0;
};
