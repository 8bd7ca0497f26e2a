/*
 * Shows a fixed menu and pushes the screen that belongs to the tapped row. loadView builds one
 * table section whose callbacks forward to this controller's own row methods, and viewDidLoad then
 * fills it. Titles and numbers come from a constant table, so no request is made. A row's position
 * in that table also decides what a tap does, which ties the table to the switch in didSelectRow.
 */
#include "takeaway/order/OrderRootController.h"

#include "kit/GXNavigationBar.h"
#include "kit/GXSectionedTable.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "takeaway/order/OrderManageController.h"
#include "takeaway/order/OrderRootCell.h"
#include "takeaway/order/TakeawayOrderLook.h"
#include "takeaway/receiving/OrderAddressController.h"
#include "takeaway/receiving/OrderContactController.h"

#include <array>

namespace L = TakeawayOrderLook;

namespace {

constexpr double kRowHeight = 48;

// The menu's rows: the title and the fixed number shown beside it (none: -1).
struct MenuRow {
    const char* title;
    int number;
};
// The order matters: didSelectRow switches on the position, so moving or inserting a row means
// changing its cases too.
constexpr std::array<MenuRow, 5> kRows{
    {{"未完成订单", 3}, {"已完成订单", 15}, {"配送卷", 5}, {"收货人", -1}, {"收货地址", -1}}};

}  // namespace

OrderRootController::OrderRootController(QObject* parent) : ZuzOraCommenController(parent) {}

void OrderRootController::loadView() {
    ZuzOraCommenController::loadView();
    navbar()->setTitle(QStringLiteral("我的外卖"));
    view()->setBackgroundColor(L::hex("efeeec"));
    _dataTable = new GXSectionedTable(contentRect());
    GXSectionedTable::Section menu;
    // The callbacks capture this and read _dataTable when they are called, so the section can be
    // described before it is handed to the table.
    menu.rows = [this] { return numberOfRows(_dataTable->table(), 0); };
    menu.cell = [this](pf::TableView* table, int row) {
        return cellForRow(table, pf::IndexPath::forRow(row, 0));
    };
    menu.height = [this](int row) {
        return heightForRow(_dataTable->table(), pf::IndexPath::forRow(row, 0));
    };
    menu.tap = [this](int row) { didSelectRow(_dataTable->table(), pf::IndexPath::forRow(row, 0)); };
    _dataTable->setSections({menu});
    view()->addSubview(_dataTable);
}

void OrderRootController::viewDidLoad() {
    ZuzOraCommenController::viewDidLoad();
    // The rows are constants, so there is no answer to wait for and the loading view can go at
    // once.
    hideLoadingView();
    _dataTable->reload();
}

int OrderRootController::numberOfRows(pf::TableView*, int) { return int(kRows.size()); }

double OrderRootController::heightForRow(pf::TableView*, const pf::IndexPath&) { return kRowHeight; }

pf::TableViewCell* OrderRootController::cellForRow(pf::TableView* table, const pf::IndexPath& indexPath) {
    const QString identifier = QStringLiteral("rootCell");
    auto* cell = qobject_cast<OrderRootCell*>(table->dequeueReusableCell(identifier));
    if (!cell) cell = new OrderRootCell(identifier);
    // Checked before the cast to size_t, which would turn a negative row into a huge index.
    if (indexPath.row < 0 || indexPath.row >= int(kRows.size())) return cell;
    const MenuRow& row = kRows[size_t(indexPath.row)];
    cell->setTitle(QString::fromUtf8(row.title));
    // A row with -1 keeps the plain title that setTitle has just written.
    if (row.number >= 0) cell->setNum(row.number);
    return cell;
}

void OrderRootController::didSelectRow(pf::TableView* table, const pf::IndexPath& indexPath) {
    // Done before the navigation check, so the highlight clears even when there is no navigation
    // controller.
    table->deselectRow(indexPath, true);
    pf::NavigationController* nav = navigationController();
    if (!nav) return;
    switch (indexPath.row) {
        case 0:
        case 1: {
            auto* orders = new OrderManageController();
            // The first two rows stand in the same order as the order screen's tabs, so the row
            // serves as the tab index: row 1 opens the finished orders. It is set before the push,
            // so the screen starts on that tab.
            orders->setOpenIndex(indexPath.row);
            nav->pushViewController(orders, true);
            break;
        }
        case 3:
            nav->pushViewController(new OrderContactController(), true);
            break;
        case 4:
            nav->pushViewController(new OrderAddressController(), true);
            break;
        default:
            break;
    }
}

#include "moc_OrderRootController.cpp"
