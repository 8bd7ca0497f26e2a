/*
 * Declares a row that shows one name, taken from either a province or a school model. Both loaders
 * write to the same label, so the later call wins.
 */
#pragma once

#include "platform/Label.h"
#include "services/GXUserCenterProvinceModel.h"
#include "services/GXUserCenterSchoolModel.h"
#include "userrows/CellForUserCenter.h"

#include <QPointer>

// A row of the department, province and school pickers: one name.
class CellForUserCenterSchool final : public CellForUserCenter {
    Q_OBJECT
public:
    static constexpr char kReuseIdentifier[] = "schoolCell";
    explicit CellForUserCenterSchool(QWidget* parent = nullptr);
    explicit CellForUserCenterSchool(const QString& reuseIdentifier, QWidget* parent = nullptr);

    // Only the text changes; the label's frame depends on the bounds alone, so no new layout is
    // needed.
    void loadProvince(const GXUserCenterProvinceModel& province) { _lblTitle->setText(province.mdlName); }
    void loadSchool(const GXUserCenterSchoolModel& school) { _lblTitle->setText(school.mdlNameSchool); }

    pf::Label* lblTitle() const { return _lblTitle; }

protected:
    void layoutSubviews() override;

private:
    QPointer<pf::Label> _lblTitle;
};
