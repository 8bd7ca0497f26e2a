/*
 * Runs the purchase of a single product: a shop heading and a goods row above a bar with the total
 * and the buy button. Tick and quantity live in the controller, and their changes end in
 * refresh(), which rewrites labels and button states. The product has to be set before the goods
 * row is built, because a reused row is returned as it is. Buying sends one order line to the
 * service, whose answer leads either to a sheet of problems or to the confirmation screen.
 */
#include "takeaway/CartPrepareController.h"

#include "interfaces/commerce/Order.h"
#include "interfaces/commerce/Product.h"
#include "interfaces/commerce/Shop.h"
#include "kit/GXActivity.h"
#include "kit/GXCachedImageView.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXPullRefreshTableView.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "takeaway/CartComfirmController.h"
#include "takeaway/TakeawayOrderLook.h"
#include "takeaway/TakeawayOrderRules.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/ZuzOraInfoView.h"

namespace L = TakeawayOrderLook;

namespace {

constexpr double kPrepareHeadingHeight = 45;
constexpr double kPrepareGoodsHeight = 97;
constexpr qint32 kPrepareIconKey = 13;
// The limit type canRaise() looks for; entries of other types don't restrict the quantity here.
constexpr int kStockLimit = 1;

}  // namespace

CartPrepareController::CartPrepareController(QObject* parent) : ZuzOraCommenController(parent) {}

// Matches each show still counted with a hide, so a screen destroyed during a preparation doesn't
// leave its indicator up.
CartPrepareController::~CartPrepareController() {
    while (_progressShown > 0) hideProgress();
}

void CartPrepareController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

// The count keeps this screen from hiding an indicator it didn't show itself, since GXActivity is
// reached through static calls.
void CartPrepareController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

// Null entries are skipped, and if several have the stock type the last one counts.
bool CartPrepareController::canRaise(const ProductTProduct& product, int num) {
    std::shared_ptr<ProductTProductLimit> limit;
    if (product.productLimit())
        for (const auto& entry : *product.productLimit())
            if (entry && entry->type() == kStockLimit) limit = entry;
    // With t1 = 5 and orderCount = 2 the ceiling is 3: a quantity of 2 may rise, 3 may not.
    return !limit || num < limit->t1() - product.orderCount();
}

void CartPrepareController::loadView() {
    ZuzOraCommenController::loadView();
    navbar()->setTitle(QStringLiteral("确认购买"));
    view()->setBackgroundColor(L::hex("efeeec"));
    const double barBottom = navbar()->frame().bottom();
    _dataTable = new GXPullRefreshTableView(QRectF(0, barBottom, 320, view()->frame().height() - barBottom));
    _dataTable->setBackgroundColor(Qt::transparent);
    _dataTable->table()->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    // The table reaches down behind the 55-high bottom bar; this 58-high footer lets the goods row
    // scroll clear of it.
    _dataTable->table()->setTableFooterView(new pf::View(QRectF(0, 0, 320, 58)));
    _dataTable->setPullDownEnabled(false);
    _dataTable->setLoadMoreEnabled(false);
    if (_dataTable->viewLoadMore()) _dataTable->viewLoadMore()->setHidden(true);
    _dataTable->setDelegate(this);
    view()->addSubview(_dataTable);

    auto* bottom = new pf::View(QRectF(0, view()->frame().height() - 55, 320, 55), view());
    bottom->setBackgroundColor(L::hex("fbfaf8"));
    _totalLabel = L::label(bottom, QRectF(15, 15, 180, 25), 16, "f44c32");
    _purchaseButton = new pf::Button(QRectF(213, 9, 100, 37), bottom);
    _purchaseButton->setBackgroundImage(L::stretched(QStringLiteral("com_bt_addbuy_normal.png")));
    _purchaseButton->setBackgroundImage(L::stretched(QStringLiteral("com_ic_gray_normal.png")),
                                        pf::Control::Disabled);
    _purchaseButton->setTitle(QStringLiteral("立即购买"));
    _purchaseButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { comfirmButtonClick(); });
}

