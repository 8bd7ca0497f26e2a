#pragma once

#include "circlemodels/GXCircleApplyModel.h"
#include "circles/CellForCircle.h"
#include "platform/Control.h"

#include <memory>

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// The row of one pending application: avatar, name, time, the applicant's message and the agree
// and ignore buttons under it.
class CellForCircleMemberApplyList : public CellForCircle {
    Q_OBJECT
public:
    explicit CellForCircleMemberApplyList(const QString& reuseIdentifier = QStringLiteral("applyCell"));

    // The message's height in 14-point text within 220 points, plus 82.
    static double heightWithModel(const GXCircleApplyModel& apply);
    // The actions go on the buttons once, however often the row is filled.
    void loadData(const std::shared_ptr<GXCircleApplyModel>& apply, pf::Control::Action agree,
                  pf::Control::Action ignore);
    const std::shared_ptr<GXCircleApplyModel>& apply() const { return _apply; }

    pf::Label* lblName() const { return _lblName; }
    pf::Label* lblTime() const { return _lblTime; }
    pf::Label* lblMessage() const { return _lblMessage; }
    pf::Button* btnAgree() const { return _btnAgree; }
    pf::Button* btnIgnore() const { return _btnIgnore; }

protected:
    void layoutSubviews() override;

private:
    pf::ImageView* _imgvIcon = nullptr;
    pf::Label* _lblName = nullptr;
    pf::Label* _lblTime = nullptr;
    pf::Label* _lblMessage = nullptr;
    pf::Button* _btnAgree = nullptr;
    pf::Button* _btnIgnore = nullptr;
    pf::ImageView* _ivCertification = nullptr;
    pf::View* _ivLine = nullptr;
    std::shared_ptr<GXCircleApplyModel> _apply;
};
