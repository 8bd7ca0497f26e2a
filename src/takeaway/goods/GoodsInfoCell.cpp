/*
 * Builds a list row and lets one number choose its icon, text colour, underline and bottom line.
 * The constructor sets what the kinds share; setCellType then reads the rest from a small table
 * and may be called again on a reused row, while layoutSubviews insets the pressed background.
 */
#include "takeaway/goods/GoodsInfoCell.h"
#include "takeaway/goods/GoodsRowLook.h"

#include "kit/UIColorHex.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

GoodsInfoCell::GoodsInfoCell(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent) {
    setBackgroundView(new pf::ImageView(GoodsRowLook::capped("com_bg_list_2_normal", 4, 0, 4, 0)));
    setSelectedBackgroundView(new pf::ImageView(GoodsRowLook::capped("com_bg_list_2_pressed", 4, 0, 4, 0)));
    setAccessoryType(AccessoryType::DisclosureIndicator);
    textLabel()->setBackgroundColor(Qt::transparent);
    textLabel()->setFont(pf::Font::systemFont(14));
    _lineView = new pf::ImageView(QRectF(7, 44, 306, 1), contentView());
    _lineView->setImage(pf::Image::named(QStringLiteral("com_bg_line")));
}

void GoodsInfoCell::setCellType(int type) {
    const struct {
        const char* icon;
        const char* colour;
        bool fullLine;
    } kinds[] = {{"com_ic_shop", "5e5c5d", false},
                 {"com_ic_signs", "5e5c5d", false},
                 {"com_ic_telphone", "f34a2f", true}};
    // A number outside the table leaves the row and its stored type as they were, and keeps the
    // index below within bounds.
    if (type < 0 || type > 2) return;
    _cellType = type;
    imageView()->setImage(pf::Image::named(QString::fromLatin1(kinds[type].icon)));
    textLabel()->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(kinds[type].colour)));
    // The font is built anew on each call, so a row that was type 2 before loses its underline.
    QFont font = pf::Font::systemFont(14);
    font.setUnderline(type == 2);
    textLabel()->setFont(font);
    _lineView->setFrame(kinds[type].fullLine ? QRectF(0, 44, 320, 1) : QRectF(7, 44, 306, 1));
}

void GoodsInfoCell::layoutSubviews() {
    // The base layout goes first, so that the inset frame set after it is the one that stays.
    GXCell::layoutSubviews();
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(QRectF(7, 0, 306, height()));
}

#include "moc_GoodsInfoCell.cpp"
