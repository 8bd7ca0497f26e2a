/*
 * Shows the delivery addresses of one shop in a paged list and lets the user choose, add, edit or
 * delete one. For each page the loader stores the server's count in _totalCount, which the end
 * rule then compares with the rows held, and the loaded hook settles the loading or error view.
 * Cells carry only their row index, so a tap or button leads back to an address through the list,
 * after a check that the row still exists. A delete takes three steps: the button stores the
 * index, the alert's answer picks the address, and the service's answer removes it.
 */
#include "takeaway/OrderAddressController.h"

#include "interfaces/commerce/Receiving.h"
#include "kit/GXActivity.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "takeaway/OrderAddAddressController.h"
#include "takeaway/TakeawayPickLook.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/ZuzOraLoadingView.h"

OrderAddressController::OrderAddressController(QObject* parent) : ZuzOraCommenController(parent) {}

OrderAddressController::~OrderAddressController() {
    // An alert can still be open here; without this, its answer would reach a destroyed
    // controller.
    if (_alert) _alert->setDelegate(nullptr);
    // Each delete still waiting for its answer has one GXActivity::show outstanding, and this
    // hides as many: with two deletes under way, _progressShown goes 2, 1, 0.
    while (_progressShown > 0) {
        --_progressShown;
        GXActivity::hide(true);
    }
}

void OrderAddressController::loadView() {
    ZuzOraCommenController::loadView();
    view()->setBackgroundColor(UIColorHex::hexChangeFloat(QStringLiteral("efeeec")));
    navbar()->setTitle(QStringLiteral("收货地址"));
    _addButton = new pf::Button(QRectF(276, 3.5, 43, 36.5));
    _addButton->setImage(pf::Image::named(QStringLiteral("com_bt_add_normal.png")));
    _addButton->setImage(pf::Image::named(QStringLiteral("com_bt_add_pressed.png")),
                         pf::Control::Highlighted);
    _addButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { addButtonClick(); });
    navbar()->addSubview(_addButton);

    _list = new List(contentRect(), GXPageCursor::Shape::Offset);
    _list->setPageSize(TakeawayService::kReceivingPageSize);
    _list->setShowsProgress(false);
    _list->setLoader([this](const GXPageCursor& at, List::Done done) {
        TakeawayService::addressPage(
            this, _shopId, at.offset,
            [this, done](TakeawayService::AddressPage page, const ServiceFailure& failure) {
                // Without a page the rows stay empty and go on together with the failure. Null
                // entries are dropped because makeCell dereferences each address.
                List::Rows rows;
                if (page) {
                    // Set before done is called, so the end rule judges this page by its own
                    // total. A failed answer leaves the earlier total in place.
                    _totalCount = static_cast<qint32>(page->total());
                    if (page->items())
                        for (const auto& address : *page->items())
                            if (address) rows.append(address);
                }
                done(rows, failure);
            });
    });
    // More pages while fewer addresses are held than the server counts.
    _list->setEndRule([this](const GXPageCursor& cursor, int count, int rowsBefore, bool) {
        // A replacing page counts alone, a further page adds to the rows before it. With 20 rows
        // held, 10 more and a total of 30, held is 30 and the list ends. An empty page ends it
        // whatever the total says, or the list could go on asking for rows that never come.
        const int held = cursor.replaces ? count : rowsBefore + count;
        return count == 0 || held >= _totalCount;
    });
    _list->setOnLoaded([this](const GXPageCursor&, const ServiceFailure& failure) {
        // The error view is only for an empty list; when a reload fails over existing rows, those
        // rows stay in view.
        if (failure && _list->rowCount() == 0)
            showErrorView();
        else
            hideLoadingView();
    });
    _list->setCellMaker([this](pf::TableView* table, const Address& address, int row) {
        return makeCell(table, address, row);
    });
    _list->setRowHeight(OrderAddressCell::kHeight);
    _list->setBlankText(QStringLiteral("点击右上角添加收货地址"));
    _list->table()->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _list->table()->setBackgroundColor(Qt::transparent);
    view()->addSubview(_list);
}

void OrderAddressController::viewWillAppear(bool animated) {
    ZuzOraCommenController::viewWillAppear(animated);
    // Runs at each appearance, so changes made in a pushed form show once the user comes back.
    loadData(true);
}

