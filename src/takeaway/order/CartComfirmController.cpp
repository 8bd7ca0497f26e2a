/*
 * Builds the order confirmation for the shops in _prepareArray, three table sections per shop, and
 * submits the orders. loadData turns each prepared shop into a draft in _orderCreateArray; the
 * pickers, the time sheet and the remark field write into these drafts, found by shop id, and
 * cellForRow reads them back. Picker and time answers end in reloadTable, which replaces the
 * sections. purchaseButtonClick copies the drafts' orders, checks them for missing choices,
 * creates them in one request, then removes the cart lines in _cartIdArray, if any, before opening
 * the completion screen. _submitting stays set across both requests and blocks further taps
 * meanwhile.
 */
#include "takeaway/order/CartComfirmController.h"

#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXSectionedTable.h"
#include "kit/GXTipView.h"
#include "platform/Button.h"
#include "platform/Keyboard.h"
#include "platform/NavigationController.h"
#include "platform/Reachability.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "router/GXScreenRegistry.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/order/CartComfirmListCell.h"
#include "takeaway/order/CartCompleteController.h"
#include "takeaway/order/CartConfirmNameCell.h"
#include "takeaway/order/CartConfirmRemarkCell.h"
#include "takeaway/order/CartListCell.h"
#include "takeaway/order/TakeawayOrderLook.h"
#include "takeaway/order/TakeawayOrderRules.h"

#include "takeaway/order/ZuzOraTimeView.h"
#include "takeaway/receiving/OrderAddressController.h"
#include "takeaway/receiving/OrderContactController.h"

namespace L = TakeawayOrderLook;

namespace {

constexpr double kConfirmRowHeight = 45;
constexpr double kConfirmGoodsHeight = 90;
constexpr double kConfirmRemarkHeight = 92;
constexpr double kConfirmGapHeight = 9;
constexpr double kConfirmBarHeight = 55;

// Reuses a queued cell or makes a new one. The qobject_cast gives null both when nothing is queued
// and when the cell is of another class, so either case ends in a new cell.
template <class Cell>
Cell* confirmCell(pf::TableView* table, const char* identifier) {
    const QString id = QString::fromLatin1(identifier);
    auto* cell = qobject_cast<Cell*>(table->dequeueReusableCell(id));
    if (cell) return cell;
    if constexpr (std::is_same_v<Cell, pf::TableViewCell>) {
        return new Cell(pf::TableViewCell::Style::Default, id);
    } else {
        return new Cell(id);
    }
}

// Sets title, value, arrow and line on each call, because a reused cell still carries those of the
// row it showed before, and rows of different kinds share the identifier "listCell".
CartComfirmListCell* listCell(pf::TableView* table, const char* identifier, const QString& title,
                              const QString& value, bool disclosure, bool fullLine) {
    auto* cell = confirmCell<CartComfirmListCell>(table, identifier);
    cell->titleLabel()->setText(title);
    cell->valueLabel()->setText(value);
    cell->setAccessoryType(disclosure ? pf::TableViewCell::AccessoryType::DisclosureIndicator
                                      : pf::TableViewCell::AccessoryType::None);
    cell->setFullLine(fullLine);
    return cell;
}

}  // namespace

CartComfirmController::CartComfirmController(QObject* parent) : ZuzOraCommenController(parent) {}

// Takes back the indicators this screen still has up, for instance when it is destroyed during a
// request; _progressShown tells how many there are.
CartComfirmController::~CartComfirmController() {
    while (_progressShown > 0) hideProgress();
}

void CartComfirmController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

// Stops at zero, so a surplus call cannot take down an indicator that this screen did not put up.
void CartComfirmController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

