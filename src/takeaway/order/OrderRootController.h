#pragma once

#include "kit/GXPullRefreshTableViewDelegate.h"
#include "takeaway/ZuzOraCommenController.h"

class GXPullRefreshTableView;

// "我的外卖": a menu of the user's takeaway pages with fixed numbers: unfinished and finished
// orders, delivery vouchers, receiving persons and delivery addresses.
class OrderRootController final : public ZuzOraCommenController, public GXPullRefreshTableViewDelegate {
    Q_OBJECT
public:
    explicit OrderRootController(QObject* parent = nullptr);

    GXPullRefreshTableView* dataTable() const { return _dataTable; }

    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    GXPullRefreshTableView* _dataTable = nullptr;
};
