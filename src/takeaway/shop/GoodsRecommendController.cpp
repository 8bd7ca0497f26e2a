/*
 * Runs the takeaway home: a poster pager, an optional block of today's goods and a list of hot
 * shops, all fed by one service answer. The list's merge step stores that answer in _model and
 * assigns the section numbers; rowsInSection(), heightAt(), cellAt() and tappedAt() then work from
 * those. Cells report back through delegate methods, which change the page index or push another
 * screen. A repeating clock turns the posters, and it starts over after a successful load or when
 * the user lets go of the pager.
 */
#include "takeaway/shop/GoodsRecommendController.h"

#include "kit/GXActivity.h"
#include "kit/UIImageExtend.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "takeaway/TakeawayMetrics.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/goods/TakeawayGoodsValue.h"
#include "takeaway/shop/GoodsHeaderView.h"
#include "takeaway/shop/GoodsRecommendSideController.h"
#include "takeaway/shop/ShopCategoryController.h"
#include "takeaway/shop/ShopHotRecommendCell.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTakeaway)

using namespace TakeawayMetrics;

namespace {
constexpr char kHomeTitle[] = "快点餐";
constexpr double kTodayHeaderHeight = 37;
constexpr double kTodayRowHeight = 133;
constexpr double kHotHeaderHeight = 28;
constexpr char kPicSearch[] = "com_bt_search_normal.png";
constexpr char kPicSearchPressed[] = "com_bt_search_pressed.png";
constexpr char kPicMenu[] = "com_bt_sort_normal.png";
constexpr char kPicMenuPressed[] = "com_bt_sort_pressed.png";

pf::Button* homeBarButton(double x, const char* normal, const char* pressed, pf::Control::Action action) {
    auto* button = new pf::Button(QRectF(x, kBarButtonY, kBarButtonWidth, kBarButtonHeight));
    button->setImage(UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(normal)));
    button->setImage(UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(pressed)),
                     pf::Control::Highlighted);
    button->addAction(pf::Control::TouchUpInside, std::move(action));
    return button;
}
}  // namespace

GoodsRecommendController::GoodsRecommendController(QObject* parent) : ZuzOraCommenController(parent) {
    setStrPageName(QStringLiteral("GoodsRecommendController"));
}

// _hitsShowingProgress counts poster hits that have shown the indicator and not yet been answered,
// so the loop hides exactly as many as are outstanding.
GoodsRecommendController::~GoodsRecommendController() {
    // Poster hits whose answers this screen no longer hears give their indicator back.
    for (; _hitsShowingProgress > 0; --_hitsShowingProgress) GXActivity::hide(false);
}

void GoodsRecommendController::loadView() {
    ZuzOraCommenController::loadView();
    navbar()->setTitle(QString::fromUtf8(kHomeTitle));
    // The button actions hold a guarded pointer, so one that fires after the screen is gone does
    // nothing.
    QPointer<GoodsRecommendController> self(this);
    navbar()->addSubview(
        homeBarButton(kBarSecondButtonX, kPicSearch, kPicSearchPressed, [self](pf::Control*) {
            if (self && self->navigationController())
                GXScreenRegistry::pushScreen(self->navigationController(),
                                             QStringLiteral("ShopSearchController"));
        }));
    navbar()->addSubview(homeBarButton(kBarButtonX, kPicMenu, kPicMenuPressed, [self](pf::Control*) {
        if (self && self->_drawer) self->_drawer->openRightDrawer(true);
    }));
    _list = TakeawayPageList::make<Part>(contentRect(), this);
    _list->table()->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _list->table()->setBackgroundColor(Qt::transparent);
    _list->setLoader([this](List::Done done) {
        TakeawayService::home(this, [done](std::shared_ptr<const commerce::TakeawayHome> answer,
                                           const ServiceFailure& failure) {
            // The posters, today's goods when there are any, the hot shops.
            const auto sections = [](const std::shared_ptr<const commerce::TakeawayHome>& home) {
                return home->today.isEmpty() ? 2 : 3;
            };
            // One answer is split into a Part per section, and each Part shares the same home
            // object. The number given here must agree with placeSections(): 3 with today's goods,
            // 2 without.
            TakeawayPageList::answer(done, answer, failure, sections, [](int section, const auto& home) {
                return Part{section, home};
            });
        });
    });
    _list->setMerge([this](List::Rows& rows, List::Rows page) {
        // The answer is the whole home, so it replaces the rows and is not appended to them.
        rows = std::move(page);
        if (rows.isEmpty()) return;
        _model = rows.first().home;
        // A new answer starts today's pager over.
        _currentTodayIndex = 0;
        // This must follow the assignment of _model, because the placement depends on
        // todayCount().
        placeSections();
    });
    _list->setOnLoaded([this](const ServiceFailure& failure) { loaded(failure); });
    view()->addSubview(_list);
}

