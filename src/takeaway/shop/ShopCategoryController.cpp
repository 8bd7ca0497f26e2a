/*
 * Shows a category's shops in eight sort orders, with one paged list per order stacked in the same
 * area and all but the current one hidden. The segment control picks the sort, and its arrow text
 * holds the direction; the two together give the order code that indexes _lists. An order that
 * already has rows is simply shown, while an empty one is loaded through loadData. The loaders
 * read _key and _coordinate when a request is made, so a new category replaces the lists and then
 * loads again. Views must exist before lists are made, and _currentSortOrder decides which new
 * list is visible.
 */
#include "takeaway/shop/ShopCategoryController.h"

#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "kit/UIImageExtend.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "takeaway/TakeawayMetrics.h"
#include "takeaway/shop/ShopCategoryCell.h"

using namespace TakeawayMetrics;

namespace {
constexpr char kLocationDisabled[] = "定位服务被禁用";
constexpr char kListBackground[] = "efeeec";
// These strings are state as well as labels: arrowUp() compares the control's tag with kArrowUp to
// learn the current direction.
constexpr char kArrowDown[] = "↓";
constexpr char kArrowUp[] = "↑";
constexpr double kBarInset = 7;
constexpr double kBarWidth = 306;
constexpr double kBarHeight = 28;
constexpr double kListGap = 4;
constexpr char kPicSortMenu[] = "com_bt_sort_normal.png";
constexpr char kPicSortMenuPressed[] = "com_bt_sort_pressed.png";

struct SortSegment {
    const char* picture;
    const char* selectedPicture;
    const char* title;
};
// The position in this table is the segment index. It must stay in step with kStartsUp and with
// orderFor, which gives the first entry orders 0 and 1 and the last one 6 and 7.
constexpr SortSegment kSorts[] = {
    {"com_ic_fire_normal.png", "com_ic_fire_passed.png", "人气"},
    {"com_ic_comments_normal.png", "com_ic_comments_pressed.png", "评价"},
    {"com_ic_currency_normal.png", "com_ic_currency_pressed.png", "价格"},
    {"com_ic_map_normal.png", "com_ic_map_pressed.png", "距离"},
};
// A sort chosen anew starts with this arrow: popularity and rating down, price and distance up.
constexpr bool kStartsUp[] = {false, false, true, true};
}  // namespace

ShopCategoryController::ShopCategoryController(QObject* parent) : ZuzOraCommenController(parent) {
    setStrPageName(QStringLiteral("ShopCategoryController"));
}

ShopCategoryController::~ShopCategoryController() {
    // Both objects hold this controller as their delegate, so they are detached before it goes.
    // The segment control is a QPointer and may already be null if the view was destroyed first.
    if (_segmentControl) _segmentControl->setDelegate(nullptr);
    if (_locationManager) _locationManager->setDelegate(nullptr);
}

void ShopCategoryController::loadView() {
    ZuzOraCommenController::loadView();
    view()->setBackgroundColor(UIColorHex::hexChangeFloat(QString::fromLatin1(kListBackground)));
    // The bar comes from the base class's loadView, so that has to run first. From its bottom edge
    // the list area starts 7 + 28 + 4 = 39 lower.
    const double barBottom = navbar()->frame().bottom();
    _segmentControl = new ShopSegmentControl(QRectF(kBarInset, barBottom + kBarInset, kBarWidth, kBarHeight));
    _segmentControl->setNumberOfSegments(4);
    _segmentControl->setSelectTitleTag(QString::fromUtf8(kArrowDown));
    _segmentControl->setDelegate(this);
    for (const SortSegment& s : kSorts)
        _segmentControl->insertImage(
            UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(s.picture)),
            UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(s.selectedPicture)),
            QString::fromUtf8(s.title));
    // Segment 0 with the down arrow is order 0, which matches the initial _currentSortOrder.
    _segmentControl->setSelectedSegmentIndex(0);
    view()->addSubview(_segmentControl);

    const double top = _segmentControl->frame().bottom() + kListGap;
    _listArea = new pf::View(QRectF(0, top, kScreenWidth, view()->frame().height() - top));
    _listArea->setBackgroundColor(Qt::white);
    view()->addSubview(_listArea);
    // Needs _listArea, both as the parent of the lists and for their height.
    makeLists();

    auto* menu = new pf::Button(QRectF(kBarButtonX, kBarButtonY, kBarButtonWidth, kBarButtonHeight));
    menu->setImage(UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(kPicSortMenu)));
    menu->setImage(UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(kPicSortMenuPressed)),
                   pf::Control::Highlighted);
    QPointer<ShopCategoryController> self(this);
    menu->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        // The drawer is looked up at tap time, so it may be set after the view has loaded.
        if (self && self->_drawer) self->_drawer->openRightDrawer(true);
    });
    navbar()->addSubview(menu);
}

