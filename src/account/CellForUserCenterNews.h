#pragma once

#include "platform/Label.h"
#include "platform/Switch.h"
#include "userrows/CellForUserCenter.h"

#include <QPointer>

class CellForUserCenterNews;

// Told when the user flips a row's switch.
class NewsCellDelegate {
public:
    virtual ~NewsCellDelegate() = default;
    virtual void newsCellSwitchDidChanged(CellForUserCenterNews* cell) {}
};

// A row of the message and reminder pages: a title and a switch at the right.
class CellForUserCenterNews final : public CellForUserCenter {
    Q_OBJECT
public:
    static constexpr char kReuseIdentifier[] = "newsCell";
    explicit CellForUserCenterNews(QWidget* parent = nullptr);

    pf::Label* lblTitle() const { return _lblTitle; }
    pf::Switch* swchSwitch() const { return _swchSwitch; }
    // Not owned.
    NewsCellDelegate* delegate() const { return _delegate; }
    void setDelegate(NewsCellDelegate* delegate) { _delegate = delegate; }

protected:
    void layoutSubviews() override;

private:
    QPointer<pf::Label> _lblTitle;
    QPointer<pf::Switch> _swchSwitch;
    NewsCellDelegate* _delegate = nullptr;
};
