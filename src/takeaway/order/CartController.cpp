#include "takeaway/order/CartController.h"

#include "interfaces/commerce/Cart.h"
#include "interfaces/commerce/Order.h"
#include "interfaces/commerce/Product.h"
#include "interfaces/commerce/Shop.h"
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

constexpr double kCartBarHeight = 55;

}  // namespace

CartController::CartController(QObject* parent) : ZuzOraCommenController(parent) {}

CartController::~CartController() {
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
        TakeawayService::cart(this, [done](std::shared_ptr<CartTCart> cart, const ServiceFailure& failure) {
            // A section per shop; an empty cart still answers, on a part that shows no section.
            const auto sections = [](const std::shared_ptr<CartTCart>& c) {
                return std::max(1, c->shopItems() ? int(c->shopItems()->size()) : 0);
            };
            TakeawayPageList::answer(done, cart, failure, sections, [](int section, const auto& c) {
                return Part{section, c};
            });
        });
    });
    _list->setMerge([this](List::Rows& rows, List::Rows page) {
        if (!page.isEmpty()) _cart = page.first().cart;
        rows = partsOf(_cart);
    });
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

void CartController::viewWillAppear(bool animated) {
    ZuzOraCommenController::viewWillAppear(animated);
    loadData(true);
}

void CartController::setSelected(qint64 itemId, bool selected) { _selected.insert(itemId, selected); }

void CartController::loadData(bool) {
    if (!_cart || !_cart->shopItems() || _cart->shopItems()->empty()) showLoadingView();
    // A newer load overtakes an older one: the older answer is dropped.
    _list->load();
}

QList<CartController::Part> CartController::partsOf(const std::shared_ptr<CartTCart>& cart) {
    QList<Part> parts;
    const int shops = cart && cart->shopItems() ? int(cart->shopItems()->size()) : 0;
    for (int section = 0; section < shops; ++section) parts.append({section, cart});
    return parts;
}

void CartController::cartLoaded() {
    // Every load ticks every goods.
    _selected.clear();
    if (_cart->shopItems())
        for (const auto& shopItem : *_cart->shopItems())
            if (shopItem && shopItem->items())
                for (const auto& item : *shopItem->items())
                    if (item) _selected.insert(item->itemId(), true);
    showEmptyView();
    cartListNumChanged(0);
    finishLoading();
}

void CartController::showEmptyView() {
    const bool empty = !_cart || !_cart->shopItems() || _cart->shopItems()->empty();
    _emptyView->setHidden(!empty);
    if (empty) view()->bringSubviewToFront(_emptyView);
}

void CartController::finishLoading() {
    hideLoadingView();
    _list->reloadRows();
}

std::shared_ptr<CartTCartItem> CartController::itemAt(int section, int row) const {
    if (!_cart || !_cart->shopItems() || section < 0 || section >= int(_cart->shopItems()->size())) return {};
    const auto& shopItem = _cart->shopItems()->at(section);
    if (!shopItem || !shopItem->items() || row < 0 || row >= int(shopItem->items()->size())) return {};
    return shopItem->items()->at(row);
}

int CartController::rowsInSection(int section) const {
    if (!_cart || !_cart->shopItems() || section < 0 || section >= int(_cart->shopItems()->size())) return 0;
    const auto& shopItem = _cart->shopItems()->at(section);
    return (shopItem && shopItem->items() ? int(shopItem->items()->size()) : 0) + 1;
}

pf::TableViewCell* CartController::cellAt(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    if (!_cart || !_cart->shopItems() || indexPath.section >= int(_cart->shopItems()->size())) {
        auto* cell = tableView->dequeueReusableCell(QStringLiteral("emptyCell"));
        return cell ? cell : new CartEmptyCell();
    }
    if (indexPath.row == 0) {
        auto* header =
            qobject_cast<CartListHeaderView*>(tableView->dequeueReusableCell(QStringLiteral("headerCell")));
        if (!header) header = new CartListHeaderView();
        const auto& shop = _cart->shopItems()->at(indexPath.section)->shop();
        header->setTitle(shop && shop->name() ? QString::fromStdString(*shop->name()) : QString());
        header->setIndex(indexPath.section);
        return header;
    }
    auto* cell = qobject_cast<CartListCell*>(tableView->dequeueReusableCell(QStringLiteral("cartCell")));
    if (!cell) cell = new CartListCell();
    cell->setDelegate(this);
    const auto item = itemAt(indexPath.section, indexPath.row - 1);
    if (item) {
        cell->setCartItem(item);
        cell->setTicked(_selected.value(item->itemId()));
    }
    return cell;
}

double CartController::heightAt(const pf::IndexPath& indexPath) const {
    if (!_cart || !_cart->shopItems() || _cart->shopItems()->empty()) return CartEmptyCell::kHeight;
    return indexPath.row == 0 ? CartListHeaderView::kHeight : CartListCell::kHeight;
}

void CartController::tappedAt(const pf::IndexPath& indexPath) {
    if (indexPath.row == 0) return;
    if (auto* cell = qobject_cast<CartListCell*>(_list->table()->cellForRow(indexPath))) {
        cell->selectButtonClick();
        cartListNumChanged(cell->num());
    }
}

void CartController::cartListTickChanged(CartListCell* cell, bool ticked) {
    if (cell && cell->cartItem()) _selected.insert(cell->cartItem()->itemId(), ticked);
}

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
    if (_cart && _cart->shopItems())
        for (const auto& shopItem : *_cart->shopItems())
            if (shopItem && shopItem->items())
                for (const auto& item : *shopItem->items())
                    if (item && _selected.value(item->itemId())) itemIds.push_back(item->itemId());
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
    if (!_cart || !_cart->shopItems()) return;
    auto shopItems = *_cart->shopItems();
    for (auto& shopItem : shopItems) {
        if (!shopItem || !shopItem->items()) continue;
        auto items = *shopItem->items();
        std::erase_if(items, [this](const auto& item) { return !item || _selected.value(item->itemId()); });
        shopItem->setItems(items);
    }
    std::erase_if(shopItems, [](const auto& shopItem) {
        return !shopItem || !shopItem->items() || shopItem->items()->empty();
    });
    _cart->setShopItems(shopItems);
    showEmptyView();
    _list->setRows(partsOf(_cart));
    cartListNumChanged(0);
}

void CartController::comfirmButtonClick() {
    if (_preparing) return;
    TakeawayProductItems items;
    if (_cart && _cart->shopItems())
        for (const auto& shopItem : *_cart->shopItems())
            if (shopItem && shopItem->items())
                for (const auto& item : *shopItem->items()) {
                    if (!item || !item->product() || !_selected.value(item->itemId()) ||
                        item->quantity() <= 0)
                        continue;
                    items.push_back(OrderTProductItem::initWithProductId(
                        item->product()->id0(), item->product()->snapshotId(), item->quantity()));
                }
    if (items.empty()) return;
    _preparing = true;
    GXActivity::show(true);
    TakeawayService::prepareOrders(
        this, items,
        [this, items](std::shared_ptr<OrderTOrderPrepareReturn> result, const ServiceFailure& failure) {
            _preparing = false;
            GXActivity::hide(true);
            if (failure || !result) return;
            if (result->isHaveException()) {
                showBatchProblems(TakeawayService::batchExceptionTexts(result->bex()));
                return;
            }
            TakeawayOrderPrepares prepares;
            if (result->orderPrepares()) prepares = *result->orderPrepares();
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
