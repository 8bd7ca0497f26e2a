/*
 * Fills and places one feed row that shows a comment on goods. Setting an item stores it, works
 * out the row height, fills the labels and picture and asks for a new layout. The layout pass then
 * measures the texts again and stacks the views from the top, but hangs the price and the discount
 * badge from the stored height. That height must therefore belong to the item on show before the
 * layout runs.
 */
#include "feeditems/GXDCellZuzOraComment.h"

#include "emoji/GXEmojiLabel.h"
#include "feeditems/FeedCellParts.h"
#include "feeditems/FeedValues.h"
#include "feeditems/GXDCellHeights.h"
#include "feeditems/GXHotButton.h"
#include "kit/GXCachedImageView.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

GXDCellZuzOraComment::GXDCellZuzOraComment(const QString& reuseIdentifier, QWidget* parent)
    : GXDCell(reuseIdentifier, parent),
      _labComment(FeedCellParts::emojiLabel(13, "545b5e", 2)),
      _ivPoster(new GXCachedImageView()),
      _productNameLabel(FeedCellParts::label(16, "535b5e")),
      _priceLabel(FeedCellParts::label(14, "949494")),
      _discountLabel(FeedCellParts::label(12, "ffffff")) {
    // The hot button and the count view come from the base row; this row hides both once, here,
    // and does not show them again.
    hotButton()->setHidden(true);
    vcnt()->setHidden(true);
    _ivPoster->setDefaultImage(pf::Image::named(QStringLiteral("com_addpicture_big")));
    _discountLabel->setBackgroundColor(FeedCellParts::hex("258ebe"));
    _discountLabel->setTextAlignment(pf::TextAlignment::Center);
    _discountLabel->setCornerRadius(1.5);
    for (pf::View* view : {static_cast<pf::View*>(_labComment), static_cast<pf::View*>(_ivPoster),
                           static_cast<pf::View*>(_productNameLabel), static_cast<pf::View*>(_priceLabel),
                           static_cast<pf::View*>(_discountLabel)}) {
        addSubview(view);
    }
}

// The height stored for a set item comes through this same function, so a list that asks here and
// the row itself agree on it.
double GXDCellZuzOraComment::heightForDynamicAT(const GXDynamicZuzOraComment& item) {
    return GXDCellHeights::heightForDynamicZuzOraComment(item);
}

void GXDCellZuzOraComment::setDynamicZuzOraComment(const std::shared_ptr<GXDynamicZuzOraComment>& item) {
    _item = item;
    // A null item is kept as the current one but changes no label and no height; layoutSubviews
    // then stops after the base layout.
    if (!_item) return;
    _cellHeight = heightForDynamicAT(*_item);
    fillHeader(*_item);
    _labComment->setText(FeedValues::textOf(_item->content));
    _productNameLabel->setText(FeedValues::textOf(_item->objContent));
    const QString poster = FeedValues::textOf(_item->posterurl);
    _ivPoster->setHidden(poster.isEmpty());
    // Without a picture the view gets an empty QUrl, so it is not left with the address of the
    // item shown before.
    _ivPoster->setUrl(poster.isEmpty() ? QUrl() : QUrl(poster));
    const QString current = FeedValues::textOf(_item->currentPrice);
    const QString original = FeedValues::textOf(_item->originalPrice);
    // The current price in red, two blanks, the original price struck through.
    _priceLabel->setText(current + QStringLiteral("  ") + original);
    pf::Label::Run currentRun;
    currentRun.start = 0;
    currentRun.length = int(current.size());
    currentRun.color = FeedCellParts::hex("f34a2f");
    pf::Label::Run originalRun;
    // The 2 skips the blanks between the prices. With "12.5" and "20" the text is "12.5  20": the
    // first run covers 0 to 3, the second starts at 6 with length 2. The separator and this offset
    // must change together.
    originalRun.start = int(current.size()) + 2;
    originalRun.length = int(original.size());
    originalRun.color = FeedCellParts::hex("949494");
    originalRun.font = _priceLabel->font();
    originalRun.font.setStrikeOut(true);
    originalRun.hasFont = true;
    _priceLabel->setRuns({currentRun, originalRun});
    const QString discount = FeedValues::textOf(_item->discount);
    _discountLabel->setHidden(discount.isEmpty());
    _discountLabel->setText(discount);
    setNeedsLayout();
}

void GXDCellZuzOraComment::layoutSubviews() {
    // The base layout runs first because the frames of viewbg() and ivFrame() are read below.
    GXDCell::layoutSubviews();
    if (!_item) return;
    const QRectF box = viewbg()->frame();
    const double w = box.width() - 20;
    // The label wraps at the same width that the height is measured with; different widths would
    // cut the text or leave a gap.
    _labComment->setConstrainWidth(w);
    const double commentHeight = GXEmojiLabel::heightWithString(_labComment->text(), _labComment->font(), w,
                                                                0, _labComment->lineSpace());
    _labComment->setFrame(QRectF(box.x() + 10, ivFrame()->frame().bottom() + 10, w, commentHeight));
    _ivPoster->setFrame(QRectF(box.x() + 9, _labComment->frame().bottom() + 10, 96, 72));
    const QString name = _productNameLabel->text();
    // An empty name takes no height and is not measured; any other wraps within 194.
    const double nameHeight = name.isEmpty() ? 0
                                             : pf::Font::sizeOfText(name, _productNameLabel->font(),
                                                                    QSizeF(194, pf::Font::kUnbounded))
                                                   .height();
    _productNameLabel->setFrame(
        QRectF(_ivPoster->frame().right() + 10, _labComment->frame().bottom() + 8, 194, nameHeight));
    // Price and badge count up from the row's bottom, whatever the name's height. With a height of
    // 200 the price spans 167 to 182 and the badge 164 to 184, so both centre near 174.
    _priceLabel->setFrame(QRectF(_ivPoster->frame().right() + 10, _cellHeight - 33, 140, 15));
    _discountLabel->setFrame(QRectF(_ivPoster->frame().right() + 130, _cellHeight - 36, 40, 20));
}

#include "moc_GXDCellZuzOraComment.cpp"
