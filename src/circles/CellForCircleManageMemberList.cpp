#include "circles/CellForCircleManageMemberList.h"

#include "circles/GXCircleCodes.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ImageView.h"

namespace {
constexpr double kManageIgnoreX = 230, kManageIgnoreY = 21, kManageIgnoreW = 50, kManageIgnoreH = 28;
constexpr double kManageOperateX = 290, kManageOperateY = 29, kManageOperateSize = 12;
}  // namespace

CellForCircleManageMemberList::CellForCircleManageMemberList(const QString& reuseIdentifier)
    : CellForCircleMemberList(reuseIdentifier) {
    _btnOnline->setHidden(true);
    _btnIgnore = new pf::Button(QRectF(kManageIgnoreX, kManageIgnoreY, kManageIgnoreW, kManageIgnoreH));
    _btnIgnore->setTitle(QStringLiteral("拉黑"));
    _btnIgnore->setHidden(true);
    _btnOperate =
        new pf::ImageView(QRectF(kManageOperateX, kManageOperateY, kManageOperateSize, kManageOperateSize));
    _btnOperate->setUserInteractionEnabled(false);
    _btnOperate->setHidden(true);
    contentView()->addSubview(_btnIgnore);
    contentView()->addSubview(_btnOperate);
}

void CellForCircleManageMemberList::loadMemberData(const std::shared_ptr<GXCircleMemberModel>& member,
                                                   pf::Control::Action ignore) {
    fill(member);
    _btnIgnore->setHidden(!member || member->role() == int(GXCircleMemberRole::Owner) ||
                          member->role() == int(GXCircleMemberRole::ViceOwner));
    if (ignore && _btnIgnore->actionCount(pf::Control::TouchUpInside) == 0)
        _btnIgnore->addAction(pf::Control::TouchUpInside, std::move(ignore));
}
