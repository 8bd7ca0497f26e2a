#pragma once

#include "circles/CellForCircleMemberList.h"
#include "platform/Control.h"

// The member row of the manager's lists: the ignore button on ordinary members and the expand
// mark the host shows and pictures.
class CellForCircleManageMemberList : public CellForCircleMemberList {
    Q_OBJECT
public:
    explicit CellForCircleManageMemberList(
        const QString& reuseIdentifier = QStringLiteral("manageMemberListCell"));

    double nameMaxWidth() const override { return 105; }
    // The action goes on the ignore button once, however often the row is filled.
    void loadMemberData(const std::shared_ptr<GXCircleMemberModel>& member, pf::Control::Action ignore);

    pf::Button* btnIgnore() const { return _btnIgnore; }
    pf::ImageView* btnOperate() const { return _btnOperate; }

protected:
    QString ownerBadge() const override { return QStringLiteral("circle_ic_administrator_1.png"); }
    QString girlMark() const override { return QStringLiteral("circle_ic_girl"); }
    QString boyMark() const override { return QStringLiteral("circle_ic_boy"); }
    bool keepsAvatar() const override { return true; }

private:
    pf::Button* _btnIgnore = nullptr;
    pf::ImageView* _btnOperate = nullptr;
};
