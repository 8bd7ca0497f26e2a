#pragma once

#include "commerce/DeliveryTimes.h"
#include "kit/GXSectionedTable.h"
#include "platform/TextFieldDelegate.h"
#include "services/ServiceFailure.h"
#include "takeaway/ZuzOraCommenController.h"
#include "takeaway/order/OrderCreateDraft.h"
#include "takeaway/order/ZuzOraInfoView.h"

#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QSet>

class CartBottomView;

namespace pf {
class Button;
class Label;
class TextField;
}  // namespace pf

// What the openers hand over by name: the goods lines asked for and the prepared orders.
#include "takeaway/order/TakeawayOrderValues.h"

// The order confirmation: one order per prepared shop order, each with its goods, payment and
// delivery terms, a receiving person, an address, an arrival time and a remark; "确定" checks that
// every order is complete and creates them all in one batch.
class CartComfirmController final : public ZuzOraCommenController,
                                    public pf::TextFieldDelegate,
                                    public ZuzOraInfoViewDelegate {
    Q_OBJECT
    Q_PROPERTY(TakeawayPickedGoods goodsArray READ goodsArray WRITE setGoodsArray)
    Q_PROPERTY(TakeawayOrderPrepares prepareArray READ prepareArray WRITE setPrepareArray)
public:
    explicit CartComfirmController(QObject* parent = nullptr);
    ~CartComfirmController() override;

    // The goods lines the preparation was asked for (kept, not read).
    TakeawayPickedGoods goodsArray() const { return _goodsArray; }
    void setGoodsArray(TakeawayPickedGoods goods) { _goodsArray = std::move(goods); }
    const TakeawayOrderPrepares& prepareArray() const { return _prepareArray; }
    void setPrepareArray(TakeawayOrderPrepares prepares) { _prepareArray = std::move(prepares); }
    // Cart items to remove after a successful batch; no opener sets them.
    void setCartIdArray(QSet<qint64> ids) { _cartIdArray = std::move(ids); }

    // The order records, one per prepared order, in the same order.
    const QList<OrderCreateDraft>& orderCreateArray() const { return _orderCreateArray; }
    // The record of a shop's order.
    OrderCreateDraft* draftForShop(qint64 shopId);
    float totalPrice() const { return _totalPrice; }
    GXSectionedTable* dataTable() const { return _dataTable; }
    CartBottomView* bottomView() const { return _bottomView; }
    pf::Button* purchaseButton() const;
    pf::Label* totalLabel() const;
    bool isSubmitting() const { return _submitting; }

    void loadData(bool fromStart) override;
    void purchaseButtonClick();
    // The choices handed back by the pickers.
    void didSelectContact(qint64 shopId, qint64 personId, const QString& name, const QString& telephone);
    void didSelectAddress(qint64 shopId, qint64 addressId, const QString& address);
    void didSelectDate(qint64 shopId, double seconds, const QString& dateString);

    // The list: per shop its goods and terms, its receiving person and address, its time and remark.
    int numberOfSections(pf::TableView* tableView);
    int numberOfRows(pf::TableView* tableView, int section);
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath);
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath);
    double heightForHeader(pf::TableView* tableView, int section);
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath);

    void textFieldDidBeginEditing(pf::TextField* textField) override;
    void textFieldDidEndEditing(pf::TextField* textField) override;
    bool textFieldShouldReturn(pf::TextField* textField) override;
    void didClickAlertButton(int index) override {}

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    int linesOf(int prepareIndex) const;
    qint64 shopIdOf(int prepareIndex) const;
    void commitRemark(pf::TextField* field);
    void choosePerson(int prepareIndex);
    void chooseAddress(int prepareIndex);
    void chooseTime(int prepareIndex);
    // Shows the delivery-time picker for a shop's days and times.
    void presentTimePicker(qint64 shopId, const commerce::DeliveryTimes& times);
    void showBatchRefusal(const QStringList& messages, const ServiceFailure& failure);
    void showProgress();
    void hideProgress();

    TakeawayPickedGoods _goodsArray;
    TakeawayOrderPrepares _prepareArray;
    QSet<qint64> _cartIdArray;
    QList<OrderCreateDraft> _orderCreateArray;
    float _totalPrice = 0;
    bool _submitting = false;
    int _progressShown = 0;
    // Sets the list's sections for the orders now and reloads it.
    void reloadTable();

    GXSectionedTable* _dataTable = nullptr;
    pf::View* _container = nullptr;
    CartBottomView* _bottomView = nullptr;
    QPointer<pf::TextField> _currentField;
};
