/*
 * Rearranges the inherited member row for managers and adds an ignore button and an expand mark.
 * The constructor only positions and hides these; loadMemberData fills the row and decides from
 * the member's role whether the ignore button shows. The expand mark's picture and visibility are
 * left to the host, through btnOperate().
 */
#include "circles/CellForCircleManageMemberList.h"

#include "circlemodels/GXCircleCodes.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"

namespace {
// Right of the widest name and its sex mark: the ignore button, the online mark, the chat button
// and the expand mark side by side, inside the row's 4-pt inset.
constexpr double kManageIgnoreX = 198, kManageIgnoreY = 21, kManageIgnoreW = 36, kManageIgnoreH = 28;
// The columns follow without overlap: ignore 198 to 234, online 236 to 268, chat 268 to 300,
// expand 302 to 314. All are centred on y = 35, for example 21 + 28 / 2 and 19 + 32 / 2, so a
// change to one size needs its y adjusted too.
constexpr double kManageOnlineX = 236, kManageChatX = 268, kManageButtonY = 19, kManageButtonSize = 32;
constexpr double kManageIgnoreFont = 13;
constexpr double kManageOperateX = 302, kManageOperateY = 29, kManageOperateSize = 12;
}  // namespace

CellForCircleManageMemberList::CellForCircleManageMemberList(const QString& reuseIdentifier)
    : CellForCircleMemberList(reuseIdentifier) {
    _btnOnline->setHidden(true);
    _btnOnline->setFrame(QRectF(kManageOnlineX, kManageButtonY, kManageButtonSize, kManageButtonSize));
    _btnChat->setFrame(QRectF(kManageChatX, kManageButtonY, kManageButtonSize, kManageButtonSize));
    _btnIgnore = new pf::Button(QRectF(kManageIgnoreX, kManageIgnoreY, kManageIgnoreW, kManageIgnoreH));
    _btnIgnore->setTitle(QStringLiteral("拉黑"));
    _btnIgnore->setTitleColor(UIColorHex::hexChangeFloat(QStringLiteral("545b5e")));
    _btnIgnore->titleLabel()->setFont(pf::Font::systemFont(kManageIgnoreFont));
    _btnIgnore->setBorder(0.5, UIColorHex::hexChangeFloat(QStringLiteral("dddddd")));
    _btnIgnore->setCornerRadius(3);
    _btnIgnore->setHidden(true);
    _btnOperate =
        new pf::ImageView(QRectF(kManageOperateX, kManageOperateY, kManageOperateSize, kManageOperateSize));
    // The mark takes no touches itself.
    _btnOperate->setUserInteractionEnabled(false);
    _btnOperate->setHidden(true);
    contentView()->addSubview(_btnIgnore);
    contentView()->addSubview(_btnOperate);
}

void CellForCircleManageMemberList::loadMemberData(const std::shared_ptr<GXCircleMemberModel>& member,
                                                   pf::Control::Action ignore) {
    fill(member);
    // Decided anew on each fill, since a reused row may pass from an ordinary member to an owner.
    // It is hidden for owners, vice owners and a null member.
    _btnIgnore->setHidden(!member || member->role() == int(GXCircleMemberRole::Owner) ||
                          member->role() == int(GXCircleMemberRole::ViceOwner));
    // Later actions are dropped once one is attached, so the action must work out the row's
    // current member when it runs.
    if (ignore && _btnIgnore->actionCount(pf::Control::TouchUpInside) == 0)
        _btnIgnore->addAction(pf::Control::TouchUpInside, std::move(ignore));
}

#include "moc_CellForCircleManageMemberList.cpp"