// Replaces all eight lists with empty ones. It requests nothing; callers follow it with loadData.
void ShopCategoryController::makeLists() {
    // Lists of an earlier category go with their answers still on the way.
    for (auto& old : _lists)
        if (old) {
            // The old list leaves the screen at once, but its deletion waits for the event loop,
            // so code still running inside it can finish.
            old->removeFromSuperview();
            old->deleteLater();
        }
    const QRectF frame(kBarInset, 0, kBarWidth, _listArea->frame().height());
    for (int order = 0; order < kOrderCount; ++order) {
        auto* shops = new List(frame, GXPageCursor::Shape::Offset);
        shops->setPageSize(kPageSize);
        shops->setPullDownDelay(kPullReloadDelay);
        shops->setBackgroundColor(Qt::transparent);
        shops->table()->setBackgroundColor(Qt::transparent);
        shops->table()->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
        shops->table()->setTableFooterView(new pf::View());
        QPointer<List> target(shops);
        // The order is captured by value, so each list keeps asking for its own sort, while the
        // key and position are read afresh for every page.
        shops->setLoader([this, order, target](const GXPageCursor& at, List::Done done) {
            TakeawayService::shops(
                this, _key, _coordinate, at.offset, kPageSize, order,
                [target, done](TakeawayService::ShopPage page, const ServiceFailure& failure) {
                    // An answer for a list that has gone (another category) is
                    // dropped here; the list itself drops overtaken pages.
                    if (!target) return;
                    List::Rows rows;
                    GXPageTotal total;
                    if (!failure && page) {
                        total = page->total;
                        for (const auto& shop : page->items)
                            rows << std::make_shared<const commerce::Shop>(shop);
                    }
                    // Called on failure as well, with empty rows and no total, so the list learns
                    // that its request has ended.
                    done(rows, failure, total);
                });
        });
        // Paging goes on while fewer shops are held than the server counts.
        shops->setEndsAtTotal(true);
        shops->setOnLoaded([this, target](const GXPageCursor&, const ServiceFailure& failure) {
            // A hidden order may finish after the user has moved on. Its rows stay in its list,
            // and the loading and error views are left to the visible one.
            if (!target || target != dataTable()) return;
            // The error view appears when there is nothing else to show. If a later page fails,
            // the rows already held stay on screen.
            if (failure && target->rowCount() == 0)
                showErrorView();
            else
                finishLoading();
        });
        shops->setCellMaker([](pf::TableView* table, const Shop& shop, int) {
            const QString reuse = QStringLiteral("shopCell");
            auto* cell = qobject_cast<ShopCategoryCell*>(table->dequeueReusableCell(reuse));
            if (!cell) cell = new ShopCategoryCell(reuse);
            cell->setShop(shop);
            return cell;
        });
        shops->setRowHeight(ShopCategoryCell::kRowHeight);
        shops->setTap([this](const Shop& shop, int) {
            if (!shop || !navigationController()) return;
            GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("ShopDetailController"),
                                         {{"shopId", shop->id}});
        });
        // Reads _currentSortOrder, so a caller that wants another order visible must set it before
        // calling makeLists.
        shops->setHidden(order != _currentSortOrder);
        _listArea->addSubview(shops);
        _lists[order] = shops;
    }
}

void ShopCategoryController::viewDidLoad() {
    ZuzOraCommenController::viewDidLoad();
    // Loading starts before location updates do, so the first page does not wait for a fix.
    loadData(true, 0);
    navbar()->setTitle(_navTitle);
    if (pf::LocationManager::locationServicesEnabled()) {
        _locationManager = std::make_unique<pf::LocationManager>();
        _locationManager->setDelegate(this);
        _locationManager->startUpdatingLocation();
    } else {
        GXTipView::showWithTitle(QString::fromUtf8(kLocationDisabled));
    }
}

void ShopCategoryController::viewWillAppear(bool animated) {
    ZuzOraCommenController::viewWillAppear(animated);
    showCartView(true);
}

