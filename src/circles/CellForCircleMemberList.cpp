/*
 * Builds the member row once and refills it for each member it is given. In fill the places along
 * the first text line depend on one another: the measured name sets the name's frame, that frame
 * places the sex mark, and the mark places the role badge. Subclasses vary the pictures, the name
 * width and the keeping of avatars through virtual methods. Those are called from fill and not
 * from the constructor, where an override would not be reached.
 */
#include "circles/CellForCircleMemberList.h"

#include "circlemodels/GXCircleCodes.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "users/GXUser.h"

#include <algorithm>

namespace {
constexpr double kMemberIconX = 14, kMemberIconY = 10, kMemberIconSize = 50, kMemberIconRadius = 4;
constexpr double kMemberNameX = 74, kMemberNameY = 14, kMemberNameH = 20;
constexpr double kMemberSecondY = 40, kMemberSecondW = 150, kMemberSecondH = 14;
constexpr double kMemberMarkSize = 14, kMemberMarkGap = 2;
constexpr double kMemberCertX = 50, kMemberCertY = 48, kMemberCertSize = 14;
constexpr double kMemberOnlineX = 230, kMemberChatX = 262, kMemberButtonY = 19, kMemberButtonSize = 32;
constexpr char kMemberSecondColour[] = "b4b4b4";
}  // namespace

CellForCircleMemberList::CellForCircleMemberList(const QString& reuseIdentifier)
    : CellForCircle(reuseIdentifier) {
    _imgvIcon = new pf::ImageView(QRectF(kMemberIconX, kMemberIconY, kMemberIconSize, kMemberIconSize));
    _imgvIcon->setCornerRadius(kMemberIconRadius);
    _imgvIcon->setClipsToBounds(true);
    _lblName = new pf::Label(QRectF(kMemberNameX, kMemberNameY, 0, kMemberNameH));
    _lblName->setFont(pf::Font::systemFont(16));
    _lblName->setTextColor(Qt::black);
    // The 3 centres a mark 14 high on the name line of 20: (20 - 14) / 2. The x is provisional,
    // like the name's width of 0 above, since fill places both marks after the measured name.
    _imgvGender = new pf::ImageView(QRectF(kMemberNameX, kMemberNameY + 3, kMemberMarkSize, kMemberMarkSize));
    _imgvCreator =
        new pf::ImageView(QRectF(kMemberNameX, kMemberNameY + 3, kMemberMarkSize, kMemberMarkSize));
    _imgvCreator->setBackgroundColor(Qt::transparent);
    _imgvCreator->setHidden(true);
    _lblNameSchool = new pf::Label(QRectF(kMemberNameX, kMemberSecondY, kMemberSecondW, kMemberSecondH));
    _lblNameSchool->setFont(pf::Font::systemFont(10));
    _lblNameSchool->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(kMemberSecondColour)));
    _ivCertification =
        new pf::ImageView(QRectF(kMemberCertX, kMemberCertY, kMemberCertSize, kMemberCertSize));
    _ivCertification->setHidden(true);
    // Serves as an indicator: the enabled state shows the online picture, the disabled state the
    // offline one, and fill switches between them with setEnabled. User interaction is off so that
    // being enabled does not make it pressable.
    _btnOnline = new pf::Button(QRectF(kMemberOnlineX, kMemberButtonY, kMemberButtonSize, kMemberButtonSize));
    _btnOnline->setImage(pf::Image::named(QStringLiteral("circle_ic_online")));
    _btnOnline->setImage(pf::Image::named(QStringLiteral("circle_ic_offline")), pf::Control::Disabled);
    _btnOnline->setUserInteractionEnabled(false);
    _btnChat = new pf::Button(QRectF(kMemberChatX, kMemberButtonY, kMemberButtonSize, kMemberButtonSize));
    _btnChat->setImage(pf::Image::named(QStringLiteral("circle_bt_chat_normal")));
    for (pf::View* v : {static_cast<pf::View*>(_imgvIcon), static_cast<pf::View*>(_lblName),
                        static_cast<pf::View*>(_imgvGender), static_cast<pf::View*>(_imgvCreator),
                        static_cast<pf::View*>(_lblNameSchool), static_cast<pf::View*>(_ivCertification),
                        static_cast<pf::View*>(_btnOnline), static_cast<pf::View*>(_btnChat)})
        contentView()->addSubview(v);
}

void CellForCircleMemberList::loadMemberData(const std::shared_ptr<GXCircleMemberModel>& member) {
    fill(member);
}

void CellForCircleMemberList::fill(const std::shared_ptr<GXCircleMemberModel>& member) {
    _member = member;
    freshLoad();
    // A null member leaves _member empty and skips all the steps below, so no model field is read.
    if (!member) return;
    switch (member->role()) {
        case int(GXCircleMemberRole::Owner):
            _imgvCreator->setImage(pf::Image::named(ownerBadge()));
            _imgvCreator->setHidden(false);
            break;
        case int(GXCircleMemberRole::ViceOwner):
            _imgvCreator->setImage(pf::Image::named(QStringLiteral("circle_ic_administrator.png")));
            _imgvCreator->setHidden(false);
            break;
        // A reused row may still carry the badge of its previous member, so a plain member has to
        // clear and hide it explicitly.
        default:
            _imgvCreator->setImage(pf::Image());
            _imgvCreator->setHidden(true);
    }
    if (!member->mdlImage.isNull()) {
        _imgvIcon->setImage(pf::Image(member->mdlImage));
    } else {
        _imgvIcon->setImage(pf::Image::named(GXUser::defaultHeadForSex(member->gender())));
        std::weak_ptr<GXCircleMemberModel> shown = member;
        // Asked now and captured by value, so the callback needs no pointer to the row, which may
        // be gone when the picture arrives. Where it is false, the model stays without a picture
        // and the next fill calls loadHead again.
        const bool keep = keepsAvatar();
        QPointer<pf::ImageView> icon(_imgvIcon);
        loadHead(member->mdlImageUrl, [shown, keep, icon](const QImage& image) {
            if (keep)
                if (auto m = shown.lock()) m->mdlImage = image;
            if (icon) icon->setImage(pf::Image(image));
        });
    }
    downloadAuthIcon(_ivCertification, member->urlAuthIcon);
    _lblName->setText(member->mdlName);
    // Measured in the label's own font, so that a short name takes just its own width and the
    // marks follow it closely, while a long one stops at nameMaxWidth().
    const double width = std::min(nameMaxWidth(), pf::Font::widthOfText(member->mdlName, _lblName->font()));
    _lblName->setFrame(
        QRectF(_lblName->frame().x(), _lblName->frame().y(), width, _lblName->frame().height()));
    _lblNameSchool->setText(member->nameDepartment);
    // Only the value 2 selects the girl mark; every other value gets the boy mark.
    _imgvGender->setImage(pf::Image::named(member->gender() == 2 ? girlMark() : boyMark()));
    // For a name 60 wide the right edge is 74 + 60 = 134, the sex mark spans 136 to 150 and the
    // badge starts at 150 without a gap. The steps must keep this order, as each reads the frame
    // set just before it. QRectF::right() is x plus width, without the minus one of QRect.
    const QRectF mark = _imgvGender->frame();
    _imgvGender->setFrame(
        QRectF(_lblName->frame().right() + kMemberMarkGap, mark.y(), mark.width(), mark.height()));
    const QRectF badge = _imgvCreator->frame();
    _imgvCreator->setFrame(QRectF(_imgvGender->frame().right(), badge.y(), badge.width(), badge.height()));
    _btnOnline->setEnabled(member->isOnline);
}

#include "moc_CellForCircleMemberList.cpp"
