/*
 * Shows the orders it was handed in a one-section table, with a cash reminder and a button to the
 * order lists below. The section's callbacks, wired up while the view is built, read the order
 * list each time they run, so the list needs to be set before the reload that follows loading. A
 * tapped row opens a detail screen with just that order, while the button opens the order lists;
 * both do nothing outside a navigation controller.
 */
#include "takeaway/order/CartCompleteController.h"

#include "kit/GXNavigationBar.h"
#include "kit/GXSectionedTable.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "takeaway/order/OrderDetailController.h"
#include "takeaway/order/OrderManageController.h"
#include "takeaway/order/TakeawayOrderLook.h"

namespace L = TakeawayOrderLook;

CartCompleteController::CartCompleteController(QObject* parent) : ZuzOraCommenController(parent) {}

void CartCompleteController::loadView() {
    ZuzOraCommenController::loadView();
    navbar()->setTitle(QStringLiteral("购买成功"));
    view()->setBackgroundColor(L::hex("efeeec"));
    auto* home = new pf::Button(QRectF(278, 6.5, 30, 32), navbar());
    home->setImage(L::picture(QStringLiteral("com_bt_select.png")));
    home->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { homeButtonClick(); });

    const double barBottom = navbar()->frame().bottom();
    // The table stops 130 above the view's bottom to leave room for the reminder, 105 above the
    // content's bottom, and the button, 83 above it.
    _dataTable = new GXSectionedTable(QRectF(0, barBottom, 320, view()->frame().height() - barBottom - 130));
    GXSectionedTable::Section orders;
    // The callbacks hold this controller and pass section 0, the only one the table gets.
    orders.rows = [this] { return numberOfRows(_dataTable->table(), 0); };
    orders.cell = [this](pf::TableView* table, int row) {
        return cellForRow(table, pf::IndexPath::forRow(row, 0));
    };
    orders.height = [this](int row) {
        return heightForRow(_dataTable->table(), pf::IndexPath::forRow(row, 0));
    };
    orders.tap = [this](int row) { didSelectRow(_dataTable->table(), pf::IndexPath::forRow(row, 0)); };
    _dataTable->setSections({orders});
    view()->addSubview(_dataTable);

    const double contentBottom = contentRect().bottom();
    _infoLabel = L::label(view(), QRectF(0, contentBottom - 105, 320, 20), 16, "9b948a");
    _infoLabel->setTextAlignment(pf::TextAlignment::Center);
    _infoLabel->setText(QStringLiteral("请准备好零钱，等待我们送货上门"));
    _checkButton = new pf::Button(QRectF(7, contentBottom - 83, 306, 42), view());
    _checkButton->setBackgroundImage(L::stretched(QStringLiteral("com_bt_addbuy_normal.png")));
    _checkButton->setBackgroundImage(L::stretched(QStringLiteral("com_bt_addbuy_pressed.png")),
                                     pf::Control::Highlighted);
    _checkButton->setTitle(QStringLiteral("查看订单"));
    _checkButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { checkButtonClick(); });
}

void CartCompleteController::viewDidLoad() {
    ZuzOraCommenController::viewDidLoad();
    hideLoadingView();
    // Dropping the left view takes away the way back to the confirmation, whose orders are already
    // created.
    navbar()->setLeftView(nullptr);
    _dataTable->reload();
}

int CartCompleteController::numberOfRows(pf::TableView*, int) { return static_cast<int>(_orderArray.size()); }

pf::TableViewCell* CartCompleteController::cellForRow(pf::TableView* table, const pf::IndexPath& indexPath) {
    const QString identifier = QStringLiteral("orderCell");
    auto* cell = table->dequeueReusableCell(identifier);
    // The fonts, colours and bottom line are set up once per new cell; a reused one needs only its
    // texts and runs replaced.
    if (!cell) {
        cell = new pf::TableViewCell(pf::TableViewCell::Style::Subtitle, identifier);
        cell->setBackgroundColor(Qt::transparent);
        cell->setBackgroundView(
            L::imageView(nullptr, QRectF(), L::picture(QStringLiteral("com_bg_list_2_normal.png"))));
        cell->setSelectedBackgroundView(
            L::imageView(nullptr, QRectF(), L::picture(QStringLiteral("com_bg_list_2_pressed.png"))));
        for (pf::Label* label : {cell->textLabel(), cell->detailTextLabel()}) {
            label->setBackgroundColor(Qt::transparent);
            label->setFont(pf::Font::systemFont(13));
            label->setTextColor(L::hex("989898"));
        }
        L::imageView(cell->contentView(), QRectF(0, 59, 320, 1),
                     L::picture(QStringLiteral("com_bg_line.png")));
    }
    const Order& order = _orderArray.at(indexPath.row);
    const QString number = order.number;
    const QString numberHead = QStringLiteral("订单号 : ");
    cell->textLabel()->setText(numberHead + number);
    // The run starts after the caption and covers just the number, so it has to be worked out from
    // the same two strings that make up the text. The caption has 6 characters, so a 10-character
    // number takes positions 6 to 15.
    cell->textLabel()->setRuns(
        {L::run(numberHead.size(), number.size(), L::hex("4c4c4c"), pf::Font::systemFont(18))});
    const QString amount = QString::number(order.factAmount, 'f', 2);
    const QString amountHead = QStringLiteral("付   款 : ");
    cell->detailTextLabel()->setText(amountHead + amount + QStringLiteral("元"));
    // Only the digits are enlarged and recoloured; the closing 元 keeps the label's own look. An
    // amount of 12.5 reads 12.50, five characters from position 8.
    cell->detailTextLabel()->setRuns(
        {L::run(amountHead.size(), amount.size(), L::hex("f54828"), pf::Font::systemFont(18))});
    return cell;
}

void CartCompleteController::didSelectRow(pf::TableView* table, const pf::IndexPath& indexPath) {
    table->deselectRow(indexPath, true);
    // A row outside the list would break the precondition of at(), so it is refused before a
    // detail screen is created.
    if (indexPath.row < 0 || indexPath.row >= _orderArray.size() || !navigationController()) return;
    auto* detail = new OrderDetailController();
    detail->setOrderArray({_orderArray.at(indexPath.row)});
    navigationController()->pushViewController(detail, true);
}

void CartCompleteController::checkButtonClick() {
    if (!navigationController()) return;
    auto* orders = new OrderManageController();
    orders->setOpenIndex(0);
    orders->setBackToRoot(true);
    navigationController()->pushViewController(orders, true);
}

#include "moc_CartCompleteController.cpp"