void GoodsRecommendController::viewDidLoad() {
    ZuzOraCommenController::viewDidLoad();
    _currentTodayIndex = 0;
    // The list is created in loadView(), so the first load waits until the view exists.
    loadData(true);
}

void GoodsRecommendController::viewWillAppear(bool animated) {
    ZuzOraCommenController::viewWillAppear(animated);
    showCartView(true);
}

// The flag is ignored: there are no further pages, and each load fetches the whole home. The
// loading view appears while there is no model yet, so a reload leaves the current content
// visible.
void GoodsRecommendController::loadData(bool) {
    if (!_model) showLoadingView();
    _list->load();
}

void GoodsRecommendController::loaded(const ServiceFailure& failure) {
    if (failure) {
        // A failed reload keeps what the home shows.
        if (_model)
            hideLoadingView();
        else
            showErrorView();
        return;
    }
    // The drawer's category list is refreshed with each good answer. _model is read without a
    // check, so the merge must have stored it before this runs. The cast skips a right side that
    // is some other controller.
    if (_drawer)
        if (auto* categories =
                qobject_cast<GoodsRecommendSideController*>(_drawer->rightDrawerViewController()))
            categories->setCategoryArray(_model->categories);
    hideLoadingView();
    delayTimer();
}

// ---- posters

void GoodsRecommendController::delayTimer() {
    auto& clock = pf::Clock::shared();
    // The running clock is cancelled before a new one starts; otherwise each drag or load would
    // add another and the posters would turn too often.
    if (_postTimer) clock.cancel(_postTimer);
    // The period is in seconds and the clock takes milliseconds, so 4 would become 4000.
    _postTimer = clock.repeat(
        qRound64(kPosterPeriod * 1000), [this] { posterAutoScroll(); }, this);
}

void GoodsRecommendController::posterAutoScroll() {
    if (!_postCell || !_model || _model->posters.isEmpty()) return;
    // While the poster row is scrolled out of sight its page stays where it is; the clock keeps
    // running and turning resumes once the row is visible.
    if (!_list->table()->visibleCells().contains(_postCell.data())) return;
    const int n = int(_model->posters.size());
    // Wraps after the last poster: with three, the index goes 0, 1, 2, 0. A single poster stays at
    // 0.
    const int next = _postCell->selectedIndex() + 1;
    _postCell->setSelectedIndex(next < n ? next : 0);
}

void GoodsRecommendController::didClickOnPost(const commerce::Poster& poster) {
    // The link is copied because the poster is a reference into the cell's pictures, which a
    // reload can replace before the answer arrives.
    const QString link = poster.link;
    qCInfo(lcTakeaway).noquote() << "post:" << link;
    GXActivity::show(true);
    // Counted up together with the indicator and down in the answer, so the destructor knows how
    // many to give back.
    ++_hitsShowingProgress;
    TakeawayService::hitPoster(this, poster.id, [this, link](std::monostate, const ServiceFailure&) {
        --_hitsShowingProgress;
        GXActivity::hide(true);
        // The link opens whatever the hit's answer; a link that names no screen opens nothing.
        pf::ViewController* screen = controllerForURL(link);
        if (!screen) {
            GXScreenRegistry::reportUnresolved(link);
            return;
        }
        if (pf::NavigationController* nav = navigationController()) nav->pushViewController(screen, true);
    });
}

