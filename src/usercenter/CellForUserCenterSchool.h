/*
 * Declares a list row that exposes a single label held by a guarded pointer, so lblTitle() returns
 * null once that label has been destroyed.
 */
#pragma once

#include "platform/Label.h"
#include "usercenter/CellForUserCenter.h"

#include <QPointer>

// A row of the department picker: the department's name.
class CellForUserCenterSchool final : public CellForUserCenter {
    Q_OBJECT
public:
    static constexpr char kReuseIdentifier[] = "schoolCell";
    explicit CellForUserCenterSchool(QWidget* parent = nullptr);

    pf::Label* lblTitle() const { return _lblTitle; }

protected:
    void layoutSubviews() override;

private:
    QPointer<pf::Label> _lblTitle;
};
