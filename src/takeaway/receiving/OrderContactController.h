#pragma once

#include "commerce/Person.h"
#include "kit/GXPagedList.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "takeaway/ZuzOraCommenController.h"
#include "takeaway/receiving/OrderPersonCell.h"

#include <QPointer>
#include <QVariant>

#include <memory>

namespace pf {
class Button;
}  // namespace pf

// Receives the person chosen for an order.
class OrderContactControllerDelegate {
public:
    virtual ~OrderContactControllerDelegate() = default;
    // The chosen person and the order entry the opener set, unchanged.
    virtual void didSelectContact(const commerce::Person& person, const QVariant& order) = 0;
};

// The user's receiving persons, 15 a page, with add, edit (a swipe row) and delete. With a
// delegate (the order confirmation) a tap on a person hands it back and leaves; without one (the
// user centre) a tap only closes the row. The list loads again on every appearance.
class OrderContactController final : public ZuzOraCommenController,
                                     public OrderAddressCellDelegate,
                                     public pf::AlertViewDelegate {
    Q_OBJECT
public:
    using Person = commerce::Person;
    using List = GXPagedList<Person>;

    explicit OrderContactController(QObject* parent = nullptr);
    ~OrderContactController() override;

    OrderContactControllerDelegate* delegate() const { return _delegate; }
    void setDelegate(OrderContactControllerDelegate* delegate) { _delegate = delegate; }
    // The opener's order entry, handed back with the choice and otherwise not read.
    QVariant orderItem() const { return _orderItem; }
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
    void editButtonClick(OrderPersonCell* cell);
    void deleteButtonClick(OrderPersonCell* cell);
    void addButtonClick();
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    pf::TableViewCell* makeCell(pf::TableView* table, const Person& person, int row);
    QList<OrderPersonCell*> visibleCells() const;

    OrderContactControllerDelegate* _delegate = nullptr;
    QVariant _orderItem;
    QPointer<List> _list;
    pf::Button* _addButton = nullptr;
    int _currentEditIndex = -1;
    QPointer<pf::AlertView> _alert;
    int _progressShown = 0;
};
