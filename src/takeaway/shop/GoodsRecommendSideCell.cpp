/*
 * Builds one row of the category drawer and keeps its two visible parts, the name label and the
 * picture, in step with the row's state. The constructor lays out the fixed parts, and setRow
 * fills in the name and the two pictures each time a row is shown. Both state setters end in
 * applyLook, which derives the look from the selected and highlighted flags together.
 */
#include "takeaway/shop/GoodsRecommendSideCell.h"

#include "kit/UIColorHex.h"
#include "kit/UIImageExtend.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace {
// The separator lines span the drawer's full width, so this has to stay equal to
// GoodsRecommendSideController::kDrawerWidth.
constexpr double kSideRowWidth = 117;
constexpr double kPictureX = 7;
constexpr double kPictureY = 15;
constexpr double kNameX = 32;
constexpr double kNameWidth = 110;
constexpr double kNameFontSize = 16;
constexpr char kSideNameColor[] = "948582";
constexpr char kUpperLine[] = "322725";
constexpr char kLowerLine[] = "5b4d4c";
constexpr char kSelectedPicture[] = "com_bg_tag.png";
QColor sideColor(const char* text) { return UIColorHex::hexChangeFloat(QString::fromLatin1(text)); }
}  // namespace

GoodsRecommendSideCell::GoodsRecommendSideCell(const QString& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    auto* selected = new pf::ImageView();
    selected->setImage(UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(kSelectedPicture)));
    setSelectedBackgroundView(selected);
    // Created with no size, since the size is known only once setRow gets a picture.
    _picture = new pf::ImageView(QRectF(kPictureX, kPictureY, 0, 0));
    contentView()->addSubview(_picture);
    _name = new pf::Label(QRectF(kNameX, 0, kNameWidth, kRowHeight));
    _name->setBackgroundColor(Qt::transparent);
    _name->setFont(pf::Font::systemFont(kNameFontSize));
    _name->setTextColor(sideColor(kSideNameColor));
    _name->setHighlightedTextColor(Qt::white);
    contentView()->addSubview(_name);
    // Two half-point lines of different colours touch at y 49, 48.5 to 49 and 49 to 49.5, and
    // together form the separator at the foot of the 50-point row.
    auto* upper = new pf::View(QRectF(0, 48.5, kSideRowWidth, 0.5));
    upper->setBackgroundColor(sideColor(kUpperLine));
    contentView()->addSubview(upper);
    auto* lower = new pf::View(QRectF(0, 49, kSideRowWidth, 0.5));
    lower->setBackgroundColor(sideColor(kLowerLine));
    contentView()->addSubview(lower);
}

void GoodsRecommendSideCell::setRow(const QString& name, const pf::Image& normal,
                                    const pf::Image& highlighted) {
    _name->setText(name);
    _picture->setImage(normal);
    _picture->setHighlightedImage(highlighted);
    // The frame takes the normal picture's size; the highlighted one is shown in that same frame.
    _picture->setFrame(QRectF(QPointF(kPictureX, kPictureY), normal.size()));
}

void GoodsRecommendSideCell::setSelected(bool selected, bool animated) {
    // The base goes first because applyLook reads the flag back through isSelected().
    pf::TableViewCell::setSelected(selected, animated);
    applyLook();
}

void GoodsRecommendSideCell::setHighlighted(bool highlighted, bool animated) {
    pf::TableViewCell::setHighlighted(highlighted, animated);
    applyLook();
}

void GoodsRecommendSideCell::applyLook() {
    // Either flag is enough: when a press ends on a selected row, highlighted turns false but
    // selected stays true, so the row stays lit.
    const bool lit = isSelected() || isHighlighted();
    _name->setHighlighted(lit);
    _picture->setHighlighted(lit);
}

#include "moc_GoodsRecommendSideCell.cpp"
