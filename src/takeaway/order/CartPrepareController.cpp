/*
 * Builds the screen for buying one goods item at once and turns the chosen quantity into a
 * prepared order. The two table rows and the bottom bar are drawn from _product, _num and
 * _selected; the goods row reports changes back through its delegate calls, and refresh() carries
 * them to the bar. The buy button sends one order line to the preparation service and passes that
 * line on to the confirmation screen with the prepared orders. The product has to be set before
 * the view loads, because setting it later redraws neither the table nor the total.
 */
#include "takeaway/order/CartPrepareController.h"

#include "kit/GXActivity.h"
#include "kit/GXCachedImageView.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXSectionedTable.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/order/CartComfirmController.h"
#include "takeaway/order/TakeawayOrderLook.h"
#include "takeaway/order/TakeawayOrderRules.h"
#include "takeaway/order/TakeawayPickLook.h"
#include "takeaway/order/ZuzOraInfoView.h"

namespace L = TakeawayOrderLook;

CartPrepareController::CartPrepareController(QObject* parent) : ZuzOraCommenController(parent) {}

// The activity indicator is shared with other screens, so a screen that goes away during a
// preparation must give back the shows it still owes.
CartPrepareController::~CartPrepareController() {
    while (_progressShown > 0) hideProgress();
}

void CartPrepareController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void CartPrepareController::hideProgress() {
    // A surplus call is ignored, so this screen can't take down an indicator that another one has
    // shown.
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

void CartPrepareController::loadView() {
    ZuzOraCommenController::loadView();
    navbar()->setTitle(QStringLiteral("确认购买"));
    view()->setBackgroundColor(L::hex("efeeec"));
    const double barBottom = navbar()->frame().bottom();
    _dataTable = new GXSectionedTable(QRectF(0, barBottom, 320, view()->frame().height() - barBottom));
    // The empty footer is 58 high against the bar's 55, so the last row can be scrolled clear of
    // the bar that covers the table's end.
    _dataTable->table()->setTableFooterView(new pf::View(QRectF(0, 0, 320, 58)));
    GXSectionedTable::Section goods;
    goods.rows = [this] { return numberOfRows(_dataTable->table(), 0); };
    goods.cell = [this](pf::TableView* table, int row) {
        return cellForRow(table, pf::IndexPath::forRow(row, 0));
    };
    goods.height = [this](int row) {
        return heightForRow(_dataTable->table(), pf::IndexPath::forRow(row, 0));
    };
    goods.tap = [this](int row) { didSelectRow(_dataTable->table(), pf::IndexPath::forRow(row, 0)); };
    _dataTable->setSections({goods});
    view()->addSubview(_dataTable);

    // Added after the table so that it lies over it.
    _bottomView = new CartBottomView(QRectF(0, view()->frame().height() - 55, 320, 55));
    _bottomView->purchaseButton()->setBackgroundImage(
        TakeawayPickLook::named("com_ic_gray_normal.png").resizable({5, 5, 5, 5}), pf::Control::Disabled);
    _bottomView->purchaseButton()->addAction(pf::Control::TouchUpInside,
                                             [this](pf::Control*) { comfirmButtonClick(); });
    view()->addSubview(_bottomView);
}

pf::Button* CartPrepareController::purchaseButton() const {
    return _bottomView ? _bottomView->purchaseButton() : nullptr;
}
pf::Label* CartPrepareController::totalLabel() const {
    return _bottomView ? _bottomView->priceLabel() : nullptr;
}
// _cell is a weak pointer: it is null until the list has built the goods row, and again once that
// row is deleted.
pf::Button* CartPrepareController::selectButton() const { return _cell ? _cell->selectedButton() : nullptr; }
pf::Button* CartPrepareController::plusButton() const { return _cell ? _cell->addButton() : nullptr; }
pf::Button* CartPrepareController::minusButton() const { return _cell ? _cell->minusButton() : nullptr; }

void CartPrepareController::viewDidLoad() {
    ZuzOraCommenController::viewDidLoad();
    _selected = true;
    hideLoadingView();
    _dataTable->reload();
    // Sets the quantity back to 1 and, through refresh(), gives the bar its first total and button
    // state.
    cartListNumChanged(1);
}

// Zero while the goods are unticked or missing; otherwise quantity times price in float, so 3
// pieces at 12.5 give 37.5. The figure is for display: the preparation sends ids and the quantity,
// not this sum.
float CartPrepareController::total() const {
    if (!_selected || !_product) return 0;
    return static_cast<float>(_num * static_cast<float>(_product->currentPrice));
}

void CartPrepareController::refresh() {
    _bottomView->setTotalPrice(total(), -1);
    _bottomView->purchaseButton()->setEnabled(_selected);
}

void CartPrepareController::cartListNumChanged(int num) {
    _num = num;
    refresh();
}

// Stores the tick without redrawing the bar; the total and the button follow at the next
// refresh().
void CartPrepareController::cartListTickChanged(CartListCell*, bool ticked) { _selected = ticked; }

void CartPrepareController::selectButtonClick() {
    // With a row on screen the change goes through it, so that its tick and _selected stay the
    // same; without one the flag is flipped here.
    if (_cell) return _cell->selectButtonClick();
    _selected = !_selected;
    refresh();
}

double CartPrepareController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    return indexPath.row == 0 ? CartListHeaderView::kHeight : CartListCell::kHeight;
}

