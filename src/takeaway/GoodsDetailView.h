#pragma once

#include "kit/GXPullRefreshTableViewDelegate.h"
#include "platform/View.h"
#include "takeaway/ZuzOraAlertView.h"

#include <QPointer>

#include <memory>

class GXPullRefreshTableView;
class GoodsDetailViewDelegate;
class ProductTProduct;

// The first page of a goods page: the pictures, the name, the prices with the buy and add
// buttons and the stock, the introduction, the shop's name, address and telephone, and the
// purchase notes. A pull-down asks the page to load the goods again 0.5 s later.
class GoodsDetailView final : public pf::View,
                              public GXPullRefreshTableViewDelegate,
                              public ZuzOraAlertViewDelegate {
    Q_OBJECT
public:
    explicit GoodsDetailView(const QRectF& frame, QWidget* parent = nullptr);
    ~GoodsDetailView() override;

    GoodsDetailViewDelegate* delegate() const { return _delegate; }
    void setDelegate(GoodsDetailViewDelegate* delegate) { _delegate = delegate; }

    const std::shared_ptr<ProductTProduct>& productItem() const { return _productItem; }
    void setProductItem(std::shared_ptr<ProductTProduct> goods);
    void finishLoading();

    GXPullRefreshTableView* dataTable() const { return _dataTable; }
    double descHeight() const { return _descHeight; }
    double shouldKnowHeight() const { return _shouldKnowHeight; }
    const QString& descStr() const { return _descStr; }
    const QString& infoStr() const { return _infoStr; }
    // The telephone sheet while it is open.
    ZuzOraAlertView* phoneSheet() const { return _phoneSheet; }

    // The buttons of the price row and the shop's telephone.
    void purchurse();
    void cartButtonClick();
    void callShop();
    void reloadTableviewBegin();

    // The table.
    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView* view) override;
    void didClickAlertButton(int index) override;

    void layoutSubviews() override;

private:
    void goodDescReloadHeight(double height);
    void goodShouldKnowReloadHeight(double height);
    QStringList phoneNumbers() const;
    void call(const QString& number);

    GXPullRefreshTableView* _dataTable = nullptr;
    GoodsDetailViewDelegate* _delegate = nullptr;
    std::shared_ptr<ProductTProduct> _productItem;
    QString _descStr;
    QString _infoStr;
    double _descHeight = 20;
    double _shouldKnowHeight = 40;
    QPointer<ZuzOraAlertView> _phoneSheet;
};
