/*
 * Adapts the member row to the blacklist: the constructor hides the inherited chat button and adds
 * a green release button, and loadMemberData leaves the member's own data to the inherited fill.
 */
#include "circles/CellForCircleBlackMemberList.h"

#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace {
constexpr double kBlackButtonX = 240, kBlackButtonY = 20, kBlackButtonW = 60, kBlackButtonH = 30;
}

CellForCircleBlackMemberList::CellForCircleBlackMemberList(const QString& reuseIdentifier)
    : CellForCircleMemberList(reuseIdentifier) {
    _btnChat->setHidden(true);
    _btnUnignore = new pf::Button(QRectF(kBlackButtonX, kBlackButtonY, kBlackButtonW, kBlackButtonH));
    _btnUnignore->setTitle(QStringLiteral("解除"));
    _btnUnignore->setTitleColor(Qt::white);
    _btnUnignore->titleLabel()->setFont(pf::Font::systemFont(14));
    // The caps keep the picture's edges unstretched when it is drawn at the button's 60 by 30
    // points.
    const pf::EdgeInsets caps{14, 10, 14, 10};
    _btnUnignore->setBackgroundImage(
        pf::Image::named(QStringLiteral("circle_bt_green_normal.png")).resizable(caps));
    _btnUnignore->setBackgroundImage(
        pf::Image::named(QStringLiteral("circle_bt_green_select.png")).resizable(caps),
        pf::Control::Highlighted);
    contentView()->addSubview(_btnUnignore);
}

void CellForCircleBlackMemberList::loadMemberData(const std::shared_ptr<GXCircleMemberModel>& member,
                                                  pf::Control::Action unignore) {
    fill(member);
    // The first action stays for the life of the row and those of later fills are ignored. It must
    // therefore find the row's current member when tapped, not hold on to the member of the first
    // fill.
    if (unignore && _btnUnignore->actionCount(pf::Control::TouchUpInside) == 0)
        _btnUnignore->addAction(pf::Control::TouchUpInside, std::move(unignore));
}

#include "moc_CellForCircleBlackMemberList.cpp"
