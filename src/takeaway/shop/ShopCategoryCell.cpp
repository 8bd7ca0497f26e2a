/*
 * Draws a shop as a table row. The constructor builds the whole view tree once with fixed frames,
 * and setShop then refills those same views, so a reused cell needs no new views and no layout
 * pass. Texts, their styled runs and the state wording come from TakeawayText, while the icon goes
 * through showTakeawayPicture. The search flag and the two protected setters move nothing but the
 * separator line and the width of the info label.
 */
#include "takeaway/shop/ShopCategoryCell.h"

#include "kit/GXController.h"
#include "kit/UIColorHex.h"
#include "kit/UIImageExtend.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "takeaway/TakeawayMetrics.h"
#include "takeaway/TakeawayPictures.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/TakeawayText.h"

using namespace TakeawayMetrics;

namespace {
constexpr char kRowNormal[] = "com_bg_list_2_normal.png";
constexpr char kRowPressed[] = "com_bg_list_2_pressed.png";
constexpr char kLinePicture[] = "com_bg_line.png";
constexpr double kListWidth = 306;
constexpr double kSearchWidth = 320;
constexpr double kStarFontSize = 10;
QColor shopRowColor(const char* text) { return UIColorHex::hexChangeFloat(QString::fromLatin1(text)); }
pf::Label* shopRowLabel(const QRectF& frame, double size, const char* color) {
    auto* label = new pf::Label(frame);
    label->setBackgroundColor(Qt::transparent);
    label->setFont(pf::Font::systemFont(size));
    label->setTextColor(shopRowColor(color));
    return label;
}
// The insets keep 4 at the top and bottom of the picture unstretched, so its edges stay sharp when
// it fills the taller row.
pf::ImageView* rowBackground(const char* name) {
    auto* view = new pf::ImageView();
    view->setImage(UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(name))
                       .resizable(pf::EdgeInsets(4, 0, 4, 0)));
    return view;
}
}  // namespace

ShopCategoryCell::ShopCategoryCell(const QString& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    setBackgroundView(rowBackground(kRowNormal));
    setSelectedBackgroundView(rowBackground(kRowPressed));
    // The placeholder is added before _imageView and shares its frame, so it lies underneath and
    // shows wherever the icon has nothing to draw.
    auto* placeholder = new pf::ImageView(QRectF(12, 9, 59, 59));
    placeholder->setImage(UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(kPicGoodsPlaceholder)));
    contentView()->addSubview(placeholder);
    _imageView = new pf::ImageView(QRectF(12, 9, 59, 59));
    contentView()->addSubview(_imageView);
    _nameLabel = shopRowLabel(QRectF(77, 9, 200, 20), 16, kNameColor);
    contentView()->addSubview(_nameLabel);
    _descLabel = shopRowLabel(QRectF(77, 29, 190, 15), 11, kGreyText);
    contentView()->addSubview(_descLabel);
    _commentLabel = shopRowLabel(QRectF(77, 48, 120, 15), 12, kCommentGrey);
    contentView()->addSubview(_commentLabel);
    _stateLabel = shopRowLabel(QRectF(12, 72, 59, 15), 11, kGreyText);
    _stateLabel->setTextAlignment(pf::TextAlignment::Center);
    contentView()->addSubview(_stateLabel);
    _infoLabel = shopRowLabel(QRectF(77, 72, 200, 15), 11, kGreyText);
    contentView()->addSubview(_infoLabel);
    // 94.5 plus the height of 0.5 gives 95, so the line ends exactly on the bottom edge of a row
    // of kRowHeight. Changing the row height means changing this and placeLine.
    auto* line = new pf::ImageView(QRectF(0, 94.5, kListWidth, 0.5));
    line->setImage(UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(kLinePicture)));
    _lineView = line;
    contentView()->addSubview(_lineView);
}

void ShopCategoryCell::placeLine(double x, double width) { _lineView->setFrame(QRectF(x, 94.5, width, 0.5)); }

// Keeps the label's position and height and replaces the width alone.
void ShopCategoryCell::setInfoWidth(double width) {
    QRectF f = _infoLabel->frame();
    f.setWidth(width);
    _infoLabel->setFrame(f);
}

void ShopCategoryCell::setIsSearchCell(bool search) {
    _isSearchCell = search;
    // Starts the line at x 0 again, so a frame set earlier through placeLine is replaced.
    placeLine(0, search ? kSearchWidth : kListWidth);
}

void ShopCategoryCell::setShop(std::shared_ptr<const commerce::Shop> shop) {
    _shop = std::move(shop);
    // A null shop is stored, but the views keep what they showed before.
    if (!_shop) return;
    const commerce::Shop& s = *_shop;
    showTakeawayPicture(_imageView, TakeawayService::pictureAddress(TakeawayService::kShopIcon, s.logoId),
                        QString::fromLatin1(kPicGoodsPlaceholder));
    _nameLabel->setText(s.name);
    _descLabel->setText(TakeawayText::shopFeature(s.feature));
    // The bold star font is handed over by pointer on iOS 7; otherwise shopComment gets null. The
    // font is local to this call.
    const QFont starFont = pf::Font::boldSystemFont(kStarFontSize);
    const auto comment =
        TakeawayText::shopComment(s.star, s.commentCount, GXController::isIOS7() ? &starFont : nullptr);
    // The runs were made for this very text, so the two are set together.
    _commentLabel->setText(comment.text);
    _commentLabel->setRuns(comment.runs);
    _stateLabel->setText(TakeawayText::shopState(s.status));
    // Status 0 is shown in green and any other value in grey. Both cases set the colour, because a
    // reused cell still has that of its previous shop.
    _stateLabel->setTextColor(shopRowColor(s.status == 0 ? kOpenGreen : kGreyText));
    const auto info = TakeawayText::shopInfo(s.deliveryFloorAmount, s.deliveryMinutes);
    _infoLabel->setText(info.text);
    _infoLabel->setRuns(info.runs);
}

#include "moc_ShopCategoryCell.cpp"
