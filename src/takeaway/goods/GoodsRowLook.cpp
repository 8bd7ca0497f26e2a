/*
 * Gives the goods rows a common look, so that different cells style and fill the same parts alike.
 * A cell calls the styling functions once while it is built, then fill for each goods item it
 * shows. The functions hold no state: they work on the views handed to them. Prices are left to
 * the caller, as fill sets the picture, name, subtitle and stars but no price.
 */
#include "takeaway/goods/GoodsRowLook.h"

#include "kit/GXCachedImageView.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"
#include "services/GXFileManager.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/TakeawayText.h"
#include "takeaway/goods/GoodsText.h"
#include "takeaway/goods/TakeawayGoodsMetrics.h"

namespace {

namespace GM = TakeawayGoodsMetrics;

}  // namespace

void GoodsRowLook::styleRow(pf::TableViewCell* cell) {
    cell->setBackgroundColor(Qt::transparent);
    cell->setBackgroundView(new pf::ImageView(pf::Image::named(QStringLiteral("com_bg_list_normal"))));
    cell->setSelectedBackgroundView(
        new pf::ImageView(pf::Image::named(QStringLiteral("com_bg_list_pressed"))));
}

// Unlike styleRow, which hands the cell two separate background views, this makes one view that
// carries both pictures and changes between them by its highlighted state.
pf::ImageView* GoodsRowLook::rowBackground(pf::View* parent) {
    auto* view = new pf::ImageView(
        QRectF(GM::kRowBackground[0], GM::kRowBackground[1], GM::kRowBackground[2], GM::kRowBackground[3]),
        parent);
    view->setImage(pf::Image::named(QStringLiteral("com_bg_list_normal")));
    view->setHighlightedImage(pf::Image::named(QStringLiteral("com_bg_list_pressed")));
    return view;
}

void GoodsRowLook::styleLabels(pf::Label* name, pf::Label* desc, pf::Label* price, pf::Label* stars) {
    name->setFont(pf::Font::systemFont(16));
    name->setTextColor(hex(GM::kNameColour));
    desc->setFont(pf::Font::systemFont(11));
    desc->setTextColor(hex(GM::kDescColour));
    // The line's own runs set its fonts; the label's font is its largest, so that the line's height
    // holds the big digits of the current price.
    price->setFont(pf::Font::boldSystemFont(25));
    TakeawayText::shrinkToFit(price);
    stars->setFont(pf::Font::systemFont(10));
    stars->setTextColor(hex(GM::kStarGrey));
    stars->setTextAlignment(pf::TextAlignment::Center);
}

// The disabled picture matters as much as the pressed one: a cell disables the button for goods
// that can't be bought.
void GoodsRowLook::stylePurchaseButton(pf::Button* button) {
    button->setBackgroundImage(pf::Image::named(QStringLiteral("com_ic_bg_shoping_normal")));
    button->setBackgroundImage(pf::Image::named(QStringLiteral("com_ic_bg_shoping_pressed")),
                               pf::Control::Highlighted);
    button->setBackgroundImage(pf::Image::named(QStringLiteral("com_ic_bg_shoping_nopressed")),
                               pf::Control::Disabled);
}

// The address is built from the icon id as it stands, so callers check first that the id is above
// 0, as fill does.
QString GoodsRowLook::iconUrl(const commerce::Goods& goods) {
    return TakeawayService::pictureAddress(GM::kProductIconType, goods.iconId);
}

void GoodsRowLook::fill(const commerce::Goods& goods, GXCachedImageView* image, pf::Label* name,
                        pf::Label* desc, pf::Label* stars) {
    image->setDefaultImage(pf::Image::named(QStringLiteral("com_bg__img_normal")));
    // An id of 0 or less means no icon here: the empty address leaves the placeholder on show.
    showPicture(image, goods.iconId > 0 ? iconUrl(goods) : QString());
    name->setText(goods.name);
    desc->setText(goods.title);
    // Text and runs come from the same result, so the run positions fit the text; set both
    // together.
    const GoodsText::Styled line = GoodsText::stars(goods.ratingScore, hex(GM::kStarGrey));
    stars->setText(line.text);
    stars->setRuns(line.runs);
}

QColor GoodsRowLook::hex(const char* text) { return UIColorHex::hexChangeFloat(QString::fromLatin1(text)); }

// A missing value becomes an empty string, so callers can show it without a test of their own. A
// present one is read as UTF-8.
QString GoodsRowLook::text(const std::optional<std::string>& value) {
    return value ? QString::fromStdString(*value) : QString();
}

// The insets are the edges that keep their size while the middle stretches: 4, 0, 4, 0 holds the
// top and bottom 4 points and lets the full width stretch.
pf::Image GoodsRowLook::capped(const char* name, double top, double left, double bottom, double right) {
    return pf::Image::named(QString::fromLatin1(name)).resizable(pf::EdgeInsets(top, left, bottom, right));
}

void GoodsRowLook::showPicture(GXCachedImageView* view, const QString& address) {
    const QUrl url(address);
    // An empty address gets an empty path, not one worked out from an empty URL. The URL is set in
    // either case, so a reused view drops the address of its former goods.
    view->setLocalFilePath(address.isEmpty() ? QString() : GXFileManager::filePathForURL(url));
    view->setUrl(url);
}
