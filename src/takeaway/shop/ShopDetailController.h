#pragma once

#include "kit/GXRefreshTable.h"
#include "takeaway/TakeawayPageList.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/ZuzOraCommenController.h"
#include "takeaway/shop/ShopDetailGoodsCell.h"
#include "takeaway/shop/ShopDetailHeaderCell.h"

#include <memory>

namespace pf {
class Button;
class Label;
}  // namespace pf

// A takeaway shop's page: the shop's header, then per menu category a heading with a link to the
// category's full list and a row per goods, and a button for all goods below. The whole index
// comes in one call: the page's sections are the rows of the kit's refresh table.
class ShopDetailController final : public ZuzOraCommenController,
                                   public ShopDetailGoodsCellDelegate,
                                   public ShopDetailHeaderCellDelegate,
                                   public TakeawayPageSections {
    Q_OBJECT
    Q_PROPERTY(qint64 shopId READ shopId WRITE setShopId)
public:
    explicit ShopDetailController(QObject* parent = nullptr);
    ~ShopDetailController() override;

    // The shop to show: its low 32 bits, sent sign-extended.
    qint64 shopId() const { return _shopId; }
    void setShopId(qint64 shopId) { _shopId = shopId; }

    TakeawayService::ShopIndex shopModel() const { return _shopModel; }
    // A section of the page (0 the shop, then its menu categories) and the index it shows.
    struct Part {
        int section = 0;
        TakeawayService::ShopIndex index;
    };
    using List = GXRefreshTable<Part>;
    List* list() const { return _list; }
    GXPullRefreshTableView* dataTable() const { return _list ? _list->tableView() : nullptr; }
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

    void goodsPurchase(const commerce::Goods& product) override;
    void didClickCategory(qint64 categoryId, const QString& title) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void pushGoodsList(const QVariantMap& values);
    void loaded(const ServiceFailure& failure);
    int rowsInSection(int section) const override;
    pf::TableViewCell* cellAt(pf::TableView* table, const pf::IndexPath& indexPath) override;
    double heightAt(const pf::IndexPath& indexPath) const override;
    void tappedAt(const pf::IndexPath& indexPath) override;

    qint64 _shopId = 0;
    TakeawayService::ShopIndex _shopModel;
    List* _list = nullptr;
    pf::Button* _infoButton = nullptr;
    pf::Button* _moreButton = nullptr;
    pf::View* _footer = nullptr;
    pf::Label* _titleLabel = nullptr;
};
