/*
 * Shows the user's receiving persons in a paged list, where one can be chosen for an order item,
 * added, edited or deleted. Data flows from the service through the loader into the list, which
 * calls back for the end rule, the cells and the loading or error view. User actions flow the
 * other way: a cell reports its index, and the handler turns it into a person only if the list
 * still has that row. _currentEditIndex and _alert link a delete click to its later answer, and
 * _progressShown tracks the activity indicator until the service replies.
 */
#include "takeaway/OrderContactController.h"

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
#include "takeaway/OrderAddContactController.h"
#include "takeaway/TakeawayPickLook.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/ZuzOraLoadingView.h"

OrderContactController::OrderContactController(QObject* parent) : ZuzOraCommenController(parent) {}

OrderContactController::~OrderContactController() {
    // The alert holds this controller as its delegate and may outlast it, so the link is cut
    // first.
    if (_alert) _alert->setDelegate(nullptr);
    // Balances the shows of deletes that have not been answered; otherwise the indicator would
    // stay up after the screen is gone.
    while (_progressShown > 0) {
        --_progressShown;
        GXActivity::hide(true);
    }
}

void OrderContactController::loadView() {
    ZuzOraCommenController::loadView();
    view()->setBackgroundColor(UIColorHex::hexChangeFloat(QStringLiteral("efeeec")));
    navbar()->setTitle(QStringLiteral("收货人"));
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
        // Persons are fetched by offset alone; unlike addresses, they are not tied to a shop.
        TakeawayService::personPage(
            this, at.offset, [this, done](TakeawayService::PersonPage page, const ServiceFailure& failure) {
                List::Rows rows;
                if (page) {
                    // The end rule reads this total, so it has to be in place before done hands
                    // over the rows. It is left alone when no page came.
                    _totalCount = static_cast<qint32>(page->total());
                    // Both the item list and its entries may be null: a missing list gives no
                    // rows, and a null person is skipped so that makeCell can dereference without
                    // a check.
                    if (page->items())
                        for (const auto& person : *page->items())
                            if (person) rows.append(person);
                }
                done(rows, failure);
            });
    });
    // More pages while fewer persons are held than the server counts.
    _list->setEndRule([this](const GXPageCursor& cursor, int count, int rowsBefore, bool) {
        // For a first page only the new rows count, as the old ones are replaced: 10 rows of a
        // total of 25 leave more to load, then 10 + 10 = 20 still does, and 20 + 5 = 25 ends the
        // list. A page with no rows ends it at once.
        const int held = cursor.replaces ? count : rowsBefore + count;
        return count == 0 || held >= _totalCount;
    });
    _list->setOnLoaded([this](const GXPageCursor&, const ServiceFailure& failure) {
        // A failure with rows still on screen goes to the else branch, which also takes away any
        // loading view.
        if (failure && _list->rowCount() == 0)
            showErrorView();
        else
            hideLoadingView();
    });
    _list->setCellMaker(
        [this](pf::TableView* table, const Person& person, int row) { return makeCell(table, person, row); });
    _list->setRowHeight(OrderPersonCell::kHeight);
    _list->setBlankText(QStringLiteral("点击右上角添加收货人"));
    _list->table()->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _list->table()->setBackgroundColor(Qt::transparent);
    view()->addSubview(_list);
}

void OrderContactController::viewWillAppear(bool animated) {
    ZuzOraCommenController::viewWillAppear(animated);
    // Starts again from the first page at each appearance, including the return from the add or
    // edit form.
    loadData(true);
}

void OrderContactController::loadData(bool fresh) {
    view();  // the list is made with the view
    if (!_list) return;
    // The loading view comes up only when there is nothing to show; the loaded hook takes it down
    // or puts the error view in its place.
    if (_list->rowCount() == 0) showLoadingView();
    // A fresh load overtakes whatever runs; the overtaken answer is dropped, so rows never double.
    if (fresh)
        _list->loadFirstPage();
    else
        _list->loadOlder();
}

