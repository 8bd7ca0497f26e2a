#pragma once

#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Switch.h"
#include "platform/TableViewCell.h"
#include "platform/TextField.h"

#include <QPointer>

class AccountCell;

// Told when the user flips an account row's switch.
class ACDelegate {
public:
    virtual ~ACDelegate() = default;
    virtual void acSwitchChanged(AccountCell* cell) {}
    virtual void accountCellSwitchChanged(AccountCell* cell) {}
};

// A row of the account settings and privacy pages: an optional icon, a label, and at the right a
// text field, a switch or an arrow (the page hides what the row does not use).
class AccountCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    static constexpr char kReuseIdentifier[] = "cellaccount";
    explicit AccountCell(QWidget* parent = nullptr);

    pf::ImageView* imgview() const { return _imgview; }
    pf::Label* labText() const { return _labText; }
    pf::TextField* tfText() const { return _tfText; }
    pf::Switch* swtch() const { return _swtch; }
    pf::ImageView* ivAccessory() const { return _ivAccessory; }
    pf::ImageView* ivVIP() const { return _ivVIP; }
    // The row's place in its group (1 top, 2 middle, 3 bottom): sets both backgrounds.
    int bgtype() const { return _bgtype; }
    void setBgtype(int type);
    // Not owned.
    ACDelegate* delegate() const { return _delegate; }
    void setDelegate(ACDelegate* delegate) { _delegate = delegate; }

protected:
    void layoutSubviews() override;

private:
    QPointer<pf::ImageView> _imgview;
    QPointer<pf::Label> _labText;
    QPointer<pf::TextField> _tfText;
    QPointer<pf::Switch> _swtch;
    QPointer<pf::ImageView> _ivAccessory;
    QPointer<pf::ImageView> _ivVIP;
    int _bgtype = 0;
    ACDelegate* _delegate = nullptr;
};