void OrderAddressController::loadData(bool fresh) {
    view();  // the list is made with the view
    if (!_list) return;
    if (_list->rowCount() == 0) showLoadingView();
    // A fresh load overtakes whatever runs; the overtaken answer is dropped, so rows never double.
    if (fresh)
        _list->loadFirstPage();
    else
        _list->loadOlder();
}

pf::TableViewCell* OrderAddressController::makeCell(pf::TableView* table, const Address& address, int row) {
    // The cast gives null both for an empty reuse pool and for a cell of another type; either way
    // a new cell is made.
    auto* cell = qobject_cast<OrderAddressCell*>(table->dequeueReusableCell(QStringLiteral("addressCell")));
    if (!cell) {
        cell = new OrderAddressCell();
        cell->setDelegate(this);
        // Connected once, when the cell is made, since a reused cell keeps its actions. The lambda
        // holds the cell rather than the row, and the handler reads the index at the moment of the
        // click.
        cell->editButton()->addAction(pf::Control::TouchUpInside,
                                      [this, cell](pf::Control*) { editButtonClick(cell); });
        cell->deleteButton()->addAction(pf::Control::TouchUpInside,
                                        [this, cell](pf::Control*) { deleteButtonClick(cell); });
    }
    // Must be set on each reuse: the tap, edit and delete handlers all find their address by this
    // index.
    cell->setIndex(row);
    cell->setAddressStr(TakeawayPickLook::text(address->address()));
    return cell;
}

QList<OrderAddressCell*> OrderAddressController::visibleCells() const {
    QList<OrderAddressCell*> cells;
    if (!_list) return cells;
    for (auto* cell : _list->table()->visibleCells())
        if (auto* row = qobject_cast<OrderAddressCell*>(cell)) cells.append(row);
    return cells;
}

void OrderAddressController::addressCellOpen(int index) {
    // Leaves at most one visible row open: for index 3, each visible cell but row 3 is closed.
    for (auto* cell : visibleCells())
        if (cell->index() != index) cell->closeEdit();
}

void OrderAddressController::addressCellTapped(int index) {
    for (auto* cell : visibleCells())
        if (cell->index() == index) cell->closeEdit();
    // With no delegate a tap only closes the row and the screen stays. The row check covers a cell
    // whose address has left the list.
    if (!_delegate || !_list || !_list->hasRow(index)) return;
    _delegate->didSelectAddress(_list->rowAt(index), _orderItem);
    if (navigationController()) navigationController()->popViewController(true);
}

void OrderAddressController::editButtonClick(OrderAddressCell* cell) {
    // The button counts only while the row is open, so a click during or after closing does
    // nothing.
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
    // Only the index is kept while the question is open; the address is looked up once the user
    // confirms.
    _currentEditIndex = cell->index();
    // Cuts off an earlier question, so only the newest alert can answer.
    if (_alert) _alert->setDelegate(nullptr);
    _alert = new pf::AlertView(QString(), QStringLiteral("你确定要删除吗"), this, QStringLiteral("取消"),
                               {QStringLiteral("确认")});
    _alert->show();
}

void OrderAddressController::clickedButtonAtIndex(pf::AlertView* alert, int index) {
    if (alert != _alert) return;
    _alert = nullptr;
    // Only index 1, the confirm button, goes on. The list may have been reloaded under the
    // question, so the row is checked again.
    if (index != 1 || !_list || !_list->hasRow(_currentEditIndex)) return;
    const Address address = _list->rowAt(_currentEditIndex);
    // Raised together with show and lowered together with hide; the destructor relies on the two
    // staying in step.
    ++_progressShown;
    GXActivity::show(true);
    TakeawayService::deleteAddress(this, static_cast<qint32>(address->id0()),
                                   [this, address](std::monostate, const ServiceFailure& failure) {
                                       --_progressShown;
                                       GXActivity::hide(true);
                                       if (failure || !_list) return;
                                       // Removes by value and not by index, as rows can shift
                                       // before the answer arrives. The rows are changed behind
                                       // the table's back, hence the reload that follows.
                                       _list->mutableRows().removeAll(address);
                                       _list->table()->reloadData();
                                       GXTipView::showWithTitle(QStringLiteral("删除成功"));
                                   });
}

void OrderAddressController::addButtonClick() {
    auto* form = new OrderAddAddressController();
    form->setIsAdd(true);
    form->setShopId(_shopId);
    if (navigationController()) navigationController()->pushViewController(form, true);
}