void ShopCategoryController::didUpdateToLocation(pf::LocationManager*, const pf::Coordinate& fix,
                                                 const pf::Coordinate&) {
    // Stores the fix without reloading anything; the next page request picks it up.
    _coordinate.latitude = fix.latitude;
    _coordinate.longitude = fix.longitude;
}

void ShopCategoryController::setNavTitle(const QString& title) {
    _navTitle = title;
    // Before the view exists there is no bar; the title is kept and viewDidLoad applies it.
    if (navbar()) navbar()->setTitle(title);
}

// ---- loading

void ShopCategoryController::show(int order) {
    _currentSortOrder = order;
    for (int i = 0; i < kOrderCount; ++i)
        if (_lists[i]) _lists[i]->setHidden(i != order);
}

void ShopCategoryController::loadData(bool fresh, int order) {
    // Switching first makes dataTable() the list of the requested order for the rest of the
    // method.
    show(order);
    List* shops = dataTable();
    if (!shops) return;
    // Checked before the load begins, because afterwards isLoading() could no longer tell a new
    // request from one already running.
    if (shops->rowCount() == 0 && !shops->isLoading()) showLoadingView();
    if (fresh)
        shops->loadFirstPage();
    else
        shops->loadOlder();
}

void ShopCategoryController::finishLoading() {
    hideLoadingView();
    if (List* shops = dataTable()) shops->reloadRows();
}

void ShopCategoryController::scrollToTop() {
    if (List* shops = dataTable()) shops->table()->setContentOffset(QPointF(0, 0), false);
}

bool ShopCategoryController::arrowUp() const {
    // Without a segment control the direction counts as down.
    return _segmentControl && _segmentControl->selectTitleTag() == QString::fromUtf8(kArrowUp);
}

// ---- sorting

void ShopCategoryController::segmentControlChanged(int index) {
    // Anything outside 0 to 3 would read past kStartsUp and give an order beyond the eight lists.
    if (index < 0 || index > 3) return;
    scrollToTop();
    const bool up = kStartsUp[index];
    _segmentControl->setSelectTitleTag(QString::fromUtf8(up ? kArrowUp : kArrowDown));
    // Choosing 价格, index 2, starts upwards and gives 2 * 2 + 1 = 5; 评价, index 1, starts downwards
    // and gives 2.
    const int order = orderFor(index, up);
    if (_lists[order] && _lists[order]->rowCount() > 0) {
        show(order);
        finishLoading();
        // The earlier call scrolled the list being left; after show() this one acts on the list
        // that has just appeared.
        scrollToTop();
        return;
    }
    loadData(true, order);
}

void ShopCategoryController::segmentControlClickOnCurrent(int index) {
    if (index < 0 || index > 3) return;
    scrollToTop();
    // Tapping the selected sort flips its arrow: 评价 going down is order 2 and becomes order 3. As
    // in segmentControlChanged, rows already held are shown without a request.
    const bool up = !arrowUp();
    _segmentControl->setSelectTitleTag(QString::fromUtf8(up ? kArrowUp : kArrowDown));
    const int order = orderFor(index, up);
    if (_lists[order] && _lists[order]->rowCount() > 0) {
        show(order);
        finishLoading();
        scrollToTop();
        return;
    }
    loadData(true, order);
}

// ---- categories

void ShopCategoryController::setKey(const QString& key) {
    // Kept even before the view is loaded, since the loaders take the key from here when
    // viewDidLoad starts the first request.
    _key = key;
    if (!isViewLoaded() || !_segmentControl) return;
    scrollToTop();
    if (!_drawer) return;
    QPointer<ShopCategoryController> self(this);
    if (key == QString::fromUtf8(kAllCategories)) {
        SideDrawerController* container = _drawer;
        // The pop waits for the drawer's completion call and removes the container, which is what
        // sits in the navigation stack.
        _drawer->closeDrawer(false, [container](bool) {
            if (container && container->navigationController())
                container->navigationController()->popViewController(true);
        });
        return;
    }
    // Must precede makeLists, which unhides the list of this order. The segment and arrow are then
    // reset to agree with order 0.
    _currentSortOrder = 0;
    makeLists();
    _segmentControl->setSelectedSegmentIndex(0);
    _segmentControl->setSelectTitleTag(QString::fromUtf8(kArrowDown));
    // The new lists stay empty until the drawer has closed; the guard covers a controller
    // destroyed in the meantime.
    _drawer->closeDrawer(true, [self](bool) {
        if (self) self->loadData(true, 0);
    });
}

#include "moc_ShopCategoryController.cpp"