pf::TableViewCell* OrderContactController::makeCell(pf::TableView* table, const Person& person, int row) {
    // A null result, whether from an empty pool or from a failed cast, leads to a fresh cell.
    auto* cell = qobject_cast<OrderPersonCell*>(table->dequeueReusableCell(QStringLiteral("contactCell")));
    if (!cell) {
        cell = new OrderPersonCell();
        cell->setDelegate(this);
        // Done only for new cells: repeating it on reuse would add a second action and run the
        // handler twice per click.
        cell->editButton()->addAction(pf::Control::TouchUpInside,
                                      [this, cell](pf::Control*) { editButtonClick(cell); });
        cell->deleteButton()->addAction(pf::Control::TouchUpInside,
                                        [this, cell](pf::Control*) { deleteButtonClick(cell); });
    }
    // A reused cell still has the index of its former row, so this must come before the cell can
    // report any tap.
    cell->setIndex(row);
    cell->setName(TakeawayPickLook::text(person->name()), TakeawayPickLook::text(person->telephone()));
    return cell;
}

QList<OrderPersonCell*> OrderContactController::visibleCells() const {
    QList<OrderPersonCell*> cells;
    if (!_list) return cells;
    // Covers only cells on screen, which is enough for closing open rows; rows scrolled away are
    // not touched.
    for (auto* cell : _list->table()->visibleCells())
        if (auto* row = qobject_cast<OrderPersonCell*>(cell)) cells.append(row);
    return cells;
}

void OrderContactController::addressCellOpen(int index) {
    for (auto* cell : visibleCells())
        if (cell->index() != index) cell->closeEdit();
}

void OrderContactController::addressCellTapped(int index) {
    // The tapped row is closed even when the checks below stop the selection.
    for (auto* cell : visibleCells())
        if (cell->index() == index) cell->closeEdit();
    if (!_delegate || !_list || !_list->hasRow(index)) return;
    // The delegate gets the person and the order item before the pop starts, while this screen is
    // still on the stack.
    _delegate->didSelectContact(_list->rowAt(index), _orderItem);
    if (navigationController()) navigationController()->popViewController(true);
}

void OrderContactController::editButtonClick(OrderPersonCell* cell) {
    if (!cell->isShowingEdit() || !_list || !_list->hasRow(cell->index())) return;
    cell->closeEdit();
    auto* form = new OrderAddContactController();
    form->setIsAdd(false);
    // The form receives the list's own entry for this row; the check at the top ensures that the
    // index is valid here.
    form->setPersonItem(_list->rowAt(cell->index()));
    if (navigationController()) navigationController()->pushViewController(form, true);
}

void OrderContactController::deleteButtonClick(OrderPersonCell* cell) {
    if (!cell->isShowingEdit()) return;
    // The row closes before the question appears, so it stays closed if the user cancels. The
    // address screen keeps its row open instead.
    cell->closeEdit();
    _currentEditIndex = cell->index();
    if (_alert) _alert->setDelegate(nullptr);
    _alert = new pf::AlertView(QString(), QStringLiteral("你确定要删除吗"), this, QStringLiteral("取消"),
                               {QStringLiteral("确认")});
    _alert->show();
}

void OrderContactController::clickedButtonAtIndex(pf::AlertView* alert, int index) {
    // An answer from an alert that has since been replaced is ignored; clearing _alert next makes
    // each question count once.
    if (alert != _alert) return;
    _alert = nullptr;
    // Cancel ends here with nothing changed, as does a confirmed row that has left the list
    // meanwhile.
    if (index != 1 || !_list || !_list->hasRow(_currentEditIndex)) return;
    const Person person = _list->rowAt(_currentEditIndex);
    ++_progressShown;
    GXActivity::show(true);
    // The lambda keeps its own copy of person, so it can find the entry to remove whatever
    // happened to the row order. A failure leaves the list as it was.
    TakeawayService::deletePerson(this, static_cast<qint32>(person->id0()),
                                  [this, person](std::monostate, const ServiceFailure& failure) {
                                      --_progressShown;
                                      GXActivity::hide(true);
                                      if (failure || !_list) return;
                                      _list->mutableRows().removeAll(person);
                                      _list->table()->reloadData();
                                      GXTipView::showWithTitle(QStringLiteral("删除成功"));
                                  });
}

void OrderContactController::addButtonClick() {
    auto* form = new OrderAddContactController();
    form->setIsAdd(true);
    if (navigationController()) navigationController()->pushViewController(form, true);
}
