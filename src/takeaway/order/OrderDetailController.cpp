/*
 * Shows orders as a table of header, goods and shop sections and lets the user cancel, open the
 * goods or rate them. The orders are either handed over beforehand or loaded by id; both ways end
 * in _orderArray, from which loadSectionIndex() derives _sections. Row counts, heights, cells and
 * taps find their order and goods line through placeOf(), so the index must be rebuilt whenever
 * the orders change. Cancelling runs from the header's button over a sheet of reasons to the
 * service, and on success leaves the screen.
 */
#include "takeaway/order/OrderDetailController.h"

#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/goods/GoodsDetaillController.h"
#include "takeaway/order/GoodsCommentController.h"
#include "takeaway/order/OrderDetailGoodsContactCell.h"
#include "takeaway/order/OrderDetailInfoCell.h"
#include "takeaway/order/OrderDetailInfoListCell.h"
#include "takeaway/order/OrderDetailNameCell.h"
#include "takeaway/order/TakeawayOrderLook.h"

namespace L = TakeawayOrderLook;
using Sections = TakeawayOrderRules::DetailSections;

namespace {

constexpr double kHeaderCardHeight = 205;
constexpr double kGoodsHeaderHeight = 5.5;
constexpr double kRemarkHeight = 40;

// Used for both the height and the text of the contact row, so that the two agree.
QString personText(const commerce::Order& order) {
    return QStringLiteral("%1 %2").arg(order.recipientName, order.recipientTelephone);
}

// Takes a waiting cell of this identifier or creates one. *made tells the caller whether the cell
// is new and still needs the setup that is done once, such as its delegate, button action or
// caption.
template <class Cell>
Cell* reused(pf::TableView* table, const char* identifier, bool* made) {
    const QString id = QString::fromLatin1(identifier);
    auto* cell = qobject_cast<Cell*>(table->dequeueReusableCell(id));
    *made = !cell;
    if (cell) return cell;
    // The plain cell's constructor takes a style before the identifier; the others take the
    // identifier alone.
    if constexpr (std::is_same_v<Cell, pf::TableViewCell>) {
        return new Cell(pf::TableViewCell::Style::Default, id);
    } else {
        return new Cell(id);
    }
}

}  // namespace

OrderDetailController::OrderDetailController(QObject* parent) : ZuzOraCommenController(parent) {}

OrderDetailController::~OrderDetailController() {
    while (_progressShown > 0) {
        --_progressShown;
        GXActivity::hide(true);
    }
    // The sheet holds a pointer to this screen as its delegate and must not report to it after its
    // end.
    if (_reasonSheet) _reasonSheet->setDelegate(nullptr);
}

// An id that was set wins over the orders held; otherwise the first order counts, and 0 means
// there is neither.
qint64 OrderDetailController::addressedOrderId() const {
    if (_orderId != 0) return _orderId;
    if (_orderArray.isEmpty()) return 0;
    return _orderArray.first().id;
}

void OrderDetailController::loadView() {
    ZuzOraCommenController::loadView();
    navbar()->setTitle(QStringLiteral("订单详情"));
    _list = TakeawayPageList::make<Part>(contentRect(), this);
    _list->setBackgroundColor(Qt::transparent);
    _list->table()->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    // One order is fetched and split into one Part for each of its sections, and these Parts all
    // carry the same order.
    _list->setLoader([this](List::Done done) {
        TakeawayService::order(this, addressedOrderId(),
                               [done](std::optional<Order> order, const ServiceFailure& failure) {
                                   TakeawayPageList::answer(
                                       done, order, failure,
                                       [](const std::optional<Order>& o) {
                                           return TakeawayOrderRules::detailSections({*o}).total;
                                       },
                                       [](int section, const std::optional<Order>& o) {
                                           return Part{section, {*o}};
                                       });
                               });
    });
    _list->setMerge([this](List::Rows& rows, List::Rows page) {
        // The answer replaces the rows instead of adding to them, as a reload brings the same
        // order again.
        rows = std::move(page);
        if (rows.isEmpty()) return;
        // The Parts of one answer share their orders, so the first is enough. The index is rebuilt
        // right after, before the sections are looked up with the new orders.
        _orderArray = rows.first().orders;
        loadSectionIndex();
    });
    _list->setOnLoaded([this](const ServiceFailure& failure) {
        // The error view appears only when there is nothing to show; if a reload fails, the order
        // already on screen stays.
        if (failure && _orderArray.isEmpty())
            showErrorView();
        else
            finishLoading();
    });
    view()->addSubview(_list);
}