// Starts at quantity 1 through cartListNumChanged() rather than a button's handler, so
// _quantityTouched stays false and the plus button isn't limited yet.
void CartPrepareController::viewDidLoad() {
    ZuzOraCommenController::viewDidLoad();
    _selected = true;
    hideLoadingView();
    _dataTable->reloadTableViewData();
    cartListNumChanged(1);
}

// An unticked row or a product without base data counts as 0; otherwise 3 pieces at 12.5 give
// 37.5.
float CartPrepareController::total() const {
    if (!_selected || !_product || !_product->base()) return 0;
    return static_cast<float>(_num * static_cast<float>(_product->base()->currentPrice()));
}

// Needs loadView() to have run, since the total label and buy button are used unchecked. The row's
// widgets are checked because they exist only after cellForRow() has built the goods row.
void CartPrepareController::refresh() {
    _totalLabel->setText(QStringLiteral("合计: ") + TakeawayOrderRules::amountText(total()));
    _purchaseButton->setEnabled(_selected);
    if (_numLabel) _numLabel->setText(QString::number(_num));
    if (_minusButton) _minusButton->setEnabled(_num > 1);
    // Filling the row applies no limit: it is first applied when the quantity changes.
    if (_plusButton && _product && _quantityTouched) _plusButton->setEnabled(canRaise(*_product, _num));
    if (_selectButton) _selectButton->setSelected(_selected);
}

// Stores the number unchecked. The range is kept by the callers: the minus handler stops at 1 and
// the plus handler asks canRaise() first.
void CartPrepareController::cartListNumChanged(int num) {
    _num = num;
    refresh();
}

void CartPrepareController::selectButtonClick() {
    _selected = !_selected;
    refresh();
}

double CartPrepareController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    return indexPath.row == 0 ? kPrepareHeadingHeight : kPrepareGoodsHeight;
}

