#pragma once

#include "kit/GXSectionedTable.h"
#include "takeaway/ZuzOraCommenController.h"

// "我的外卖": a menu of the user's takeaway pages with fixed numbers: unfinished and finished
// orders, delivery vouchers, receiving persons and delivery addresses.
class OrderRootController final : public ZuzOraCommenController {
    Q_OBJECT
public:
    explicit OrderRootController(QObject* parent = nullptr);

    GXSectionedTable* dataTable() const { return _dataTable; }

    // The menu: one section of fixed rows.
    int numberOfRows(pf::TableView* tableView, int section);
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath);
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath);
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    GXSectionedTable* _dataTable = nullptr;
};
