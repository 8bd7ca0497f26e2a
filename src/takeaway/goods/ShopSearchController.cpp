/*
 * Shows either a cloud of hot words or a paged result list, with _selectedTitleIndex picking the
 * texts, the hot-word request and the list. loadView builds the views, wires both lists to their
 * loaders and ends with applyMode; viewDidLoad then fetches the hot words. The search button, a
 * tapped hot word and a mode change with text in the field meet in showResults and search(true),
 * which empties the current list and loads its first page. The loaders read the keyword from the
 * text field, so it must be set before a search. Emptying the field brings the cloud back.
 */
#include "takeaway/goods/ShopSearchController.h"

#include "kit/GXTipView.h"
#include "kit/ScreenMetrics.h"
#include "platform/Button.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Reachability.h"
#include "platform/TableView.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextField.h"
#include "router/GXScreenRegistry.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/goods/GoodsRowLook.h"
#include "takeaway/goods/GoodsSearchCell.h"
#include "takeaway/goods/TakeawayGoodsMetrics.h"
#include "takeaway/shop/ShopCategoryCell.h"

namespace {

namespace GM = TakeawayGoodsMetrics;

struct ModeTexts {
    const char* title;
    const char* placeholder;
    const char* caption;
    const char* nothingFound;
};
// Indexed by _selectedTitleIndex, so the order must match the two choices that openModeChooser
// offers: 0 restaurants, 1 dishes.
const ModeTexts kModes[] = {{"餐厅", "搜索餐厅关键字", "-热搜餐厅-", "没有搜索到餐厅"},
                            {"美食", "搜索美食关键字", "-热搜美食-", "没有搜索到商品"}};

}  // namespace

ShopSearchController::ShopSearchController(QObject* parent) : ZuzOraCommenController(parent) {}

// The sheet, the cloud and the search bar call back through the delegate set to this controller,
// so they are detached in case they outlive it. The QPointers are null for a view that is already
// destroyed.
ShopSearchController::~ShopSearchController() {
    if (_alertView) _alertView->setDelegate(nullptr);
    if (_itemView) _itemView->setDelegate(nullptr);
    if (_searchBar) _searchBar->setDelegate(nullptr);
}