// Row 0 is the heading, whose text is set on each call; the goods row is filled once, when its
// cell is created.
pf::TableViewCell* CartPrepareController::cellForRow(pf::TableView* table, const pf::IndexPath& indexPath) {
    if (indexPath.row == 0) {
        auto* cell =
            qobject_cast<pf::TableViewCell*>(table->dequeueReusableCell(QStringLiteral("headerCell")));
        if (!cell)
            cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, QStringLiteral("headerCell"));
        cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
        cell->setBackgroundColor(L::hex("fbb12c"));
        cell->textLabel()->setTextColor(Qt::white);
        cell->textLabel()->setFont(pf::Font::boldSystemFont(15));
        cell->textLabel()->setText(_product && _product->shop() ? L::text(_product->shop()->name())
                                                                : QString());
        return cell;
    }
    auto* cell = qobject_cast<pf::TableViewCell*>(table->dequeueReusableCell(QStringLiteral("cartCell")));
    // The members point at the widgets inside this cell, and refresh() keeps them current, so
    // reuse needs no refilling. Picture, name and price stay those of the product at creation.
    if (cell) return cell;
    cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, QStringLiteral("cartCell"));
    cell->setBackgroundColor(Qt::white);
    cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
    const auto base = _product ? _product->base() : nullptr;
    _selectButton = new pf::Button(QRectF(8, 35, 26, 26), cell->contentView());
    _selectButton->setImage(L::picture(QStringLiteral("com_bt_radio_normal.png")));
    _selectButton->setImage(L::picture(QStringLiteral("com_bt_radio_pressed.png")), pf::Control::Selected);
    _selectButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { selectButtonClick(); });
    auto* picture = new GXCachedImageView(QRectF(40, 14, 69, 69), cell->contentView());
    picture->setDefaultImage(L::picture(QStringLiteral("com_bg_shopping_tx.png")));
    if (base) picture->setUrl(QUrl(TakeawayService::orderPictureUrl(kPrepareIconKey, base->iconId())));
    auto* name = L::label(cell->contentView(), QRectF(117, 12, 190, 20), 15, "696969");
    name->setText(base ? L::text(base->name()) : QString());
    auto* price = L::label(cell->contentView(), QRectF(117, 36, 120, 20), 16, "f44c32");
    price->setText(TakeawayOrderRules::amountText(base ? base->currentPrice() : 0));
    _minusButton = new pf::Button(QRectF(117, 62, 28, 26), cell->contentView());
    _minusButton->setTitle(QStringLiteral("-"));
    _minusButton->setTitleColor(L::hex("605c5d"));
    _minusButton->setBackgroundImage(L::stretched(QStringLiteral("com_bt_tip_normal.png")));
    _numLabel = L::label(cell->contentView(), QRectF(147, 62, 40, 26), 15, "605c5d");
    _numLabel->setTextAlignment(pf::TextAlignment::Center);
    _plusButton = new pf::Button(QRectF(189, 62, 28, 26), cell->contentView());
    _plusButton->setTitle(QStringLiteral("+"));
    _plusButton->setTitleColor(L::hex("605c5d"));
    _plusButton->setBackgroundImage(L::stretched(QStringLiteral("com_bt_tip_normal.png")));
    _minusButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        if (_num <= 1) return;
        // Set before cartListNumChanged(), so that the refresh() it runs already applies the stock
        // limit to the plus button.
        _quantityTouched = true;
        cartListNumChanged(_num - 1);
    });
    _plusButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        _quantityTouched = true;
        // At the ceiling the quantity stays and refresh() disables the plus button. With a ceiling
        // of 1, the first tap at quantity 1 already ends here.
        if (_product && !canRaise(*_product, _num)) return refresh();
        cartListNumChanged(_num + 1);
    });
    // The new widgets don't yet show the quantity, the tick or the enabled states; this fills them
    // in.
    refresh();
    return cell;
}

// A tap on the goods row toggles the tick just as its button does; the heading row is only
// deselected.
void CartPrepareController::didSelectRow(pf::TableView* table, const pf::IndexPath& indexPath) {
    table->deselectRow(indexPath, true);
    if (indexPath.row == 1) selectButtonClick();
}

void CartPrepareController::comfirmButtonClick() {
    if (!_selected || _num < 1 || !_product) return;
    showProgress();
    auto line = OrderTProductItem::initWithProductId(_product->id0(), _product->snapshotId(), _num);
    // The callback keeps the line, so the confirmation receives the same goods that were prepared.
    TakeawayService::prepareOrderLines(
        this, {line},
        [this, line](std::shared_ptr<OrderTOrderPrepareReturn> result, const ServiceFailure& failure) {
            // Comes before the returns below, so that each outcome balances the showProgress()
            // above.
            hideProgress();
            // After a failure or an empty result the screen stays open with its tick and quantity
            // kept.
            if (failure || !result) return;
            // Any reported exception stops the purchase here: its texts go into a sheet over this
            // screen and no confirmation opens.
            if (result->isHaveException()) {
                const QStringList messages = TakeawayService::batchExceptionTexts(result->bex());
                view()->addSubview(
                    new ZuzOraInfoView(QStringLiteral("提示"), TakeawayOrderRules::batchSheetText(messages)));
                return;
            }
            // The screen may have left its navigation stack before the answer came; checking first
            // avoids creating a confirmation that nobody would own.
            if (!navigationController()) return;
            auto* confirm = new CartComfirmController();
            confirm->setGoodsArray({line});
            // Entries are passed on in the order received; a result without a list gives the
            // confirmation an empty one.
            OrderPrepareList prepares;
            if (result->orderPrepares())
                for (const auto& prepare : *result->orderPrepares()) prepares.append(prepare);
            confirm->setPrepareArray(prepares);
            navigationController()->pushViewController(confirm, true);
        });
}
