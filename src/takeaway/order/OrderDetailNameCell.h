#pragma once

#include "commerce/Order.h"
#include "platform/TableViewCell.h"

#include <memory>

namespace pf {
class Button;
class Label;
}  // namespace pf

// The header card of an order's detail: number, order and delivery times, fee and total, and the
// status button ("取消订单" while the order can be cancelled).
class OrderDetailNameCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit OrderDetailNameCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    void setOrderItem(const commerce::Order& order);
    const commerce::Order& orderItem() const { return _orderItem; }
    pf::Button* completeButton() const { return _completeButton; }
    pf::Label* numLabel() const { return _numLabel; }
    pf::Label* timeLabel() const { return _timeLabel; }
    pf::Label* ariveLabel() const { return _ariveLabel; }
    pf::Label* moneyLabel() const { return _moneyLabel; }

    // A time of the card: milliseconds since 1970 as "yyyy-MM-dd HH:mm:ss" in the device's zone.
    static QString timeText(qint64 milliseconds);

private:
    void setButton(const QString& title, const QString& picture, const QColor& colour, bool active);

    commerce::Order _orderItem;
    pf::Button* _completeButton = nullptr;
    pf::Label* _numLabel = nullptr;
    pf::Label* _timeLabel = nullptr;
    pf::Label* _ariveLabel = nullptr;
    pf::Label* _moneyLabel = nullptr;
};
