/*
 * Loads the cart, lets its lines be ticked, and deletes the ticked ones or prepares orders from
 * them. A load answers with one part per shop, the parts sharing a single cart object that is kept
 * here; row lookups, totals and both actions read that object together with a table of ticks keyed
 * by line id. Cells hand tick and quantity changes back, and a recount then refreshes the total
 * and the buttons. A prepared batch opens the confirmation screen; a refused one shows its
 * problems on a sheet.
 */
#include "takeaway/order/CartController.h"

#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Reachability.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/ZuzOraLoadingView.h"
#include "takeaway/order/TakeawayOrderRules.h"
#include "takeaway/order/TakeawayOrderValues.h"
#include "takeaway/order/TakeawayPickLook.h"
#include "takeaway/order/TakeawayPickRules.h"
#include "takeaway/order/ZuzOraInfoView.h"

#include <algorithm>

namespace {

// The table's footer of 58 in loadView() has to stay at least this tall, or the bar hides part of
// the last row.
constexpr double kCartBarHeight = 55;

}  // namespace

CartController::CartController(QObject* parent) : ZuzOraCommenController(parent) {}

CartController::~CartController() {
    // The alert may still be on screen when this goes away; without a delegate it can't call back
    // into a destroyed object.
    if (_alert) _alert->setDelegate(nullptr);
    // A preparation tied to this screen is dropped with it; its indicator goes now.
    if (_preparing) GXActivity::hide(true);
}

void CartController::loadView() {
    ZuzOraCommenController::loadView();
    navbar()->setTitle(QStringLiteral("购物车"));
    _clearButton = new pf::Button(QRectF(276, 3.5, 43, 36.5));
    _clearButton->setImage(TakeawayPickLook::named("com_bt_delete_normal.png"));
    _clearButton->setImage(TakeawayPickLook::named("com_bt_delete_pressed.png"), pf::Control::Highlighted);
    _clearButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { clearButtonClick(); });
    _clearButton->setEnabled(false);
    navbar()->addSubview(_clearButton);
    view()->setBackgroundColor(UIColorHex::hexChangeFloat(QStringLiteral("efeeec")));

    const QRectF content = contentRect();
    const double rootHeight = view()->frame().height();
    _list = TakeawayPageList::make<Part>(QRectF(0, content.top(), 320, rootHeight - content.top()), this);
    _list->setBackgroundColor(Qt::transparent);
    _list->table()->setBackgroundColor(Qt::transparent);
    _list->table()->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    // The last row scrolls clear of the bar.
    _list->table()->setTableFooterView(new pf::View(QRectF(0, 0, 320, 58)));
    _list->setLoader([this](List::Done done) {
        TakeawayService::cart(this, [done](TakeawayService::Cart cart, const ServiceFailure& failure) {
            // A section per shop; an empty cart still answers, on a part that shows no section.
            const auto sections = [](const TakeawayService::Cart& c) {
                return std::max(1, int(c->shops.size()));
            };
            TakeawayPageList::answer(done, cart, failure, sections, [](int section, const auto& c) {
                return Part{section, c};
            });
        });
    });
    // A page replaces the rows instead of adding to them. Its parts share one cart, so the first
    // part is enough to take it from; an empty page leaves the kept cart as it was.
    _list->setMerge([this](List::Rows& rows, List::Rows page) {
        if (!page.isEmpty()) _cart = page.first().cart;
        rows = partsOf(_cart);
    });
    // After a failed load the cart from an earlier one stays on screen; the error view appears
    // only when there is none to show.
    _list->setOnLoaded([this](const ServiceFailure& failure) {
        if (!failure)
            cartLoaded();
        else if (_cart)
            finishLoading();
        else
            showErrorView();
    });
    view()->addSubview(_list);

    _bottomView = new CartBottomView(QRectF(0, rootHeight - kCartBarHeight, 320, kCartBarHeight));
    _bottomView->purchaseButton()->setBackgroundImage(
        TakeawayPickLook::named("com_ic_gray_normal.png").resizable({5, 5, 5, 5}), pf::Control::Disabled);
    _bottomView->purchaseButton()->addAction(pf::Control::TouchUpInside,
                                             [this](pf::Control*) { comfirmButtonClick(); });
    view()->addSubview(_bottomView);

    _emptyView = new pf::ImageView(QRectF(80, content.top() + 130, 160, 114));
    _emptyView->setImage(TakeawayPickLook::named("com_bg_commodity.png"));
    _emptyView->setHidden(true);
    view()->addSubview(_emptyView);
    cartListNumChanged(0);
}