void CartComfirmController::loadView() {
    ZuzOraCommenController::loadView();
    navbar()->setTitle(QStringLiteral("提交订单"));
    view()->setBackgroundColor(L::hex("efeeec"));
    _container = new pf::View(contentRect(), view());
    // textFieldDidBeginEditing moves the list to a negative y inside this container; clipping
    // keeps the part pushed out from being drawn above it.
    _container->setClipsToBounds(true);
    _dataTable = new GXSectionedTable(_container->bounds(), pf::TableView::Style::Plain, _container);
    // The empty footer is 58 high, 3 more than the bar at the bottom, so the last row can be
    // scrolled clear of the bar.
    _dataTable->table()->setTableFooterView(new pf::View(QRectF(0, 0, 320, 58)));
    // Scrolling closes the remark's keyboard.
    _dataTable->setDidScroll([this] {
        if (_currentField) _currentField->resignFirstResponder();
    });
    // The cart's bar with the total, its button retitled "确定".
    _bottomView =
        new CartBottomView(QRectF(0, view()->frame().height() - kConfirmBarHeight, 320, kConfirmBarHeight));
    _bottomView->purchaseButton()->setTitle(QStringLiteral("确定"));
    _bottomView->purchaseButton()->addAction(pf::Control::TouchUpInside,
                                             [this](pf::Control*) { purchaseButtonClick(); });
    view()->addSubview(_bottomView);
}

// Gives null until loadView has built the bar, as totalLabel does.
pf::Button* CartComfirmController::purchaseButton() const {
    return _bottomView ? _bottomView->purchaseButton() : nullptr;
}

pf::Label* CartComfirmController::totalLabel() const {
    return _bottomView ? _bottomView->priceLabel() : nullptr;
}

// The table is filled from _prepareArray without a request, so there is nothing to wait for and
// the loading view goes at once.
void CartComfirmController::viewDidLoad() {
    ZuzOraCommenController::viewDidLoad();
    initHomeButton();
    hideLoadingView();
    loadData(true);
}

// Starts the drafts afresh, so choices and remarks entered before are dropped. It needs the bar
// and the table from loadView, and reloads the table last because cellForRow reads the new drafts.
void CartComfirmController::loadData(bool) {
    _orderCreateArray.clear();
    for (const auto& prepare : _prepareArray)
        _orderCreateArray.append({TakeawayOrderRules::orderForPrepare(prepare), QString()});
    _totalPrice = TakeawayOrderRules::confirmTotal(_prepareArray);
    _bottomView->setTotalPrice(_totalPrice, -1);
    reloadTable();
}

// Returns the first draft with this shop id, or null when there is none, so callers test the
// result. The pointer leads into _orderCreateArray and must not be kept across loadData, which
// rebuilds that list.
OrderCreateDraft* CartComfirmController::draftForShop(qint64 shopId) {
    for (auto& draft : _orderCreateArray)
        if (draft.order.shopId == shopId) return &draft;
    return nullptr;
}

// An index outside the list counts as a shop without lines.
int CartComfirmController::linesOf(int prepareIndex) const {
    if (prepareIndex < 0 || prepareIndex >= _prepareArray.size()) return 0;
    return static_cast<int>(_prepareArray.at(prepareIndex).lines.size());
}

// Gives 0 for an index outside the list. The index comes from a table section or, in commitRemark,
// from the tag of a field.
qint64 CartComfirmController::shopIdOf(int prepareIndex) const {
    if (prepareIndex < 0 || prepareIndex >= _prepareArray.size()) return 0;
    return _prepareArray.at(prepareIndex).shopId;
}

// Section s belongs to shop s / 3, and s % 3 tells its kind: 0 goods, 1 recipient and address, 2
// time and remark. Section 7 is thus the recipient section of the shop at index 2. The other table
// methods decode sections the same way, so they must change together.
int CartComfirmController::numberOfSections(pf::TableView*) {
    return 3 * static_cast<int>(_prepareArray.size());
}