void ShopSearchController::loadView() {
    ZuzOraCommenController::loadView();
    view()->setBackgroundColor(GoodsRowLook::hex(GM::kListBackground));
    const double barBottom = navbar()->frame().bottom();

    // The title is the mode chooser: a tap on it opens the choice.
    _titleLabel =
        new pf::Label(QRectF((GM::kScreenWidth - 200) / 2, navbar()->height() - 37, 200, 30), navbar());
    _titleLabel->setFont(pf::Font::systemFont(22));
    _titleLabel->setTextColor(Qt::white);
    _titleLabel->setTextAlignment(pf::TextAlignment::Center);
    _titleLabel->setUserInteractionEnabled(true);
    auto* triangle = new pf::ImageView(QRectF(140, 10, 11, 11), _titleLabel);
    triangle->setImage(pf::Image::named(QStringLiteral("com_ic_triangle")));
    _titleLabel->addGestureRecognizer(
        new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { openModeChooser(); }));

    auto* strip = new pf::ImageView(QRectF(0, barBottom - 9, GM::kScreenWidth, 43), view());
    strip->setImage(pf::Image::named(QStringLiteral("com_ttb_navigate")));
    _searchBar = new GXSearchBar(QRectF(0, barBottom - 9, GM::kScreenWidth, 48), view());
    _searchBar->setDelegate(this);
    _searchBar->ivBackground()->setImage(pf::Image::named(QStringLiteral("com_ttb_navigate")));
    _searchBar->ivTxdBackground()->setImage(GoodsRowLook::capped("com_bg_search", 5, 15, 5, 15));
    _searchBar->setClipsToBounds(false);

    // The positions below hang on one another. With a navigation bar ending at 64, the search bar
    // runs from 55 to 103, the caption from 123 to 143, and the cloud starts at 163.
    const double barEnd = _searchBar->frame().bottom();
    _subTitleLabel = new pf::Label(QRectF(50, barEnd + 20, 220, 20), view());
    _subTitleLabel->setFont(pf::Font::systemFont(13));
    _subTitleLabel->setTextColor(GoodsRowLook::hex("beae94"));
    _subTitleLabel->setTextAlignment(pf::TextAlignment::Center);
    const double cloudTop = _subTitleLabel->frame().bottom() + 20;
    _itemView = new ShopHotItemView(
        QRectF(0, cloudTop, GM::kScreenWidth, view()->height() - _subTitleLabel->frame().bottom() + 20),
        view());
    _itemView->setDelegate(this);

    // Starts right under the search bar and so shares its area with the caption and the cloud;
    // whoever shows one side must hide the other, as showResults and searchBarTextDidChange do.
    _tableContainer = new pf::View(QRectF(0, barEnd, GM::kScreenWidth, view()->height() - barEnd), view());
    _tableContainer->setHidden(true);
    // The lists are children of the container, so their frame starts at its origin and only takes
    // over its size.
    const QRectF inside(QPointF(), _tableContainer->frame().size());

    // Restaurants.
    _shopList = new ShopList(inside, GXPageCursor::Shape::Offset);
    _shopList->setPageSize(TakeawayService::kGoodsPageSize);
    _shopList->table()->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    // The check has side effects: when it refuses a load, online() has already shown the tip and
    // taken the loading view down.
    _shopList->setCanLoad([this](const GXPageCursor&) { return online(); });
    _shopList->setLoader([this](const GXPageCursor& at, ShopList::Done done) {
        // A load for newer rows asks from offset 0; any other load takes the offset the cursor
        // carries.
        TakeawayService::searchShops(this, _searchBar->txfield()->text(), at.isNewer() ? 0 : at.offset,
                                     [done](TakeawayService::ShopPage page, const ServiceFailure& failure) {
                                         // Without a page the rows stay empty and the total unset,
                                         // and done still runs, so the list hears of a failure
                                         // too.
                                         ShopList::Rows rows;
                                         if (page)
                                             for (const auto& shop : page->items)
                                                 rows.append(std::make_shared<const commerce::Shop>(shop));
                                         done(rows, failure, page ? GXPageTotal(page->total) : std::nullopt);
                                     });
    });
    // Each list pages on while fewer rows are held than the server counts for it.
    _shopList->setEndsAtTotal(true);
    _shopList->setCellMaker([](pf::TableView* table, const Shop& shop, int) -> pf::TableViewCell* {
        // The static_cast is valid only while nothing but a ShopCategoryCell is queued under this
        // identifier. The settings after it are made for reused cells as well, since such a cell
        // last showed another shop.
        auto* cell =
            static_cast<ShopCategoryCell*>(table->dequeueReusableCell(QStringLiteral("categoryCell")));
        if (!cell) cell = new ShopCategoryCell(QStringLiteral("categoryCell"));
        cell->setIsSearchCell(true);
        GoodsRowLook::styleRow(cell);
        cell->setShop(shop);
        return cell;
    });
    _shopList->setRowHeight(GM::kGoodsRowHeight);
    _shopList->setTap([this](const Shop& shop, int) {
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("ShopDetailController"),
                                     {{"shopId", shop->id}});
    });
    _tableContainer->addSubview(_shopList);

    // Dishes.
    _goodsList = new DishList(inside, GXPageCursor::Shape::Offset);
    _goodsList->setPageSize(TakeawayService::kGoodsPageSize);
    _goodsList->table()->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _goodsList->setCanLoad([this](const GXPageCursor&) { return online(); });
    _goodsList->setLoader([this](const GXPageCursor& at, DishList::Done done) {
        TakeawayService::searchGoods(this, _searchBar->txfield()->text(), at.isNewer() ? 0 : at.offset,
                                     [done](TakeawayService::GoodsPage page, const ServiceFailure& failure) {
                                         DishList::Rows rows;
                                         if (page)
                                             for (const auto& dish : page->items)
                                                 rows.append(std::make_shared<const commerce::Goods>(dish));
                                         done(rows, failure, page ? GXPageTotal(page->total) : std::nullopt);
                                     });
    });
    _goodsList->setEndsAtTotal(true);
    _goodsList->setCellMaker([this](pf::TableView* table, const Dish& dish, int) -> pf::TableViewCell* {
        auto* cell = static_cast<GoodsSearchCell*>(table->dequeueReusableCell(QStringLiteral("goodsCell")));
        if (!cell) {
            cell = new GoodsSearchCell();
            // The action is added only when the cell is created. Adding it on reuse as well would
            // stack the actions, and one tap would put the dish into the cart several times.
            cell->purchaseButton()->addAction(pf::Control::TouchUpInside, [this](pf::Control* sender) {
                purchaseButtonClick(static_cast<pf::Button*>(sender));
            });
        }
        cell->setProductItem(dish);
        return cell;
    });
    _goodsList->setRowHeight(GM::kGoodsRowHeight);
    _goodsList->setTap([this](const Dish& dish, int) {
        GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GoodsDetaillController"),
                                     {{"productId", dish->id}});
    });
    _tableContainer->addSubview(_goodsList);

    // A first page without results says so once.
    const auto nothingFound = [this](const GXPageCursor& at, const ServiceFailure& failure, int rows) {
        // The loading view goes after a failure too. The message needs a successful answer that
        // replaces the rows and leaves none; an empty later page is merely the end of the list.
        hideLoadingView();
        if (!failure && at.replaces && rows == 0)
            showAlertMessage(QString::fromUtf8(kModes[_selectedTitleIndex].nothingFound));
    };
    _shopList->setOnLoaded([this, nothingFound](const GXPageCursor& at, const ServiceFailure& failure) {
        nothingFound(at, failure, _shopList->rowCount());
    });
    _goodsList->setOnLoaded([this, nothingFound](const GXPageCursor& at, const ServiceFailure& failure) {
        nothingFound(at, failure, _goodsList->rowCount());
    });
    // Comes last because it writes to the title, the caption, the search bar and both lists, which
    // must all exist by then.
    applyMode();
}

