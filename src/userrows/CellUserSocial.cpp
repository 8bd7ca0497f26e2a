/*
 * Builds a row from five subviews and arranges them in a line. The constructor creates and styles
 * them, and layoutSubviews derives each frame from the current image and texts. No size is stored
 * between passes, so a changed icon, title or count gets its new place at the next layout pass.
 */
#include "userrows/CellUserSocial.h"

#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

#include <algorithm>

namespace {
constexpr double kSocialRowInset = 4;
constexpr double kSocialIconLeft = 10;
constexpr double kSocialIconWidth = 18;
constexpr double kSocialTitleGap = 10;
constexpr double kSocialTitleMaxWidth = 160;
constexpr double kSocialNumberGap = 5;
constexpr double kSocialNumberMaxWidth = 100;
constexpr double kSocialBadgeWidth = 20;
constexpr double kSocialBadgeHeight = 21;
constexpr double kSocialArrowWidth = 7;
constexpr double kSocialArrowRight = 10;
constexpr double kSocialFontSize = 16;
}  // namespace

CellUserSocial::CellUserSocial(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent),
      _icon(new pf::ImageView(QRectF(), contentView())),
      _title(new pf::Label({}, contentView())),
      _number(new pf::Label({}, contentView())),
      _badge(new pf::Button({}, contentView())),
      _arrow(new pf::ImageView(QRectF(), contentView())) {
    _icon->setContentMode(pf::ContentMode::AspectFit);
    _title->setFont(pf::Font::systemFont(kSocialFontSize));
    _title->setTextColor(UIColorHex::hexChangeFloat(QStringLiteral("1b1b1b")));
    _number->setFont(pf::Font::systemFont(kSocialFontSize));
    _number->setTextColor(UIColorHex::hexChangeFloat(QStringLiteral("cd841d")));
    _badge->titleLabel()->setFont(pf::Font::boldSystemFont(12));
    _badge->setTitleColor(Qt::white);
    _badge->setTitle(QStringLiteral("1"));
    _badge->setBackgroundImage(pf::Image::named(QStringLiteral("com_tip_bg.png")));
    // Hidden at first, yet layoutSubviews still gives the badge a frame each time, so whoever
    // unhides it need not place it.
    _badge->setHidden(true);
    _badge->setUserInteractionEnabled(false);
    _arrow->setImage(pf::Image::named(QStringLiteral("com_arrows_right")));
    _arrow->setContentMode(pf::ContentMode::Center);
}

// Each frame starts from the right edge of the one before, so the order icon, title, number, badge
// has to stay. In a content view 320 wide the row spans 4 to 316, the icon 14 to 32 and the title
// begins at 42. The arrow alone is placed from the right, at 299 to 306.
void CellUserSocial::layoutSubviews() {
    GXCell::layoutSubviews();
    const QRectF row = contentView()->bounds().adjusted(kSocialRowInset, 0, -kSocialRowInset, 0);
    const double h = row.height();
    // Without an image the icon shrinks to zero width at 14, which lets the title move left from
    // 42 to 24.
    const bool hasIcon = !_icon->image().isNull();
    const double iconW = hasIcon ? kSocialIconWidth : 0;
    const double iconH = hasIcon ? std::min(h, kSocialIconWidth) : 0;
    _icon->setFrame(QRectF(row.left() + kSocialIconLeft, (h - iconH) / 2, iconW, iconH));
    const double titleW =
        std::min(kSocialTitleMaxWidth, _title->sizeThatFits(QSizeF(kSocialTitleMaxWidth, h)).width());
    _title->setFrame(QRectF(_icon->frame().right() + kSocialTitleGap, 0, titleW, h));
    const double numberW =
        std::min(kSocialNumberMaxWidth, _number->sizeThatFits(QSizeF(kSocialNumberMaxWidth, h)).width());
    _number->setFrame(QRectF(_title->frame().right() + kSocialNumberGap, 0, numberW, h));
    _badge->setFrame(QRectF(_number->frame().right(), (h - kSocialBadgeHeight) / 2, kSocialBadgeWidth,
                            kSocialBadgeHeight));
    _arrow->setFrame(QRectF(row.right() - kSocialArrowRight - kSocialArrowWidth, 0, kSocialArrowWidth, h));
}

#include "moc_CellUserSocial.cpp"