// A goods section has a heading, two rows for each line and three closing rows. Two lines give 8
// rows: 0 the heading, 1 and 3 the goods, 2 and 4 their quantities, 5 to 7 payment, delivery and
// voucher.
int CartComfirmController::numberOfRows(pf::TableView*, int section) {
    return section % 3 == 0 ? 2 * linesOf(section / 3) + 4 : 2;
}

double CartComfirmController::heightForHeader(pf::TableView*, int section) {
    return section % 3 == 0 ? 0 : kConfirmGapHeight;
}

// Each section gets closures that hold its number and ask this class again when a row is needed,
// so row counts, cells and heights are read late. The number of sections and the header heights
// are fixed here, so a changed _prepareArray needs another call.
void CartComfirmController::reloadTable() {
    std::vector<GXSectionedTable::Section> sections;
    const int count = numberOfSections(_dataTable->table());
    for (int s = 0; s < count; ++s) {
        GXSectionedTable::Section section;
        section.rows = [this, s] { return numberOfRows(_dataTable->table(), s); };
        section.cell = [this, s](pf::TableView* table, int row) {
            return cellForRow(table, pf::IndexPath::forRow(row, s));
        };
        section.height = [this, s](int row) {
            return heightForRow(_dataTable->table(), pf::IndexPath::forRow(row, s));
        };
        section.tap = [this, s](int row) {
            didSelectRow(_dataTable->table(), pf::IndexPath::forRow(row, s));
        };
        // The receiving and time sections stand apart by a gap.
        if (s % 3 != 0) {
            section.header = [](pf::TableView*) { return new pf::View(); };
            section.headerHeight = heightForHeader(_dataTable->table(), s);
        }
        sections.push_back(std::move(section));
    }
    _dataTable->setSections(std::move(sections));
}

double CartComfirmController::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    const int kind = indexPath.section % 3;
    if (kind == 0) {
        const int n = linesOf(indexPath.section / 3);
        // The upper bound matters because the first closing row is odd as well. With two lines,
        // rows 1 and 3 are goods and 90 high, while row 5 lies past 4 and falls through to 45.
        if (indexPath.row >= 1 && indexPath.row <= 2 * n && indexPath.row % 2 == 1)
            return kConfirmGoodsHeight;
        return kConfirmRowHeight;
    }
    if (kind == 2 && indexPath.row == 1) return kConfirmRemarkHeight;
    return kConfirmRowHeight;
}

// Finds the shop by index and its draft by shop id. The index must lie within _prepareArray, as
// the section count of the last reloadTable provides; a missing draft merely leaves recipient,
// address, time and remark blank.
pf::TableViewCell* CartComfirmController::cellForRow(pf::TableView* table, const pf::IndexPath& indexPath) {
    const int k = indexPath.section / 3;
    const auto& prepare = _prepareArray.at(k);
    const OrderCreateDraft* draft = draftForShop(prepare.shopId);
    const int n = linesOf(k);
    const int row = indexPath.row;
    switch (indexPath.section % 3) {
        case 0: {
            if (row == 0) {
                // The shop heading: shops alternate yellow and red.
                auto* cell = confirmCell<CartListHeaderView>(table, "headerCell");
                cell->setTitle(prepare.shop.name);
                // The section number 3k is odd exactly when k is odd, so it alternates from shop
                // to shop just as k would.
                cell->setIndex(indexPath.section);
                return cell;
            }
            if (row <= 2 * n) {
                const auto& item = prepare.lines.at((row - 1) / 2);
                if (row % 2 == 1) {
                    auto* cell = confirmCell<CartConfirmNameCell>(table, "confirmCell");
                    cell->setProductItem(item.goods);
                    return cell;
                }
                return listCell(table, "numCell", QStringLiteral("数量"), QString::number(item.quantity),
                                false, false);
            }
            if (row == 2 * n + 1)
                return listCell(table, "listCell", QStringLiteral("支付方式"), QStringLiteral("货到付款"),
                                false, false);
            if (row == 2 * n + 2)
                return listCell(table, "listCell", QStringLiteral("配送方式"), QStringLiteral("需配送"),
                                false, false);
            return listCell(table, "listCell", QStringLiteral("配送券"), QStringLiteral("欢迎使用免费配送券"),
                            false, true);
        }
        case 1:
            if (row == 0)
                return listCell(table, "listCell", QStringLiteral("收货人"),
                                draft ? draft->order.recipientName.value_or(QString()) : QString(), true,
                                true);
            return listCell(table, "listCell", QStringLiteral("收货地址"),
                            draft ? draft->order.recipientAddress.value_or(QString()) : QString(), true,
                            true);
        default: {
            if (row == 0)
                return listCell(table, "listCell", QStringLiteral("配送时间"),
                                draft ? draft->tempDateStr : QString(), true, true);
            auto* cell = confirmCell<CartConfirmRemarkCell>(table, "remarkCell");
            cell->remarkField()->setDelegate(this);
            // The tag carries the shop's index to commitRemark, which is handed nothing but the
            // field.
            cell->remarkField()->setTag(k);
            // A field being edited keeps its text. Its draft gets the remark only when editing
            // ends or the order is submitted, so a reload in between would put the older memo over
            // what is being typed.
            if (cell->remarkField() != _currentField)
                cell->remarkField()->setText(draft ? draft->order.memo.value_or(QString()) : QString());
            return cell;
        }
    }
}