void ShopSearchController::viewDidLoad() {
    ZuzOraCommenController::viewDidLoad();
    loadData(true);
}

void ShopSearchController::viewWillAppear(bool animated) {
    ZuzOraCommenController::viewWillAppear(animated);
    showCartView(true);
}

// The two list types are unrelated pointers to the conditional operator, so one is cast to the
// shared base and the other converts to it.
GXPagedListBase* ShopSearchController::currentList() const {
    return _selectedTitleIndex == 0 ? static_cast<GXPagedListBase*>(_shopList) : _goodsList;
}

// Brings the texts and the visible list in line with _selectedTitleIndex; it loads nothing, so a
// caller that changes the mode must start the search or the hot-word load itself.
void ShopSearchController::applyMode() {
    const ModeTexts& texts = kModes[_selectedTitleIndex];
    const QString title = QStringLiteral("搜索") + QString::fromUtf8(texts.title);
    _titleLabel->setText(title);
    // The run covers what follows the two-character prefix. "搜索餐厅" has 4 characters, so it starts
    // at 2 with length 2, and only the mode's name gets the smaller font and its own colour.
    pf::Label::Run small;
    small.start = 2;
    small.length = int(title.size()) - 2;
    small.color = GoodsRowLook::hex("feccc4");
    small.font = pf::Font::systemFont(12);
    small.hasFont = true;
    _titleLabel->setRuns({small});
    _searchBar->txfield()->setPlaceholder(QString::fromUtf8(texts.placeholder));
    _subTitleLabel->setText(QString::fromUtf8(texts.caption));
    _shopList->setHidden(_selectedTitleIndex != 0);
    _goodsList->setHidden(_selectedTitleIndex != 1);
}

void ShopSearchController::loadData(bool) {
    showLoadingView();
    // Each load takes a new number and its answer carries it. If load 1 is pending when a mode
    // change starts load 2, answer 1 finds 2 in the member and returns, leaving the loading view
    // to load 2.
    const quint64 seq = ++_hotWordsSeq;
    const auto answer = [this, seq](TakeawayService::HotWords words, const ServiceFailure& failure) {
        // An answer for a mode left since (or a load overtaken) is dropped.
        if (seq != _hotWordsSeq) return;
        if (!failure) {
            _itemView->setTitleArray(words);
            hideLoadingView();
        } else if (_itemView->titleArray().empty()) {
            // The error view is kept for a cloud without words; otherwise a failed load leaves the
            // words on screen.
            showErrorView();
        } else {
            hideLoadingView();
        }
    };
    if (_selectedTitleIndex == 0)
        TakeawayService::shopHotWords(this, answer);
    else
        TakeawayService::goodsHotWords(this, answer);
}

// Any status but NotReachable counts as online. A refusal also tells the user, so callers simply
// stop.
bool ShopSearchController::online() {
    const auto status = pf::Reachability::shared().statusForHostName(
        QString::fromLatin1(ScreenMetrics::kReachabilityProbeHost));
    if (status != pf::Reachability::NetworkStatus::NotReachable) return true;
    GXTipView::showWithTitle(QStringLiteral("网络不给力哦，请检查网络设置"));
    hideLoadingView();
    // A pull-down refused here ends with the refusal (the list sees to it).
    return false;
}

