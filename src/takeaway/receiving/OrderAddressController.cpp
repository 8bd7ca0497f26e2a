/*
 * Shows a paged address list and turns taps, edits and deletions on its rows into actions. Rows
 * are known by index only, so the code checks hasRow before it reads an address. Each appearance
 * reloads from the start, which brings in what the pushed add or edit form changed. Deleting takes
 * two steps: deleteButtonClick notes the row and asks, and clickedButtonAtIndex acts on the
 * answer.
 */
#include "takeaway/receiving/OrderAddressController.h"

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
#include "takeaway/receiving/OrderAddAddressController.h"
#include "takeaway/receiving/OrderReceivingList.h"

OrderAddressController::OrderAddressController(QObject* parent) : ZuzOraCommenController(parent) {}

OrderAddressController::~OrderAddressController() {
    // The alert can outlive this controller and would otherwise still call it as its delegate.
    if (_alert) _alert->setDelegate(nullptr);
    OrderReceivingList::giveBackProgress(&_progressShown);
}

void OrderAddressController::loadView() {
    ZuzOraCommenController::loadView();
    _addButton = OrderReceivingList::dress(this, QStringLiteral("收货地址"), [this] { addButtonClick(); });

    _list = OrderReceivingList::make<Address, TakeawayService::AddressPage>(
        this, contentRect(),
        [this](int offset, TakeawayService::Done<TakeawayService::AddressPage> done) {
            // _shopId is read at each request, not when the list is made, so a changed shop
            // applies from the next page fetched.
            TakeawayService::addressPage(this, _shopId, offset, std::move(done));
        },
        QStringLiteral("点击右上角添加收货地址"), OrderAddressCell::kHeight);
    _list->setCellMaker([this](pf::TableView* table, const Address& address, int row) {
        return makeCell(table, address, row);
    });
    view()->addSubview(_list);
}

void OrderAddressController::viewWillAppear(bool animated) {
    ZuzOraCommenController::viewWillAppear(animated);
    loadData(true);
}

void OrderAddressController::loadData(bool fresh) {
    view();  // the list is made with the view
    OrderReceivingList::load(this, _list.data(), fresh);
}

pf::TableViewCell* OrderAddressController::makeCell(pf::TableView* table, const Address& address, int row) {
    auto* cell =
        OrderReceivingList::swipeCell<OrderAddressCell>(table, QStringLiteral("addressCell"), this, row);
    cell->setAddressStr(address.address);
    return cell;
}

QList<OrderAddressCell*> OrderAddressController::visibleCells() const {
    return OrderReceivingList::visibleCells<OrderAddressCell>(_list.data());
}

void OrderAddressController::addressCellOpen(int index) {
    OrderReceivingList::closeOthers<OrderAddressCell>(_list.data(), index);
}

void OrderAddressController::addressCellTapped(int index) {
    OrderReceivingList::closeRow<OrderAddressCell>(_list.data(), index);
    // The row has been closed by now, which is all that a tap does without a delegate.
    if (!_delegate || !_list || !_list->hasRow(index)) return;
    // The delegate gets the address before the pop, while this controller and its list still
    // exist.
    _delegate->didSelectAddress(_list->rowAt(index), _orderItem);
    if (navigationController()) navigationController()->popViewController(true);
}

void OrderAddressController::editButtonClick(OrderAddressCell* cell) {
    // Ignores the button unless the row is swiped open.
    if (!cell->isShowingEdit() || !_list || !_list->hasRow(cell->index())) return;
    cell->closeEdit();
    auto* form = new OrderAddAddressController();
    form->setIsAdd(false);
    form->setShopId(_shopId);
    form->setAddressItem(_list->rowAt(cell->index()));
    if (navigationController()) navigationController()->pushViewController(form, true);
}

void OrderAddressController::deleteButtonClick(OrderAddressCell* cell) {
    // The row stays open behind the question.
    if (!cell->isShowingEdit()) return;
    // Kept in a member because the answer comes later and brings only the alert and a button
    // index.
    _currentEditIndex = cell->index();
    // Detaches an earlier question, whose answer would otherwise be applied to the new row.
    if (_alert) _alert->setDelegate(nullptr);
    _alert = OrderReceivingList::askDelete(this);
}

void OrderAddressController::clickedButtonAtIndex(pf::AlertView* alert, int index) {
    // An answer from any alert but the latest is dropped.
    if (alert != _alert) return;
    _alert = nullptr;
    // Button 1 confirms; any other leaves the address alone. The list may have changed while the
    // question was open, so the row is checked again.
    if (index != 1 || !_list || !_list->hasRow(_currentEditIndex)) return;
    OrderReceivingList::remove(_list.data(), _list->rowAt(_currentEditIndex), &_progressShown,
                               [this](qint64 id, TakeawayService::Changed done) {
                                   TakeawayService::deleteAddress(this, id, std::move(done));
                               });
}

void OrderAddressController::addButtonClick() {
    // No address is set here, so the form has none to start from, unlike in editButtonClick.
    auto* form = new OrderAddAddressController();
    form->setIsAdd(true);
    form->setShopId(_shopId);
    if (navigationController()) navigationController()->pushViewController(form, true);
}

#include "moc_OrderAddressController.cpp"