// Each appearance loads again, and a successful answer also resets the ticks, so choices made
// before leaving for the confirmation are not kept.
void CartController::viewWillAppear(bool animated) {
    ZuzOraCommenController::viewWillAppear(animated);
    loadData(true);
}

void CartController::setSelected(qint64 itemId, bool selected) { _selected.insert(itemId, selected); }

// The loading view covers the list only when there are no goods to show yet; otherwise the old
// rows stay visible until the answer.
void CartController::loadData(bool) {
    if (!_cart || _cart->isEmpty()) showLoadingView();
    // A newer load overtakes an older one: the older answer is dropped.
    _list->load();
}

QList<CartController::Part> CartController::partsOf(const std::shared_ptr<commerce::Cart>& cart) {
    QList<Part> parts;
    const int shops = cart ? int(cart->shops.size()) : 0;
    for (int section = 0; section < shops; ++section) parts.append({section, cart});
    return parts;
}

void CartController::cartLoaded() {
    // Every load ticks every goods.
    _selected.clear();
    // The ticks have to be filled before the recount below, which takes the total from them, and
    // before the rows are reloaded, as cellAt() reads them.
    for (const auto& shop : _cart->shops)
        for (const auto& line : shop.lines) _selected.insert(line.id, true);
    showEmptyView();
    cartListNumChanged(0);
    finishLoading();
}

void CartController::showEmptyView() {
    const bool empty = !_cart || _cart->isEmpty();
    _emptyView->setHidden(!empty);
    if (empty) view()->bringSubviewToFront(_emptyView);
}

void CartController::finishLoading() {
    hideLoadingView();
    _list->reloadRows();
}

// The pointer leads into the kept cart, so it is good only until lines are removed or another load
// replaces the cart. Indexes outside the cart give null.
const commerce::Cart::Line* CartController::itemAt(int section, int row) const {
    if (!_cart || section < 0 || section >= int(_cart->shops.size())) return nullptr;
    const auto& lines = _cart->shops.at(section).lines;
    if (row < 0 || row >= int(lines.size())) return nullptr;
    return &lines.at(row);
}

int CartController::rowsInSection(int section) const {
    if (!_cart || section < 0 || section >= int(_cart->shops.size())) return 0;
    return int(_cart->shops.at(section).lines.size()) + 1;
}

pf::TableViewCell* CartController::cellAt(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    if (!_cart || indexPath.section >= int(_cart->shops.size())) {
        auto* cell = tableView->dequeueReusableCell(QStringLiteral("emptyCell"));
        return cell ? cell : new CartEmptyCell();
    }
    if (indexPath.row == 0) {
        auto* header =
            qobject_cast<CartListHeaderView*>(tableView->dequeueReusableCell(QStringLiteral("headerCell")));
        if (!header) header = new CartListHeaderView();
        header->setTitle(_cart->shops.at(indexPath.section).shop.name);
        header->setIndex(indexPath.section);
        return header;
    }
    auto* cell = qobject_cast<CartListCell*>(tableView->dequeueReusableCell(QStringLiteral("cartCell")));
    if (!cell) cell = new CartListCell();
    cell->setDelegate(this);
    if (const commerce::Cart::Line* item = itemAt(indexPath.section, indexPath.row - 1)) {
        // A copy: the row's changes come back through cartListLineChanged().
        const commerce::Cart::Line line = *item;
        cell->setCartItem(line);
        cell->setTicked(_selected.value(line.id));
    }
    return cell;
}

double CartController::heightAt(const pf::IndexPath& indexPath) const {
    if (!_cart || _cart->isEmpty()) return CartEmptyCell::kHeight;
    return indexPath.row == 0 ? CartListHeaderView::kHeight : CartListCell::kHeight;
}

void CartController::tappedAt(const pf::IndexPath& indexPath) {
    if (indexPath.row == 0) return;
    if (auto* cell = qobject_cast<CartListCell*>(_list->table()->cellForRow(indexPath))) {
        cell->selectButtonClick();
        cartListNumChanged(cell->num());
    }
}

// The tick is kept under the line's id, not its row, so it survives cells being reused and rows
// shifting.
void CartController::cartListTickChanged(CartListCell* cell, bool ticked) {
    if (cell && cell->cartItem()) _selected.insert(cell->cartItem()->id, ticked);
}

// Only the quantity is taken over, into the line with the same id in the kept cart. The total
// isn't touched here; it changes with the next cartListNumChanged().
void CartController::cartListLineChanged(CartListCell*, const commerce::Cart::Line& line) {
    if (!_cart) return;
    if (commerce::Cart::Line* kept = _cart->line(line.id)) kept->quantity = line.quantity;
}