// Three rows per shop open something: recipient, address and time. Taps in a goods section or on
// the remark row end with the deselection.
void CartComfirmController::didSelectRow(pf::TableView* table, const pf::IndexPath& indexPath) {
    table->deselectRow(indexPath, true);
    const int k = indexPath.section / 3;
    if (indexPath.section % 3 == 1) return indexPath.row == 0 ? choosePerson(k) : chooseAddress(k);
    if (indexPath.section % 3 == 2 && indexPath.row == 0) chooseTime(k);
}

// The pickers hand the choice back with the shop's id as the order entry; an answer for a
// confirmation that is gone reaches nobody.
namespace {

class ReceivingAnswer final : public QObject,
                              public OrderContactControllerDelegate,
                              public OrderAddressControllerDelegate {
public:
    // Being a child of the picker, the object is deleted with it and needs no other owner. The
    // QPointer turns null once the confirmation is destroyed, and the answers test for that.
    ReceivingAnswer(CartComfirmController* screen, QObject* picker) : QObject(picker), _screen(screen) {}
    void didSelectContact(const commerce::Person& person, const QVariant& order) override {
        if (_screen) _screen->didSelectContact(order.toLongLong(), person.id, person.name, person.telephone);
    }
    void didSelectAddress(const commerce::Address& address, const QVariant& order) override {
        if (_screen) _screen->didSelectAddress(order.toLongLong(), address.id, address.address);
    }

private:
    QPointer<CartComfirmController> _screen;
};

}  // namespace

// The shop's id travels as the order item and comes back with the answer, where it leads
// didSelectContact to the right draft. The index k would not do, as drafts are looked up by id.
void CartComfirmController::choosePerson(int k) {
    if (!navigationController()) return;
    auto* picker = new OrderContactController();
    picker->setOrderItem(QVariant::fromValue(shopIdOf(k)));
    picker->setDelegate(new ReceivingAnswer(this, picker));
    navigationController()->pushViewController(picker, true);
}

void CartComfirmController::chooseAddress(int k) {
    if (!navigationController()) return;
    auto* picker = new OrderAddressController();
    picker->setOrderItem(QVariant::fromValue(shopIdOf(k)));
    picker->setShopId(shopIdOf(k));
    picker->setDelegate(new ReceivingAnswer(this, picker));
    navigationController()->pushViewController(picker, true);
}

