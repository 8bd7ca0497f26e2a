#pragma once

#include "commerce/Shop.h"
#include "kit/GXPagedList.h"
#include "kit/SideDrawerController.h"
#include "platform/LocationManager.h"
#include "takeaway/ShopSegmentControl.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/ZuzOraCommenController.h"

#include <QPointer>

#include <array>
#include <memory>

// The shops of one category, 15 at a time, in one of four sorts (人气, 评价, 价格, 距离), each up or
// down: tapping the selected sort again turns its arrow. Every one of the eight orders keeps the
// shops it loaded, so coming back to an order shows its list at once. The device's position goes
// with every request for the distance order. The screen is the centre of a side-drawer container
// whose category list switches it to another category or back to the home.
class ShopCategoryController : public ZuzOraCommenController,
                               public ShopSegmentControlDelegate,
                               public pf::LocationManagerDelegate {
    Q_OBJECT
    Q_PROPERTY(QString key READ key WRITE setKey)
    Q_PROPERTY(QString navTitle READ navTitle WRITE setNavTitle)
public:
    using Shop = std::shared_ptr<const commerce::Shop>;
    using List = GXPagedList<Shop>;
    static constexpr int kOrderCount = 8;

    explicit ShopCategoryController(QObject* parent = nullptr);
    ~ShopCategoryController() override;

    QString key() const { return _key; }
    // A chosen category: "热门推荐" leaves for the home; any other starts the list again at 人气 ↓.
    // Before the view is loaded it only keeps the key.
    void setKey(const QString& key);
    QString navTitle() const { return _navTitle; }
    void setNavTitle(const QString& title);
    // Not owned.
    SideDrawerController* drawerController() const { return _drawer.data(); }
    void setDrawerController(SideDrawerController* drawer) { _drawer = drawer; }

    ShopSegmentControl* segmentControl() const { return _segmentControl; }
    int currentSortOrder() const { return _currentSortOrder; }
    // The list of an order (0 to 7) and the one on screen.
    List* list(int order) const { return order >= 0 && order < kOrderCount ? _lists[order].data() : nullptr; }
    List* dataTable() const { return list(_currentSortOrder); }
    // The shops the server counts, as the last page of an order's list announced.
    int totalOf(int order) const {
        const List* shops = list(order);
        return shops ? int(shops->announcedTotal().value_or(0)) : 0;
    }
    TakeawayService::Position coordinate() const { return _coordinate; }

    // The order code of a sort for an arrow ("↓" even, "↑" odd).
    static int orderFor(int segment, bool up) { return 2 * segment + (up ? 1 : 0); }

    void loadData(bool fresh, int order);
    void loadData(bool fresh) override { loadData(fresh, _currentSortOrder); }

    void segmentControlChanged(int index) override;
    void segmentControlClickOnCurrent(int index) override;
    void didUpdateToLocation(pf::LocationManager* manager, const pf::Coordinate& newLocation,
                             const pf::Coordinate& oldLocation) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void makeLists();
    void show(int order);
    void finishLoading();
    void scrollToTop();
    bool arrowUp() const;

    QString _key;
    QString _navTitle;
    QPointer<SideDrawerController> _drawer;
    QPointer<ShopSegmentControl> _segmentControl;
    pf::View* _listArea = nullptr;
    std::array<QPointer<List>, kOrderCount> _lists;
    int _currentSortOrder = 0;
    std::unique_ptr<pf::LocationManager> _locationManager;
    TakeawayService::Position _coordinate;
};