// The number handed in is ignored; count and total are worked out anew from the cart and the
// ticks, so callers may pass 0. Both buttons are enabled only while something is chosen.
void CartController::cartListNumChanged(int) {
    const auto count = TakeawayPickRules::countCart(_cart.get(), _selected);
    _totalPrice = count.total;
    const bool any = count.chosen > 0;
    if (_clearButton) _clearButton->setEnabled(any);
    if (_bottomView) {
        _bottomView->purchaseButton()->setEnabled(any);
        _bottomView->setTotalPrice(_totalPrice, -1);
    }
}

void CartController::clearButtonClick() {
    if (pf::Reachability::shared().statusForHostName(TakeawayService::cartProbeHost()) ==
        pf::Reachability::NetworkStatus::NotReachable) {
        GXTipView::showWithTitle(QStringLiteral("网络不给力哦，请检查网络设置"));
        return;
    }
    // An earlier question still open loses its delegate, so its answer can't start a removal
    // beside the new one.
    if (_alert) _alert->setDelegate(nullptr);
    _alert = new pf::AlertView(QString(), QStringLiteral("您确认删除选中的商品吗？"), this,
                               QStringLiteral("取消"), {QStringLiteral("确定")});
    _alert->show();
}

void CartController::clickedButtonAtIndex(pf::AlertView* alert, int index) {
    if (alert != _alert) return;
    _alert = nullptr;
    if (index != 1) return;
    std::vector<qint64> itemIds;
    // The ids come from walking the cart, not from the tick table, which can also hold unticked
    // lines as false entries.
    if (_cart)
        for (const auto& shop : _cart->shops)
            for (const auto& line : shop.lines)
                if (_selected.value(line.id)) itemIds.push_back(line.id);
    GXActivity::show(true);
    TakeawayService::removeCartItems(this, itemIds, [this](std::monostate, const ServiceFailure& failure) {
        GXActivity::hide(true);
        if (failure) {
            GXTipView::showWithTitle(QStringLiteral("删除购物车商品失败！"));
            return;
        }
        GXTipView::showWithTitle(QStringLiteral("删除购物车商品成功！"));
        removeSelected();
    });
}

void CartController::removeSelected() {
    if (!_cart) return;
    // Lines go first, then shops left without one, so no header stands over an empty section. With
    // shops of 2 and 1 lines and only the single line ticked, the second shop disappears and one
    // section remains.
    for (auto& shop : _cart->shops)
        shop.lines.removeIf([this](const commerce::Cart::Line& line) { return _selected.value(line.id); });
    _cart->shops.removeIf([](const commerce::Cart::ShopLines& shop) { return shop.lines.isEmpty(); });
    showEmptyView();
    // The parts are rebuilt because their section numbers shift when a shop goes.
    _list->setRows(partsOf(_cart));
    cartListNumChanged(0);
}

void CartController::comfirmButtonClick() {
    if (_preparing) return;
    TakeawayPickedGoods items;
    if (_cart)
        for (const auto& shop : _cart->shops)
            for (const auto& line : shop.lines) {
                // A ticked line with quantity 0 isn't ordered: quantities 2 and 0 give one item.
                // If nothing is left, no request is made.
                if (!_selected.value(line.id) || line.quantity <= 0) continue;
                items.append({line.goods.id, line.goods.snapshotId, line.quantity});
            }
    if (items.isEmpty()) return;
    _preparing = true;
    GXActivity::show(true);
    TakeawayService::prepareOrders(
        this, items, [this, items](TakeawayService::Prepared result, const ServiceFailure& failure) {
            // Cleared before the early returns, so that the button works again after a failure or
            // a refusal.
            _preparing = false;
            GXActivity::hide(true);
            if (failure || !result) return;
            if (result->refused) {
                showBatchProblems(result->problems);
                return;
            }
            const TakeawayOrderPrepares prepares = result->orders;
            // The two keys have to match the property names declared by the confirmation screen,
            // which is opened by name.
            GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("CartComfirmController"),
                                         {{QStringLiteral("goodsArray"), QVariant::fromValue(items)},
                                          {QStringLiteral("prepareArray"), QVariant::fromValue(prepares)}});
            finishLoading();
        });
}

void CartController::showBatchProblems(const QStringList& problems) {
    auto* sheet = new ZuzOraInfoView(QStringLiteral("提示"), TakeawayOrderRules::batchSheetText(problems));
    view()->addSubview(sheet);
    _batchSheet = sheet;
}

#include "moc_CartController.cpp"