// The id is captured by value, so the answer does not depend on the index k. It takes the
// indicator down before looking at the outcome, which keeps the count balanced on both paths. A
// failure, or an answer without times, brings a notice in place of the sheet.
void CartComfirmController::chooseTime(int k) {
    const qint64 shopId = shopIdOf(k);
    showProgress();
    TakeawayService::orderDeliveryTime(
        this, shopId, [this, shopId](TakeawayService::DeliveryTime times, const ServiceFailure& failure) {
            hideProgress();
            if (failure || !times) {
                view()->addSubview(
                    new ZuzOraInfoView(QStringLiteral("提示"), QStringLiteral("获取店铺配送时间失败")));
                return;
            }
            presentTimePicker(shopId, *times);
        });
}

void CartComfirmController::presentTimePicker(qint64 shopId, const commerce::DeliveryTimes& times) {
    // Answers come back keyed by the shop the sheet was opened for.
    class Answer final : public QObject, public ZuzOraTimeViewDelegate {
    public:
        // A child of the sheet, so it lives just as long. The shop id is read from the sheet when
        // a time is picked, which is why setShopId is called before the sheet is shown.
        Answer(CartComfirmController* screen, ZuzOraTimeView* sheet) : QObject(sheet), _screen(screen) {}
        void didSelectDate(double seconds, const QString& text, ZuzOraTimeView* sheet) override {
            if (_screen) _screen->didSelectDate(sheet->shopId(), seconds, text);
        }

    private:
        QPointer<CartComfirmController> _screen;
    };
    auto* sheet = new ZuzOraTimeView(QStringLiteral("选择配送时间"), times);
    sheet->setShopId(shopId);
    sheet->setDelegate(new Answer(this, sheet));
    view()->addSubview(sheet);
}

// Name, telephone and id are written together so that they describe the same person. An unknown
// shop changes no draft; the table is reloaded either way.
void CartComfirmController::didSelectContact(qint64 shopId, qint64 personId, const QString& name,
                                             const QString& telephone) {
    if (auto* draft = draftForShop(shopId)) {
        draft->order.recipientName = name;
        draft->order.recipientTelephone = telephone;
        draft->order.recipientPersonId = personId;
    }
    reloadTable();
}

void CartComfirmController::didSelectAddress(qint64 shopId, qint64 addressId, const QString& address) {
    if (auto* draft = draftForShop(shopId)) {
        draft->order.recipientAddress = address;
        draft->order.recipientAddressId = addressId;
    }
    reloadTable();
}

void CartComfirmController::didSelectDate(qint64 shopId, double seconds, const QString& dateString) {
    if (auto* draft = draftForShop(shopId)) {
        draft->tempDateStr = dateString;
        // The sheet gives seconds and the order holds milliseconds: 1800.5 becomes 1800500. The
        // cast drops any fraction of a millisecond. The time row shows the text stored above and
        // does not format this number.
        draft->order.predictedArrivedTime = static_cast<qint64>(seconds * 1000);
    }
    reloadTable();
}

void CartComfirmController::textFieldDidBeginEditing(pf::TextField* textField) {
    // Noted before the keyboard is looked at, because scrolling, cellForRow and
    // purchaseButtonClick need the field even where no room has to be made.
    _currentField = textField;
    const double keyboard = pf::Keyboard::shared().height();
    // A keyboard that covers nothing (the desktop's) needs no room.
    if (keyboard <= 0) return;
    // The list moves up so that the field stays clear of the keyboard.
    const double keyboardTop = view()->frame().height() - keyboard;
    const QRectF inList = textField->convertRectTo(textField->bounds(), _dataTable);
    // Adding the container's top turns the position in the list into one in the view, and 100 is
    // room kept under the field. With a view of 568, a keyboard of 216, a container at 64 and a
    // field ending at 400, the keyboard starts at 352 and the overshoot is 400 - 352 + 64 + 100 =
    // 212, so the list moves to y = -217. Zero or less leaves it at 0.
    const double overshoot = std::floor(inList.bottom() - keyboardTop + _container->frame().y() + 100);
    const QRectF frame = _dataTable->frame();
    _dataTable->setFrame(
        QRectF(frame.x(), overshoot > 0 ? -(overshoot + 5) : 0, frame.width(), frame.height()));
}