void ShopSearchController::search(bool refresh) {
    // Checked before the rows are cleared, so that a search without a network leaves the earlier
    // results in place.
    if (!online()) return;
    GXPagedListBase* list = currentList();
    if (refresh) {
        // setRows takes rows of the list's own type, so the concrete list is needed here, while
        // the paging calls go through the base.
        if (_selectedTitleIndex == 0)
            _shopList->setRows({});
        else
            _goodsList->setRows({});
        list->loadFirstPage();
    } else {
        list->loadOlder();
    }
}

void ShopSearchController::showResults() {
    _itemView->setHidden(true);
    _subTitleLabel->setHidden(true);
    _tableContainer->setHidden(false);
}

void ShopSearchController::searchBarSearchButtonClicked(GXSearchBar* searchBar) {
    searchBar->txfield()->resignFirstResponder();
    showResults();
    search(true);
}

// Only an emptied field matters; while text remains, the screen keeps showing what it shows. The
// result rows are hidden, not cleared.
void ShopSearchController::searchBarTextDidChange(GXSearchBar* searchBar) {
    if (!searchBar->txfield()->text().isEmpty()) return;
    _itemView->setHidden(false);
    _subTitleLabel->setHidden(false);
    _tableContainer->setHidden(true);
}

void ShopSearchController::didClickHotItem(const QString& word) {
    showResults();
    _searchBar->txfield()->resignFirstResponder();
    // Must come before search, whose loader reads the keyword from this field.
    _searchBar->txfield()->setText(word);
    search(true);
}

void ShopSearchController::resignSearchField() { _searchBar->txfield()->resignFirstResponder(); }

void ShopSearchController::openModeChooser() {
    _searchBar->txfield()->resignFirstResponder();
    // An earlier sheet that is still around loses its delegate, so only the new one can change the
    // mode.
    if (_alertView) _alertView->setDelegate(nullptr);
    _alertView =
        new ZuzOraAlertView(QStringLiteral("选择搜索方式"), {QStringLiteral("餐厅"), QStringLiteral("美食")});
    _alertView->setSelectedIndex(_selectedTitleIndex);
    _alertView->setDelegate(this);
    view()->addSubview(_alertView);
}

void ShopSearchController::didClickAlertButton(int index) {
    // Keeps _selectedTitleIndex within kModes, which is indexed without a further check.
    if (index != 0 && index != 1) return;
    _selectedTitleIndex = index;
    applyMode();
    // With a keyword the same search is run in the chosen mode; without one the cloud is on screen
    // and needs that mode's hot words.
    if (!_searchBar->txfield()->text().isEmpty()) {
        showResults();
        search(true);
    } else {
        loadData(true);
    }
}

void ShopSearchController::purchaseButtonClick(pf::Button* button) {
    // The row holding the button, and its dish.
    pf::View* view = button;
    while (view && !qobject_cast<GoodsSearchCell*>(view)) view = view->superview();
    auto* cell = qobject_cast<GoodsSearchCell*>(view);
    if (!cell || !cell->productItem()) return;
    // The dish is read from the list by the cell's present row; a cell that has no row in the list
    // ends the tap here.
    const std::optional<int> row = _goodsList->rowOfCell(cell);
    if (!row) return;
    const Dish& dish = _goodsList->rowAt(*row);
    const QRectF rowRect = _goodsList->table()->rectForRow(pf::IndexPath::forRow(*row, 0));
    const QRectF frame = button->frame();
    // Takes the middle of the button and moves it from the row to the screen, less what is
    // scrolled away. A row at y 190, a list at 0 scrolled by 40 and a button at (269, 29) sized 41
    // x 43 give x = 269 + 20.5 = 289.5 and y = 190 - 40 + 106 + 29 + 21.5 = 306.5.
    const QPointF start(frame.x() + frame.width() / 2,
                        rowRect.y() + _goodsList->frame().y() - _goodsList->table()->contentOffset().y() +
                            GM::kSearchCartStartExtra + frame.y() + frame.height() / 2);
    // Stored first, because addToCart is given only the ids and not the point.
    storeCartButtonCenter(start);
    addToCart(dish->id, dish->iconId);
}

#include "moc_ShopSearchController.cpp"