pf::TableViewCell* CartPrepareController::cellForRow(pf::TableView* table, const pf::IndexPath& indexPath) {
    if (indexPath.row == 0) {
        auto* cell =
            qobject_cast<CartListHeaderView*>(table->dequeueReusableCell(QStringLiteral("headerCell")));
        if (!cell) cell = new CartListHeaderView();
        cell->setTitle(_product ? _product->shop.name : QString());
        cell->setIndex(0);
        return cell;
    }
    auto* cell = qobject_cast<CartListCell*>(table->dequeueReusableCell(QStringLiteral("cartCell")));
    if (!cell) cell = new CartListCell();
    cell->setDelegate(this);
    // The row shows the quantity held here; its limit applies once the quantity changes.
    cell->setGoods(_product);
    cell->setTicked(_selected);
    // Taken anew whenever the list asks for the goods row, so the button getters follow the cell
    // last handed out.
    _cell = cell;
    return cell;
}

void CartPrepareController::didSelectRow(pf::TableView* table, const pf::IndexPath& indexPath) {
    table->deselectRow(indexPath, true);
    // A tap anywhere on the goods row counts as a tap on its tick.
    if (indexPath.row == 1) selectButtonClick();
}

void CartPrepareController::comfirmButtonClick() {
    // The button is disabled for a missing tick alone, so a quantity below 1 and a missing product
    // have to be stopped here.
    if (!_selected || _num < 1 || !_product) return;
    showProgress();
    // The callback keeps a copy of this line: if the quantity is changed while the request runs,
    // the confirmation still gets the quantity that was prepared.
    const commerce::PickedGoods line{_product->id, _product->snapshotId, _num};
    TakeawayService::prepareOrders(
        this, {line}, [this, line](TakeawayService::Prepared result, const ServiceFailure& failure) {
            // Comes before the early returns so that a failed or refused preparation also clears
            // the indicator.
            hideProgress();
            if (failure || !result) return;
            // A refusal is a valid answer with reasons; they are shown over this screen, and the
            // quantity can then be changed.
            if (result->refused) {
                view()->addSubview(new ZuzOraInfoView(QStringLiteral("提示"),
                                                      TakeawayOrderRules::batchSheetText(result->problems)));
                return;
            }
            // Checked before the confirmation is created, as without a navigation stack nothing
            // would take it over.
            if (!navigationController()) return;
            auto* confirm = new CartComfirmController();
            confirm->setGoodsArray({line});
            confirm->setPrepareArray(result->orders);
            navigationController()->pushViewController(confirm, true);
        });
}

#include "moc_CartPrepareController.cpp"
