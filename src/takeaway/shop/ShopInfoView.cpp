/*
 * Shows the four fixed rows of the information page in a table that fetches its content through
 * callbacks into this view. A new shop or a newly measured introduction is stored first, and a
 * reload then makes the table ask again. Link taps from the cells are passed on to the delegate,
 * while a tap on the telephone row is handled here, either by calling directly or through a sheet
 * of numbers.
 */
#include "takeaway/shop/ShopInfoView.h"

#include "kit/GXSectionedTable.h"
#include "platform/TableView.h"
#include "platform/URLOpener.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/ZuzOraAlertView.h"
#include "takeaway/shop/ShopPageMetrics.h"
#include "takeaway/shop/ShopPageText.h"

#include <QUrl>

namespace M = ShopPageMetrics;

namespace {
// The order is the order on the page, and kRowCount, being last, gives the number of rows, 4. A
// new row goes in before it and needs its own case in cellForRow, or it will show up as the
// opening hours.
enum Row { kIntroRow, kLocationRow, kPhoneRow, kTimeRow, kRowCount };
}  // namespace

ShopInfoView::ShopInfoView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent),
      _dataTable(new GXSectionedTable(QRectF(QPointF(), frame.size()))),
      _introHeight(M::kIntroDefaultHeight) {
    setBackgroundColor(Qt::transparent);
    auto* footer = new pf::View(QRectF(0, 0, M::kPageWidth, M::kInfoFooterHeight));
    footer->setBackgroundColor(Qt::transparent);
    _dataTable->table()->setTableFooterView(footer);
    GXSectionedTable::Section rows;
    // The callbacks capture this view, so they may be used only while it exists; the destructor
    // takes them away from the table.
    rows.rows = [this] { return numberOfRows(_dataTable->table(), 0); };
    rows.cell = [this](pf::TableView* table, int row) {
        return cellForRow(table, pf::IndexPath::forRow(row, 0));
    };
    rows.height = [this](int row) {
        return heightForRow(_dataTable->table(), pf::IndexPath::forRow(row, 0));
    };
    rows.tap = [this](int row) { didSelectRow(_dataTable->table(), pf::IndexPath::forRow(row, 0)); };
    _dataTable->setSections({rows});
    addSubview(_dataTable);
}

// Drops the callbacks first, since the table could otherwise still call into this view while it is
// being taken down.
ShopInfoView::~ShopInfoView() { _dataTable->setSections({}); }

void ShopInfoView::setShopModel(TakeawayService::ShopIndex shop) {
    _shopModel = std::move(shop);
    _dataTable->reload();
}

void ShopInfoView::layoutSubviews() { _dataTable->setFrame(QRectF(QPointF(), frame().size())); }

QString ShopInfoView::telephone() const { return _shopModel ? _shopModel->shop.telephone : QString(); }

int ShopInfoView::numberOfRows(pf::TableView*, int) { return kRowCount; }

// The introduction starts at kIntroDefaultHeight and keeps it until a measured height arrives, so
// it stays there when no HTML was loaded.
double ShopInfoView::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    return indexPath.row == kIntroRow ? _introHeight : M::kInfoRowHeight;
}

// Cells are reused, so the address, telephone and hours are written on each pass. Without a shop
// they are set to empty text, which also clears what a reused cell showed before.
pf::TableViewCell* ShopInfoView::cellForRow(pf::TableView* table, const pf::IndexPath& indexPath) {
    const commerce::Shop* detail = _shopModel ? &_shopModel->shop : nullptr;
    switch (indexPath.row) {
        case kIntroRow: {
            static const QString kId = QStringLiteral("introCell");
            auto* cell = qobject_cast<ShopInfoIntroduceCell*>(table->dequeueReusableCell(kId));
            if (!cell) {
                cell = new ShopInfoIntroduceCell(kId);
                // Needed only for a new cell, as a reused one still has this view as its delegate.
                cell->setDelegate(this);
            }
            // The introduction is loaded once; later the row only takes its measured height.
            if (!cell->hasIntroduceStr())
                cell->setIntroduceStr(detail ? detail->description : QString(),
                                      TakeawayService::serviceBase());
            else
                cell->setIntroHeight(_introHeight);
            return cell;
        }
        case kLocationRow: {
            static const QString kId = QStringLiteral("locationCell");
            auto* cell = qobject_cast<ShopInfoLocationCell*>(table->dequeueReusableCell(kId));
            if (!cell) {
                cell = new ShopInfoLocationCell(kId);
                cell->setDelegate(this);
            }
            cell->setLocationStr(detail ? detail->address : QString());
            return cell;
        }
        case kPhoneRow: {
            static const QString kId = QStringLiteral("phoneCell");
            auto* cell = qobject_cast<ShopInfoPhoneCell*>(table->dequeueReusableCell(kId));
            if (!cell) cell = new ShopInfoPhoneCell(kId);
            cell->setPhoneStr(telephone());
            return cell;
        }
        // Serves kTimeRow, the one row without a case of its own.
        default: {
            static const QString kId = QStringLiteral("timeCell");
            auto* cell = qobject_cast<ShopInfoTimeCell*>(table->dequeueReusableCell(kId));
            if (!cell) cell = new ShopInfoTimeCell(kId);
            cell->valueLabel()->setText(detail ? detail->businessTime : QString());
            return cell;
        }
    }
}

void ShopInfoView::didSelectRow(pf::TableView* table, const pf::IndexPath& indexPath) {
    table->deselectRow(indexPath, true);
    if (indexPath.row == kPhoneRow) callShop();
}

void ShopInfoView::callShop() {
    const QString text = telephone();
    const QStringList numbers = shoptext::phones(text);
    if (numbers.size() == 1) {
        call(numbers.first());
        return;
    }
    // The numbers come first and "取消" last, so a button's index is also the index of its number.
    // Two numbers give the buttons 0 and 1, with "取消" at 2.
    QStringList options = numbers;
    options << QStringLiteral("取消");
    auto* sheet = new ZuzOraAlertView(QStringLiteral("拨打店铺电话"), options);
    sheet->setDelegate(this);
    // Goes two levels up, past the scroll view in which ShopInfoController places this page, so
    // that the sheet does not scroll along with it. A view that is not nested that deep hosts the
    // sheet itself.
    pf::View* host = superview() && superview()->superview() ? superview()->superview() : this;
    host->addSubview(sheet);
}

// Splits the telephone text again instead of keeping the list, and relies on getting the same
// order as the sheet. With two numbers, index 2 is out of range and is ignored; with none, so is
// 0.
void ShopInfoView::didClickAlertButton(int index) {
    const QStringList numbers = shoptext::phones(telephone());
    if (index >= 0 && index < numbers.size()) call(numbers.at(index));
}

void ShopInfoView::call(const QString& number) {
    // The platform's telephone service asks before it dials.
    pf::URLOpener::shared().openURL(QUrl(QStringLiteral("tel://%1").arg(number)));
}

void ShopInfoView::navigateToMap() {
    if (_delegate) _delegate->navigateToMap();
}

void ShopInfoView::navigateToWeb(const QString& address) {
    if (_delegate) _delegate->navigateToWeb(address);
}

// The reload brings the height to the table through heightForRow and to the cell through
// setIntroHeight. It ends there, as the cell already has its introduction and does not load it
// again.
void ShopInfoView::introCellDidChange(double height) {
    _introHeight = height;
    _dataTable->reload();
}

#include "moc_ShopInfoView.cpp"