// Gives handed-over orders the same form as loaded ones: a total of 3 sections becomes Parts 0, 1
// and 2, each with the full order list.
QList<OrderDetailController::Part> OrderDetailController::partsOf(const QList<Order>& orders) {
    QList<Part> parts;
    const int total = TakeawayOrderRules::detailSections(orders).total;
    for (int section = 0; section < total; ++section) parts.append({section, orders});
    return parts;
}

void OrderDetailController::viewDidLoad() {
    ZuzOraCommenController::viewDidLoad();
    initHomeButton();
    // Orders that were handed over are shown without a request, even if an id is set too. With
    // neither, the list is simply empty.
    if (_orderArray.isEmpty() && _orderId != 0) {
        loadData(true);
    } else {
        // Comes before setRows(), since the sections of those rows are resolved through this
        // index.
        loadSectionIndex();
        _list->setRows(partsOf(_orderArray));
        finishLoading();
    }
}

void OrderDetailController::loadData(bool) {
    // A reload with an order on screen keeps it visible instead of covering it with the loading
    // view.
    if (_orderArray.isEmpty()) showLoadingView();
    _list->load();
}

void OrderDetailController::loadSectionIndex() {
    _sections = TakeawayOrderRules::detailSections(_orderArray);
}

void OrderDetailController::finishLoading() {
    initHomeButton();
    hideLoadingView();
}

Sections::Place OrderDetailController::placeOf(int section) const {
    return _sections.place(section, _orderArray);
}

// Returns a copy of the goods line, or nothing if the place has no order or item or points past
// the end of a list.
std::optional<commerce::OrderLine> OrderDetailController::itemOf(const Sections::Place& place) const {
    if (place.order < 0 || place.order >= _orderArray.size() || place.item < 0) return {};
    const auto& lines = _orderArray.at(place.order).lines;
    if (place.item >= lines.size()) return {};
    return lines.at(place.item);
}

double OrderDetailController::headerHeightOf(int section) const {
    return placeOf(section).type == Sections::Goods ? kGoodsHeaderHeight : 0;
}

pf::View* OrderDetailController::headerOf(int section) const {
    return placeOf(section).type == Sections::Goods ? new pf::View() : nullptr;
}

// Goods sections have name, address and contact rows, shop sections address and remark. heightAt()
// and cellAt() choose by the same row numbers, so a change here has to be made there too.
int OrderDetailController::rowsInSection(int section) const {
    switch (placeOf(section).type) {
        case Sections::Header:
            return 1;
        case Sections::Goods:
            return 3;
        case Sections::Shop:
            return 2;
    }
    return 0;
}

double OrderDetailController::heightAt(const pf::IndexPath& indexPath) const {
    const auto place = placeOf(indexPath.section);
    // A section outside the index has no order; this has to be checked before at(), which requires
    // a valid position.
    if (place.order < 0) return 0;
    const Order& order = _orderArray.at(place.order);
    switch (place.type) {
        case Sections::Header:
            return kHeaderCardHeight;
        case Sections::Goods:
            if (indexPath.row == 0) {
                const auto item = itemOf(place);
                // The pointer refers to the local copy and holds only for the duration of this
                // call.
                return OrderDetailGoodsNameCell::heightForGoodsCell(item ? &*item : nullptr);
            }
            if (indexPath.row == 1)
                return OrderDetailGoodsContactCell::heightForValue(order.recipientAddress);
            return OrderDetailGoodsContactCell::heightForValue(personText(order));
        case Sections::Shop:
            return indexPath.row == 0 ? OrderDetailInfoCell::heightForAddress(order.shop.address)
                                      : kRemarkHeight;
    }
    return 0;
}