// Reaches the draft through the shop index in the field's tag. A null field, or a tag that leads
// to no draft, changes nothing.
void CartComfirmController::commitRemark(pf::TextField* field) {
    if (!field) return;
    if (auto* draft = draftForShop(shopIdOf(field->tag()))) draft->order.memo = field->text();
}

void CartComfirmController::textFieldDidEndEditing(pf::TextField* textField) {
    const QRectF frame = _dataTable->frame();
    _dataTable->setFrame(QRectF(frame.x(), 0, frame.width(), frame.height()));
    // Cleared only if it still means this field; if another field has begun editing in the
    // meantime, that one must stay known.
    if (_currentField == textField) _currentField = nullptr;
    commitRemark(textField);
}

bool CartComfirmController::textFieldShouldReturn(pf::TextField* textField) {
    textField->resignFirstResponder();
    return true;
}

void CartComfirmController::purchaseButtonClick() {
    // A second tap while the batch runs starts nothing.
    if (_submitting) return;
    // A remark still being typed counts.
    if (_currentField) {
        // Stored before the orders are copied below, so the remark does not hinge on when the
        // field reports its end of editing. It comes before resigning, since
        // textFieldDidEndEditing clears _currentField.
        commitRemark(_currentField);
        _currentField->resignFirstResponder();
    }
    QList<commerce::NewOrder> orders;
    for (const auto& draft : _orderCreateArray) orders.append(draft.order);
    // A non-empty text says what is lacking and is shown as it is. _submitting is still unset at
    // this point, so the user can complete the choice and tap again.
    const QString missing = TakeawayOrderRules::missingChoice(orders);
    if (!missing.isEmpty()) {
        GXTipView::showWithTitle(missing);
        return;
    }
    // From here on each way out of the answers has to clear the flag, or the button would stay
    // without effect.
    _submitting = true;
    showProgress();
    TakeawayService::createOrders(
        this, orders, [this](commerce::OrderBatch result, const ServiceFailure& failure) {
            hideProgress();
            if (failure) {
                _submitting = false;
                return showBatchRefusal(result.problems, failure);
            }
            const QList<commerce::Order> created = result.orders;
            // Runs at once or only after the cart lines are removed, when result no longer exists;
            // that is why it captures its own copy of the created orders. Without a navigation
            // controller it just ends the submission.
            auto openCompletion = [this, created] {
                _submitting = false;
                if (!navigationController()) return;
                auto* complete = new CartCompleteController();
                complete->setOrderArray(created);
                navigationController()->pushViewController(complete, true);
            };
            // With no cart lines noted there is nothing to remove, and the completion screen opens
            // directly.
            if (_cartIdArray.isEmpty()) return openCompletion();
            std::vector<qint64> ids(_cartIdArray.begin(), _cartIdArray.end());
            TakeawayService::removeCartItems(
                this, ids, [this, openCompletion](std::monostate, const ServiceFailure& removal) {
                    if (removal) {
                        _submitting = false;
                        return;
                    }
                    openCompletion();
                });
        });
}

// Problems listed in the answer take precedence and go into one sheet. Only when none are listed
// is the network checked, and the tip appears if it cannot be reached.
void CartComfirmController::showBatchRefusal(const QStringList& messages, const ServiceFailure& failure) {
    if (!messages.isEmpty()) {
        view()->addSubview(
            new ZuzOraInfoView(QStringLiteral("提示"), TakeawayOrderRules::batchSheetText(messages)));
        return;
    }
    Q_UNUSED(failure);
    if (!pf::Reachability::shared().isReachable())
        GXTipView::showWithTitle(QStringLiteral("网络不给力哦，请检查网络设置"));
}

#include "moc_CartComfirmController.cpp"
