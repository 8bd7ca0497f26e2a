#pragma once

#include "kit/GXSectionedTable.h"
#include "platform/View.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/ZuzOraAlertView.h"
#include "takeaway/shop/ShopInfoCells.h"

#include <memory>

// What the information page's screen hears: the map, a web page, and the call sheet's host.
class ShopInfoViewHost : public ShopInfoViewDelegate, public ShopInfoIntroduceCellDelegate {};

// A shop's information page: the introduction, the address (a link to the map), the telephone (a
// tap offers the call) and the opening hours.
class ShopInfoView final : public pf::View,
                           public ShopInfoViewDelegate,
                           public ShopInfoIntroduceCellDelegate,
                           public ZuzOraAlertViewDelegate {
    Q_OBJECT
public:
    explicit ShopInfoView(const QRectF& frame, QWidget* parent = nullptr);
    ~ShopInfoView() override;

    TakeawayService::ShopIndex shopModel() const { return _shopModel; }
    void setShopModel(TakeawayService::ShopIndex shop);
    // Not owned.
    ShopInfoViewHost* delegate() const { return _delegate; }
    void setDelegate(ShopInfoViewHost* delegate) { _delegate = delegate; }
    GXSectionedTable* dataTable() const { return _dataTable; }
    double introHeight() const { return _introHeight; }

    // The telephone row's tap: one number is called at once; several, or none, open the sheet
    // "拨打店铺电话" with the numbers and "取消".
    void callShop();
    // The sheet's choice: a number is called, "取消" does nothing.
    void didClickAlertButton(int index) override;

    void navigateToMap() override;
    void navigateToWeb(const QString& address) override;
    void introCellDidChange(double height) override;

    // The page's one section of fixed rows.
    int numberOfRows(pf::TableView* tableView, int section);
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath);
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath);
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath);
    void layoutSubviews() override;

private:
    QString telephone() const;
    void call(const QString& number);

    TakeawayService::ShopIndex _shopModel;
    ShopInfoViewHost* _delegate = nullptr;
    GXSectionedTable* _dataTable;
    double _introHeight;
};
