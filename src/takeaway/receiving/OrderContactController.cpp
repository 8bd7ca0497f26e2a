/*
 * Lists the receiving persons and turns what the user does on a row into a choice, an edit or a
 * deletion. Loading, swiping and deleting run through the OrderReceivingList templates, which call
 * back into editButtonClick(), deleteButtonClick() and the delegate methods here. Rows are
 * addressed by index, and the index is checked against the list before a person is read from it. A
 * deletion spans two calls: deleteButtonClick() stores the index and asks, clickedButtonAtIndex()
 * acts on the answer.
 */
#include "takeaway/receiving/OrderContactController.h"

#include "kit/GXActivity.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/ZuzOraLoadingView.h"
#include "takeaway/order/TakeawayPickLook.h"
#include "takeaway/receiving/OrderAddContactController.h"
#include "takeaway/receiving/OrderReceivingList.h"

OrderContactController::OrderContactController(QObject* parent) : ZuzOraCommenController(parent) {}

OrderContactController::~OrderContactController() {
    // The alert holds this screen as its delegate, so a question still open must not answer to a
    // destroyed object.
    if (_alert) _alert->setDelegate(nullptr);
    OrderReceivingList::giveBackProgress(&_progressShown);
}

void OrderContactController::loadView() {
    ZuzOraCommenController::loadView();
    _addButton = OrderReceivingList::dress(this, QStringLiteral("收货人"), [this] { addButtonClick(); });

    _list = OrderReceivingList::make<Person, TakeawayService::PersonPage>(
        this, contentRect(),
        [this](int offset, TakeawayService::Done<TakeawayService::PersonPage> done) {
            TakeawayService::personPage(this, offset, std::move(done));
        },
        QStringLiteral("点击右上角添加收货人"), OrderPersonCell::kHeight);
    _list->setCellMaker(
        [this](pf::TableView* table, const Person& person, int row) { return makeCell(table, person, row); });
    view()->addSubview(_list);
}

void OrderContactController::viewWillAppear(bool animated) {
    ZuzOraCommenController::viewWillAppear(animated);
    // Loading fresh here makes a person just added or edited on the pushed form show up on return;
    // the list starts over from its first page.
    loadData(true);
}

void OrderContactController::loadData(bool fresh) {
    view();  // the list is made with the view
    OrderReceivingList::load(this, _list.data(), fresh);
}

pf::TableViewCell* OrderContactController::makeCell(pf::TableView* table, const Person& person, int row) {
    auto* cell =
        OrderReceivingList::swipeCell<OrderPersonCell>(table, QStringLiteral("contactCell"), this, row);
    cell->setName(person.name, person.telephone);
    return cell;
}

QList<OrderPersonCell*> OrderContactController::visibleCells() const {
    return OrderReceivingList::visibleCells<OrderPersonCell>(_list.data());
}

void OrderContactController::addressCellOpen(int index) {
    OrderReceivingList::closeOthers<OrderPersonCell>(_list.data(), index);
}

void OrderContactController::addressCellTapped(int index) {
    OrderReceivingList::closeRow<OrderPersonCell>(_list.data(), index);
    // The row closes even when nothing follows. Without a delegate the tap ends here, as it does
    // for an index the list does not hold.
    if (!_delegate || !_list || !_list->hasRow(index)) return;
    // The choice is handed over before the pop, while the list and the order entry still belong to
    // a live screen.
    _delegate->didSelectContact(_list->rowAt(index), _orderItem);
    if (navigationController()) navigationController()->popViewController(true);
}

void OrderContactController::editButtonClick(OrderPersonCell* cell) {
    if (!cell->isShowingEdit() || !_list || !_list->hasRow(cell->index())) return;
    cell->closeEdit();
    auto* form = new OrderAddContactController();
    form->setIsAdd(false);
    form->setPersonItem(_list->rowAt(cell->index()));
    if (navigationController()) navigationController()->pushViewController(form, true);
}

void OrderContactController::deleteButtonClick(OrderPersonCell* cell) {
    if (!cell->isShowingEdit()) return;
    cell->closeEdit();
    // The answer arrives later and carries no row, so the index is kept until then.
    _currentEditIndex = cell->index();
    // A question asked earlier loses its delegate, so the newest one is what can answer.
    if (_alert) _alert->setDelegate(nullptr);
    _alert = OrderReceivingList::askDelete(this);
}

void OrderContactController::clickedButtonAtIndex(pf::AlertView* alert, int index) {
    // An answer counts when it comes from the alert on record; _alert is then cleared, which ends
    // the question whichever button was pressed.
    if (alert != _alert) return;
    _alert = nullptr;
    // Index 1 is the confirming button; another answer deletes nothing.
    if (index != 1 || !_list || !_list->hasRow(_currentEditIndex)) return;
    OrderReceivingList::remove(_list.data(), _list->rowAt(_currentEditIndex), &_progressShown,
                               [this](qint64 id, TakeawayService::Changed done) {
                                   TakeawayService::deletePerson(this, id, std::move(done));
                               });
}

void OrderContactController::addButtonClick() {
    auto* form = new OrderAddContactController();
    form->setIsAdd(true);
    if (navigationController()) navigationController()->pushViewController(form, true);
}

#include "moc_OrderContactController.cpp"
