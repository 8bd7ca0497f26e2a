#pragma once

#include "commerce/ShopCategory.h"
#include "kit/SideDrawerController.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "takeaway/ZuzOraCommenController.h"
#include "takeaway/shop/GoodsRecommendController.h"
#include "takeaway/shop/ShopCategoryController.h"

#include <QList>
#include <QPointer>

// The takeaway's category drawer: "热门推荐" and the shop categories. In home mode (the drawer of
// the takeaway home) a choice goes to the home; in category mode (the drawer of a shop list) it
// switches that list to another category or back to the home.
class GoodsRecommendSideController : public ZuzOraCommenController,
                                     public pf::TableViewDataSource,
                                     public pf::TableViewDelegate {
    Q_OBJECT
public:
    using Categories = QList<commerce::ShopCategory>;
    static constexpr double kDrawerWidth = 117;

    explicit GoodsRecommendSideController(QObject* parent = nullptr);
    ~GoodsRecommendSideController() override;

    // Not owned.
    SideDrawerController* drawerController() const { return _drawer.data(); }
    void setDrawerController(SideDrawerController* drawer) { _drawer = drawer; }
    GoodsRecommendController* mainController() const { return _mainController.data(); }
    void setMainController(GoodsRecommendController* controller) { _mainController = controller; }
    ShopCategoryController* categoryController() const { return _categoryController.data(); }
    void setCategoryController(ShopCategoryController* controller) { _categoryController = controller; }
    const Categories& categoryArray() const { return _categoryArray; }
    // Keeps the list, shows it and selects "热门推荐".
    void setCategoryArray(const Categories& categories);
    QString selectedKey() const { return _selectedKey; }
    void setSelectedKey(const QString& key) { _selectedKey = key; }

    pf::TableView* dataTable() const { return _dataTable; }
    // The row selected now (-1: none).
    int selectedRow() const;

    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    void selectRow(int row);

    QPointer<SideDrawerController> _drawer;
    QPointer<GoodsRecommendController> _mainController;
    QPointer<ShopCategoryController> _categoryController;
    Categories _categoryArray;
    QString _selectedKey;
    QPointer<pf::TableView> _dataTable;
};