// ---- today's goods

int GoodsRecommendController::todayCount() const { return _model ? int(_model->today.size()) : 0; }

void GoodsRecommendController::todayRecommendPageChanged(int page) {
    _currentTodayIndex = page;
    // The heading's dots and the goods row are separate cells; reloading makes cellAt() give both
    // the new index.
    _list->reloadRows();
}

void GoodsRecommendController::todayRecommendTapped(int page) {
    // Without a model the count is 0 and every page is refused here, before _model is read.
    if (page < 0 || page >= todayCount()) return;
    const qint64 id = _model->today[page].goods.id;
    if (pf::NavigationController* nav = navigationController())
        GXScreenRegistry::pushScreen(nav, QStringLiteral("GoodsDetaillController"), {{"productId", id}});
}

void GoodsRecommendController::purchurse(const commerce::GoodsRecommendation& item) {
    // Goods with id 0 are not taken to the confirmation.
    if (item.goods.id == 0) return;
    // The confirmation takes the goods as the page shows them.
    if (pf::NavigationController* nav = navigationController())
        GXScreenRegistry::pushScreen(
            nav, QStringLiteral("CartPrepareController"),
            {{"product",
              QVariant::fromValue(TakeawayGoods(std::make_shared<const commerce::Goods>(item.goods)))}});
}

// ---- hot shops and categories

int GoodsRecommendController::hotShopCount() const { return _model ? int(_model->hotShops.size()) : 0; }

void GoodsRecommendController::openShop(qint64 shopId) {
    if (pf::NavigationController* nav = navigationController())
        GXScreenRegistry::pushScreen(nav, QStringLiteral("ShopDetailController"), {{"shopId", shopId}});
}

// The category screen is pushed from the drawer's completion callback, so the drawer has closed
// first. By then this screen may be gone, hence the guarded pointer.
void GoodsRecommendController::didSelectCategory(const QString& key, const QString& title) {
    if (!_drawer) return;
    QPointer<GoodsRecommendController> self(this);
    _drawer->closeDrawer(true, [self, key, title](bool) {
        // Choosing the entry for all categories closes the drawer and stays on the home.
        if (!self || key == QString::fromUtf8(kAllCategories)) return;
        pf::NavigationController* nav = self->navigationController();
        if (!nav) return;
        auto* list = new ShopCategoryController();
        list->setKey(key);
        list->setNavTitle(title);
        // The pushed screen gets a side controller of its own, filled with the home's categories
        // or with an empty list when there is no model.
        auto* categories = new GoodsRecommendSideController();
        categories->setCategoryArray(self->_model ? self->_model->categories
                                                  : GoodsRecommendSideController::Categories());
        // The container is built around both controllers, so they can be told about it only
        // afterwards. The side also needs the list it controls and the key that was picked.
        SideDrawerController* container = takeawayDrawer(list, categories);
        list->setDrawerController(container);
        categories->setDrawerController(container);
        categories->setCategoryController(list);
        categories->setSelectedKey(key);
        nav->pushViewController(container, true);
    });
}

// ---- the list

void GoodsRecommendController::placeSections() {
    _postSection = 0;
    if (todayCount() > 0) {
        _todaySection = 1;
        _recommendSection = 2;
    } else {
        _todaySection = kNotFound;
        _recommendSection = 1;
    }
}

int GoodsRecommendController::rowsInSection(int section) const {
    if (section == _postSection) return 1;
    if (section == _todaySection) return 2;
    // One heading plus the shops: five shops make six rows, and none still leaves the heading.
    // Today's section is likewise a heading and one goods row.
    if (section == _recommendSection) return hotShopCount() + 1;
    return 0;
}

