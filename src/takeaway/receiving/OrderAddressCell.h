#pragma once

#include "takeaway/receiving/OrderPersonCell.h"

// A delivery address's row: the stored text on at most two lines.
class OrderAddressCell final : public OrderSwipeCell {
    Q_OBJECT
public:
    static constexpr double kHeight = 60;
    explicit OrderAddressCell(const QString& reuseIdentifier = QStringLiteral("addressCell"));

    QString addressStr() const { return _addressStr; }
    // Shows the text; a refilled row is always closed.
    void setAddressStr(const QString& text);
    pf::Label* addressLabel() const { return _addressLabel; }

private:
    QString _addressStr;
    pf::Label* _addressLabel = nullptr;
};
