#pragma once

#include "kit/GXPullRefreshTableViewDelegate.h"
#include "takeaway/ShopDetailGoodsCell.h"
#include "takeaway/ShopDetailHeaderCell.h"
#include "takeaway/ZuzOraCommenController.h"

#include <memory>

class GXPullRefreshTableView;
class ShopIndexTShopIndex;
namespace pf {
class Button;
class Label;
}  // namespace pf

// A takeaway shop's page: the shop's header, then per menu category a heading with a link to the
// category's full list and a row per goods, and a button for all goods below. The whole index
// comes in one call; the page is not paged.
class ShopDetailController final : public ZuzOraCommenController,
                                   public GXPullRefreshTableViewDelegate,
                                   public ShopDetailGoodsCellDelegate,
                                   public ShopDetailHeaderCellDelegate {
    Q_OBJECT
    Q_PROPERTY(qint64 shopId READ shopId WRITE setShopId)
public:
    explicit ShopDetailController(QObject* parent = nullptr);
    ~ShopDetailController() override;

    // The shop to show: its low 32 bits, sent sign-extended.
    qint64 shopId() const { return _shopId; }
    void setShopId(qint64 shopId) { _shopId = shopId; }

    std::shared_ptr<ShopIndexTShopIndex> shopModel() const { return _shopModel; }
    GXPullRefreshTableView* dataTable() const { return _dataTable; }
    pf::Button* infoButton() const { return _infoButton; }
    pf::Button* moreButton() const { return _moreButton; }
    pf::Label* titleLabel() const { return _titleLabel; }
    // Goods over all categories of the shop shown.
    int productsCount() const;
    bool shopOpen() const;

    void loadData(bool refresh) override;
    void finishLoading();
    void infoButtonClick();
    void moreButtonClick();
    void didCircleTitleTapped();
    void dismissTap();

    void goodsPurchase(const std::shared_ptr<ProductTProduct>& product) override;
    void didClickCategory(qint32 categoryId, const QString& title) override;

    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView* view) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void pushGoodsList(const QVariantMap& values);

    qint64 _shopId = 0;
    std::shared_ptr<ShopIndexTShopIndex> _shopModel;
    GXPullRefreshTableView* _dataTable = nullptr;
    pf::Button* _infoButton = nullptr;
    pf::Button* _moreButton = nullptr;
    pf::View* _footer = nullptr;
    pf::Label* _titleLabel = nullptr;
};
