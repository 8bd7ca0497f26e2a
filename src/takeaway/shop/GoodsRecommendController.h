#pragma once

#include "commerce/TakeawayHome.h"
#include "kit/GXRefreshTable.h"
#include "kit/SideDrawerController.h"
#include "platform/Clock.h"
#include "takeaway/TakeawayPageList.h"
#include "takeaway/ZuzOraCommenController.h"
#include "takeaway/shop/GoodsPostCell.h"
#include "takeaway/shop/GoodsTodayRecommondCell.h"

#include <QPointer>

#include <memory>

// The takeaway home ("快点餐"), the centre of a side-drawer container whose right drawer holds the
// categories: turning posters, today's recommended goods as a pager and the hot shops, all from
// one answer of the takeaway index. The bar's search button opens the search, its menu button the
// drawer; a category chosen there opens its shop list in a container of its own. The sections are
// the rows of the kit's refresh table.
class GoodsRecommendController : public ZuzOraCommenController,
                                 public GoodsPostCellDelegate,
                                 public GoodsTodayRecommondCellDelegate,
                                 public TakeawayPageSections {
    Q_OBJECT
public:
    static constexpr int kNotFound = -1;
    static constexpr double kPosterPeriod = 3.0;
    static constexpr double kPosterRowHeight = 173;

    explicit GoodsRecommendController(QObject* parent = nullptr);
    ~GoodsRecommendController() override;

    // The container this screen is the centre of (not owned).
    SideDrawerController* drawerController() const { return _drawer.data(); }
    void setDrawerController(SideDrawerController* drawer) { _drawer = drawer; }

    // A section of the home and the answer it shows.
    struct Part {
        int section = 0;
        std::shared_ptr<const commerce::TakeawayHome> home;
    };
    using List = GXRefreshTable<Part>;
    List* list() const { return _list; }
    GXPullRefreshTableView* dataTable() const { return _list ? _list->tableView() : nullptr; }
    const std::shared_ptr<const commerce::TakeawayHome>& model() const { return _model; }
    int currentTodayIndex() const { return _currentTodayIndex; }
    int postSection() const { return _postSection; }
    int todaySection() const { return _todaySection; }
    int recommendSection() const { return _recommendSection; }
    // The running poster turner (0: none).
    pf::Clock::TimerId postTimer() const { return _postTimer; }
    // The poster row while it is made (not owned).
    GoodsPostCell* postCell() const { return _postCell.data(); }

    void loadData(bool fresh) override;
    // Called by the drawer list (home mode): closes the drawer, then opens the category's shop
    // list unless the key is "热门推荐".
    void didSelectCategory(const QString& key, const QString& title);
    // The screen a hot-shop row, a today page or a poster opens, pushed.
    void openShop(qint64 shopId);
    void posterAutoScroll();

    void didClickOnPost(const commerce::Poster& poster) override;
    void delayTimer() override;
    void todayRecommendPageChanged(int page) override;
    void todayRecommendTapped(int page) override;
    // Buying at once from a today page (no page offers it).
    void purchurse(const commerce::GoodsRecommendation& item);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void loaded(const ServiceFailure& failure);
    void placeSections();
    int rowsInSection(int section) const override;
    pf::TableViewCell* cellAt(pf::TableView* table, const pf::IndexPath& at) override;
    double heightAt(const pf::IndexPath& at) const override;
    void tappedAt(const pf::IndexPath& at) override;
    int hotShopCount() const;
    int todayCount() const;

    QPointer<SideDrawerController> _drawer;
    QPointer<List> _list;
    std::shared_ptr<const commerce::TakeawayHome> _model;
    int _currentTodayIndex = 0;
    pf::Clock::TimerId _postTimer = 0;
    int _postSection = kNotFound;
    int _todaySection = kNotFound;
    int _recommendSection = kNotFound;
    QPointer<GoodsPostCell> _postCell;
    int _hitsShowingProgress = 0;
};