double GoodsRecommendController::heightAt(const pf::IndexPath& at) const {
    if (at.section == _postSection) return kPosterRowHeight;
    if (at.section == _todaySection) return at.row == 0 ? kTodayHeaderHeight : kTodayRowHeight;
    // Whatever is neither posters nor today's goods is measured as the hot shops section.
    return at.row == 0 ? kHotHeaderHeight : ShopHotRecommendCell::kRowHeight;
}

// Each kind of row has its own reuse name. Delegates and the pager height are set when a cell is
// made; the content is set on every call, because a reused cell still carries what it showed
// before.
pf::TableViewCell* GoodsRecommendController::cellAt(pf::TableView* table, const pf::IndexPath& at) {
    if (at.section == _postSection) {
        const QString reuse = QStringLiteral("postCell");
        auto* cell = qobject_cast<GoodsPostCell*>(table->dequeueReusableCell(reuse));
        if (!cell) {
            cell = new GoodsPostCell(reuse);
            cell->setDelegate(this);
            // The pager must exist before setImageArray(), which does nothing without it.
            cell->setCellHeight(kPosterRowHeight);
        }
        if (_model) {
            QList<GoodsPostCell::Picture> pictures;
            for (const commerce::Poster& poster : _model->posters) pictures << GoodsPostCell::Picture(poster);
            cell->setImageArray(pictures);
        }
        // Remembered so that posterAutoScroll() can reach the pager.
        _postCell = cell;
        return cell;
    }
    if (at.section == _todaySection) {
        if (at.row == 0) {
            const QString reuse = QStringLiteral("todayHeaderCell");
            auto* cell = qobject_cast<GoodsHeaderView*>(table->dequeueReusableCell(reuse));
            if (!cell) cell = new GoodsHeaderView(reuse);
            // _model is read unchecked here: this section exists only while todayCount() is above
            // 0, which requires a model.
            cell->setTitle(_model->todayTitle);
            cell->setShowPageControl(true);
            cell->setNumberPage(todayCount());
            cell->setCurrentPage(_currentTodayIndex);
            return cell;
        }
        const QString reuse = QStringLiteral("todayCell");
        auto* cell = qobject_cast<GoodsTodayRecommondCell*>(table->dequeueReusableCell(reuse));
        if (!cell) {
            cell = new GoodsTodayRecommondCell(reuse);
            cell->setDelegate(this);
        }
        cell->setRecommendArray(_model->today);
        cell->setCurrentIndex(_currentTodayIndex);
        return cell;
    }
    if (at.row == 0) {
        const QString reuse = QStringLiteral("hotHeaderCell");
        auto* cell = qobject_cast<GoodsHeaderView*>(table->dequeueReusableCell(reuse));
        if (!cell) cell = new GoodsHeaderView(reuse);
        cell->setTitle(_model ? _model->hotShopsTitle : QString());
        // Same cell class as today's heading, but with no pages to show, so the dots are switched
        // off.
        cell->setShowPageControl(false);
        return cell;
    }
    const QString reuse = QStringLiteral("hotCell");
    auto* cell = qobject_cast<ShopHotRecommendCell*>(table->dequeueReusableCell(reuse));
    if (!cell) cell = new ShopHotRecommendCell(reuse);
    // Row 0 is the heading, so row 1 shows shop 0. The cell gets its own copy of the shop, which
    // does not depend on _model staying in place.
    cell->setShop(std::make_shared<const commerce::Shop>(_model->hotShops[at.row - 1]));
    return cell;
}

void GoodsRecommendController::tappedAt(const pf::IndexPath& at) {
    // Valid rows run from 1 to the shop count; the heading and the other sections ignore taps
    // here, since posters and today's goods report through their cells' delegates.
    if (at.section != _recommendSection || at.row < 1 || at.row > hotShopCount()) return;
    openShop(_model->hotShops[at.row - 1].id);
}

#include "moc_GoodsRecommendController.cpp"
