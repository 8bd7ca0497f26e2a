/*
 * Lists the goods of one shop or one category, page by page, and lets the user open them or add
 * them to the cart. loadView() wires the list with its loader, cell maker and callbacks;
 * viewDidLoad() then starts the first load, so the shop or category id has to be set by then. Each
 * answer goes through the list to the loaded callback, which settles the loading, failure and home
 * button views.
 */
#include "takeaway/goods/GoodsCategoryController.h"

#include "platform/Button.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/goods/GoodsCategoryCell.h"
#include "takeaway/goods/GoodsRowLook.h"
#include "takeaway/goods/TakeawayGoodsMetrics.h"

namespace {

namespace GM = TakeawayGoodsMetrics;

}  // namespace

GoodsCategoryController::GoodsCategoryController(QObject* parent) : ZuzOraCommenController(parent) {}

GoodsCategoryController::~GoodsCategoryController() = default;

void GoodsCategoryController::loadView() {
    ZuzOraCommenController::loadView();
    const double top = navbar()->frame().bottom() + 3;
    _list = new List(QRectF(0, top, GM::kScreenWidth, view()->height() - top), GXPageCursor::Shape::Offset);
    _list->setPageSize(TakeawayService::kGoodsPageSize);
    _list->setBackgroundColor(GoodsRowLook::hex(GM::kListBackground));
    _list->table()->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    // With both ids at 0 there is nothing to ask the server for, so the list may not load.
    _list->setCanLoad([this](const GXPageCursor&) { return _shopId != 0 || _categoryId != 0; });
    _list->setLoader([this](const GXPageCursor& at, List::Done done) {
        // A load from the start asks from 0; an older page asks from the cursor's offset.
        const int start = at.isNewer() ? 0 : at.offset;
        // A shop id wins: the category is used only when the shop id is 0.
        if (_shopId != 0) {
            TakeawayService::shopGoods(
                this, _shopId, start,
                [this, done](TakeawayService::GoodsPage page, const ServiceFailure& failure) {
                    // Each goods is copied into its own shared object, so rows and cells can hold
                    // it after the page is gone. A null page gives no rows and no total.
                    List::Rows rows;
                    if (page)
                        for (const auto& goods : page->items)
                            rows.append(std::make_shared<const commerce::Goods>(goods));
                    done(rows, failure, page ? GXPageTotal(page->total) : std::nullopt);
                });
            return;
        }
        TakeawayService::listGoods(
            this, _categoryId, start,
            [this, done](TakeawayService::GoodsListPage page, const ServiceFailure& failure) {
                List::Rows rows;
                if (page)
                    for (const auto& goods : page->items)
                        rows.append(std::make_shared<const commerce::Goods>(goods));
                done(rows, failure, page ? GXPageTotal(page->total) : std::nullopt);
            });
    });
    // Paging goes on while fewer goods are held than the server counts.
    _list->setEndsAtTotal(true);
    // The failure picture comes up only when the list holds no rows. If a later page fails, the
    // rows already loaded stay in view.
    _list->setOnLoaded([this](const GXPageCursor&, const ServiceFailure& failure) {
        if (failure && _list->rowCount() == 0) return showErrorView();
        initHomeButton();
        hideLoadingView();
    });
    _list->setCellMaker([this](pf::TableView* table, const Row& goods, int) -> pf::TableViewCell* {
        auto* cell =
            static_cast<GoodsCategoryCell*>(table->dequeueReusableCell(QStringLiteral("goodsCategoryCell")));
        if (!cell) cell = new GoodsCategoryCell();
        // Set on reused cells as well as new ones, as is the button state, so a cell follows the
        // present value of _shopOpen whenever it is handed out.
        cell->onPurchase = [this](GoodsCategoryCell* tapped) { goodsPurchase(tapped); };
        cell->purchaseButton()->setEnabled(_shopOpen);
        cell->setProductItem(goods);
        return cell;
    });
    _list->setRowHeight(GM::kGoodsRowHeight);
    _list->setTap([this](const Row& goods, int) { openGoods(goods); });
    view()->addSubview(_list);
}

void GoodsCategoryController::viewDidLoad() {
    ZuzOraCommenController::viewDidLoad();
    showCartView(true);
    navbar()->setTitle(title());
    loadData(true);
}

// The loading view covers the screen only while the list is empty, so paging further leaves the
// rows visible. It is shown before the load starts, as the loaded callback is what hides it.
void GoodsCategoryController::loadData(bool fresh) {
    if (_list->rowCount() == 0) showLoadingView();
    if (fresh)
        _list->loadFirstPage();
    else
        _list->loadOlder();
}

// Only the id is handed over to the goods page, under the key "productId".
void GoodsCategoryController::openGoods(const Row& goods) {
    if (!goods) return;
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GoodsDetaillController"),
                                 {{"productId", goods->id}});
}

void GoodsCategoryController::goodsPurchase(GoodsCategoryCell* cell) {
    if (!cell || !cell->productItem()) return;
    const Row& goods = cell->productItem();
    // The row of the goods (the first with its id), and its button's centre on the screen.
    int row = 0;
    for (int i = 0; i < _list->rowCount(); ++i)
        if (_list->rowAt(i)->id == goods->id) {
            row = i;
            break;
        }
    const QRectF rowRect = _list->table()->rectForRow(pf::IndexPath::forRow(row, 0));
    const QRectF button = cell->purchaseButton()->frame();
    // Turns the button's place in its row into a place on the screen: the row's top in the list,
    // plus the list's own top, less the scrolled distance, plus half the button. With a row at
    // 300, the list at 67, 100 scrolled and a button at y 50 of height 30, y is 300 + 67 - 100 +
    // 50 + 15 = 332.
    const QPointF start(button.x() + button.width() / 2, rowRect.y() + _list->frame().y() -
                                                             _list->table()->contentOffset().y() +
                                                             button.y() + button.height() / 2);
    // The start point has to be stored first, because addToCart() takes the start of its animation
    // from there.
    storeCartButtonCenter(start);
    addToCart(goods->id, goods->iconId);
}

#include "moc_GoodsCategoryController.cpp"