pf::TableViewCell* OrderDetailController::cellAt(pf::TableView* table, const pf::IndexPath& indexPath) {
    const auto place = placeOf(indexPath.section);
    bool made = false;
    if (place.order < 0) return reused<pf::TableViewCell>(table, "cell", &made);
    const Order& order = _orderArray.at(place.order);
    if (place.type == Sections::Header) {
        auto* cell = reused<OrderDetailNameCell>(table, "nameCell", &made);
        // The action is added to a new cell only. Adding it again on reuse would make one tap call
        // cancelButton() twice.
        if (made)
            cell->completeButton()->addAction(pf::Control::TouchUpInside,
                                              [this](pf::Control*) { cancelButton(); });
        cell->setOrderItem(order);
        return cell;
    }
    if (place.type == Sections::Goods) {
        if (indexPath.row == 0) {
            auto* cell = reused<OrderDetailGoodsNameCell>(table, "goodsNameCell", &made);
            if (made) cell->setDelegate(this);
            // A completed order shows the rating button in place of the disclosure arrow; a tap on
            // the row still opens the goods, as tappedAt() doesn't look at the status.
            const bool completed = order.status == 5;
            cell->btnComment()->setHidden(!completed);
            cell->btnCommentBG()->setHidden(!completed);
            cell->setAccessoryType(completed ? pf::TableViewCell::AccessoryType::None
                                             : pf::TableViewCell::AccessoryType::DisclosureIndicator);
            cell->setOrderItem(itemOf(place));
            return cell;
        }
        if (indexPath.row == 1) {
            // Address and contact rows share a class but not an identifier, so a reused cell
            // already has the right caption and line.
            auto* cell = reused<OrderDetailGoodsContactCell>(table, "addressCell", &made);
            if (made) cell->setCaption(QStringLiteral("送货地址"));
            cell->setValue(order.recipientAddress);
            return cell;
        }
        auto* cell = reused<OrderDetailGoodsContactCell>(table, "personCell", &made);
        if (made) {
            cell->setCaption(QStringLiteral("联系人"));
            cell->setShowLine(false);
        }
        cell->setValue(personText(order));
        return cell;
    }
    if (indexPath.row == 0) {
        auto* cell = reused<OrderDetailInfoCell>(table, "infoCell", &made);
        cell->setAddress(order.shop.address);
        return cell;
    }
    auto* cell = reused<OrderDetailInfoListCell>(table, "infoListCell", &made);
    cell->titleLabel()->setText(QStringLiteral("买家备注 :"));
    cell->valueLabel()->setText(order.memo);
    return cell;
}

void OrderDetailController::tappedAt(const pf::IndexPath& indexPath) {
    const auto place = placeOf(indexPath.section);
    // Only the name row of a goods section leads anywhere; other taps are ignored.
    if (place.type != Sections::Goods || indexPath.row != 0) return;
    const auto item = itemOf(place);
    if (!item || !navigationController()) return;
    auto* goods = new GoodsDetaillController();
    goods->setProductId(item->goods.id);
    navigationController()->pushViewController(goods, true);
}

void OrderDetailController::goodsNameCellDidClickCommentButton(OrderDetailGoodsNameCell* cell) {
    if (!cell || !cell->orderItem() || !navigationController()) return;
    auto* rating = new GoodsCommentController();
    rating->setProductId(cell->orderItem()->goods.id);
    navigationController()->pushViewController(rating, true);
}

void OrderDetailController::cancelButton() {
    if (_orderArray.isEmpty()) return;
    // The status of the first order decides. A status without a button, or with an inactive one,
    // opens no sheet.
    const auto button = TakeawayOrderRules::buttonForStatus(_orderArray.first().status);
    if (!button || !button->active) return;
    // An earlier sheet stops reporting here, so only the newest one can start a cancellation.
    if (_reasonSheet) _reasonSheet->setDelegate(nullptr);
    _reasonSheet =
        new ZuzOraAlertView(QStringLiteral("请选择一个取消原因"), TakeawayOrderRules::cancelReasons());
    _reasonSheet->setButtonFont(pf::Font::systemFont(14));
    _reasonSheet->setDelegate(this);
    view()->addSubview(_reasonSheet);
}

void OrderDetailController::didClickAlertButton(int index) {
    const QStringList reasons = TakeawayOrderRules::cancelReasons();
    // The index counts in the same list that filled the sheet. With three reasons 0 to 2 are
    // accepted, while -1 or 3 ends here without a request.
    if (index < 0 || index >= reasons.size()) return;
    ++_progressShown;
    GXActivity::show(true);
    TakeawayService::cancelOrder(this, addressedOrderId(), reasons.at(index),
                                 [this](std::monostate, const ServiceFailure& failure) {
                                     // Gives back this request's own show and keeps the count from
                                     // falling below zero, as the destructor hides whatever is
                                     // left of it.
                                     if (_progressShown > 0) {
                                         --_progressShown;
                                         GXActivity::hide(true);
                                     }
                                     // After a failure the screen and its order stay as they are,
                                     // and the cancellation can be tried again.
                                     if (failure) return;
                                     // The delegate hears of the cancellation before this screen
                                     // is popped.
                                     if (_delegate && _delegateObject) _delegate->didSuccessCancelOrder();
                                     if (navigationController())
                                         navigationController()->popViewController(true);
                                     GXTipView::showWithTitle(QStringLiteral("您已成功取消订单"));
                                 });
}

#include "moc_OrderDetailController.cpp"
