/*
 * Builds the parts of a counter tile once and places them again on each layout pass from the
 * tile's current size. The constructor sets fonts, colours and the hidden state; layoutSubviews
 * derives the frames, using the label fonts for the text heights.
 */
#include "userrows/SocialInfoButton.h"

#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace {

constexpr double kSocialNumberFont = 16;
constexpr double kSocialSmallFont = 10;
constexpr double kSocialNumberTop = 10;
constexpr double kSocialTitleBottom = 10;
// On a tile 60 wide the badge starts at 60 - 17.5 = 42.5 and ends at 69.5, so 9.5 points lie
// beyond the right edge.
constexpr double kSocialNew[] = {17.5, 2, 27, 14};  // x from the right edge, y, width, height
constexpr double kSocialNewRadius = 6;
constexpr double kSocialLineWidth = 0.5;
constexpr double kSocialLineInset = 10;

}  // namespace

SocialInfoButton::SocialInfoButton(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    setBackgroundColor(Qt::transparent);
    // Clipping must stay off, or the part of the badge beyond the right edge would be cut away.
    setClipsToBounds(false);
    _labNumber = new pf::Label();
    _labNumber->setFont(pf::Font::systemFont(kSocialNumberFont));
    _labNumber->setTextColor(UIColorHex::hexChangeFloat(QStringLiteral("98c61d")));
    _labNumber->setTextAlignment(pf::TextAlignment::Center);
    _labNumber->setBackgroundColor(Qt::transparent);
    addSubview(_labNumber);
    _ivIcon = new pf::ImageView();
    _ivIcon->setHidden(true);
    addSubview(_ivIcon);
    _labTitle = new pf::Label();
    _labTitle->setFont(pf::Font::boldSystemFont(kSocialSmallFont));
    _labTitle->setTextColor(UIColorHex::hexChangeFloat(QStringLiteral("b4b4b4")));
    _labTitle->setTextAlignment(pf::TextAlignment::Center);
    _labTitle->setBackgroundColor(Qt::transparent);
    addSubview(_labTitle);
    _labLine = new pf::Label();
    _labLine->setBackgroundColor(UIColorHex::hexChangeFloat(QStringLiteral("dbdbdb")));
    addSubview(_labLine);
    _labNew = new pf::Label();
    _labNew->setText(QStringLiteral("new"));
    _labNew->setFont(pf::Font::boldSystemFont(kSocialSmallFont));
    _labNew->setTextColor(Qt::white);
    _labNew->setBackgroundColor(Qt::red);
    _labNew->setCornerRadius(kSocialNewRadius);
    _labNew->setClipsToBounds(true);
    _labNew->setTextAlignment(pf::TextAlignment::Center);
    _labNew->setHidden(true);
    addSubview(_labNew);
    // Added last so that it lies above the labels and receives the taps.
    _button = new pf::Button();
    addSubview(_button);
}

void SocialInfoButton::layoutSubviews() {
    const QRectF b = bounds();
    const double w = b.width();
    const double h = b.height();
    _button->setFrame(b);
    _labNumber->setFrame(QRectF(0, kSocialNumberTop, w, pf::Font::lineHeight(_labNumber->font())));
    const double lt = pf::Font::lineHeight(_labTitle->font());
    // The title is placed from the bottom up: with a height of 57 and a line height of 12 its top
    // is 57 - 12 - 10 = 35.
    _labTitle->setFrame(QRectF(0, h - lt - kSocialTitleBottom, w, lt));
    _labNew->setFrame(QRectF(w - kSocialNew[0], kSocialNew[1], kSocialNew[2], kSocialNew[3]));
    // The line lies just inside the right edge; in a tile 57 high it runs from 10 to 47.
    _labLine->setFrame(
        QRectF(w - kSocialLineWidth, kSocialLineInset, kSocialLineWidth, h - 2 * kSocialLineInset));
}

#include "moc_SocialInfoButton.cpp"
