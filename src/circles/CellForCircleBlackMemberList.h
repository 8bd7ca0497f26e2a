#pragma once

#include "circles/CellForCircleMemberList.h"
#include "platform/Control.h"

// The row of the circle's blacklist, with the "解除" button that takes the member off it.
class CellForCircleBlackMemberList : public CellForCircleMemberList {
    Q_OBJECT
public:
    explicit CellForCircleBlackMemberList(
        const QString& reuseIdentifier = QStringLiteral("blackMemberListCell"));

    double nameMaxWidth() const override { return 105; }
    // The action goes on the button once, however often the row is filled.
    void loadMemberData(const std::shared_ptr<GXCircleMemberModel>& member, pf::Control::Action unignore);

    pf::Button* btnUnignore() const { return _btnUnignore; }

protected:
    bool keepsAvatar() const override { return true; }

private:
    pf::Button* _btnUnignore = nullptr;
};
