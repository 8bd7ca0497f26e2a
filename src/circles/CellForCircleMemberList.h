#pragma once

#include "circlemodels/GXCircleMemberModel.h"
#include "circles/CellForCircle.h"

#include <memory>

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// The plain member row: avatar, nickname with the sex mark and the role badge after it, the
// department, the certification icon, the online mark and the chat button.
class CellForCircleMemberList : public CellForCircle {
    Q_OBJECT
public:
    explicit CellForCircleMemberList(const QString& reuseIdentifier = QStringLiteral("memberListCell"));

    // The name is cut to this width.
    virtual double nameMaxWidth() const { return 180; }
    void loadMemberData(const std::shared_ptr<GXCircleMemberModel>& member);
    const std::shared_ptr<GXCircleMemberModel>& member() const { return _member; }

    pf::ImageView* imgvIcon() const { return _imgvIcon; }
    pf::ImageView* imgvGender() const { return _imgvGender; }
    pf::Label* lblName() const { return _lblName; }
    pf::Label* lblNameSchool() const { return _lblNameSchool; }
    pf::ImageView* imgvCreator() const { return _imgvCreator; }
    pf::ImageView* ivCertification() const { return _ivCertification; }
    pf::Button* btnOnline() const { return _btnOnline; }
    pf::Button* btnChat() const { return _btnChat; }

protected:
    // Role badge pictures; the manager row names them its own way.
    virtual QString ownerBadge() const { return QStringLiteral("circle_ic_administrator_1"); }
    virtual QString girlMark() const { return QStringLiteral("user_ic_girl.png"); }
    virtual QString boyMark() const { return QStringLiteral("user_ic_boy.png"); }
    // The manager and blacklist rows keep a loaded avatar in the model.
    virtual bool keepsAvatar() const { return false; }
    void fill(const std::shared_ptr<GXCircleMemberModel>& member);

    pf::ImageView* _imgvIcon = nullptr;
    pf::ImageView* _imgvGender = nullptr;
    pf::Label* _lblName = nullptr;
    pf::Label* _lblNameSchool = nullptr;
    pf::ImageView* _imgvCreator = nullptr;
    pf::ImageView* _ivCertification = nullptr;
    pf::Button* _btnOnline = nullptr;
    pf::Button* _btnChat = nullptr;
    std::shared_ptr<GXCircleMemberModel> _member;
};
