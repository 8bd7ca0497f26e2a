/*
 * Fills and lays out the row of an activity item: the base cell's header, a line of description
 * and a wide poster. Setting an item fills the views and asks for layout, which then places them
 * from top to bottom. The row height comes from GXDCellHeights and not from this layout, so a
 * change to the offsets here has to be checked against it.
 */
#include "feed/GXDCellActivity.h"

#include "feed/FeedCellParts.h"
#include "feed/FeedImages.h"
#include "feed/GXDCellHeights.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

GXDCellActivity::GXDCellActivity(const QString& reuseIdentifier, QWidget* parent)
    : GXDCell(reuseIdentifier, parent),
      _labDesc(FeedCellParts::label(13, "686868")),
      _ivPoster(FeedCellParts::pictureView()) {
    vcnt()->setHidden(true);
    addSubview(_labDesc);
    addSubview(_ivPoster);
}

double GXDCellActivity::heightForDynamicActivity(const GXDynamicActivity& item) {
    return GXDCellHeights::heightForDynamicActivity(item);
}

// An item of another class casts to null: the cell then holds no item and its views keep what they
// showed before.
void GXDCellActivity::setDynamic(const GXDynamicPtr& item) {
    setDynamicActivity(std::dynamic_pointer_cast<GXDynamicActivity>(item));
}

void GXDCellActivity::setDynamicActivity(const std::shared_ptr<GXDynamicActivity>& item) {
    _item = item;
    if (_item) {
        fillHeader(*_item);
        _labDesc->setText(_item->strDesc());
        // A poster already in memory wins over its address. The view is dropped from FeedImages
        // before the picture is set, and the crop uses the same 280:113 shape as the fetched one.
        if (!_item->exercise.poster.isNull()) {
            FeedImages::forget(_ivPoster);
            _ivPoster->setImage(pf::Image(FeedCellParts::cropToRatio(_item->exercise.poster, 280.0 / 113.0)));
        } else {
            FeedCellParts::showPicture(_ivPoster, _item->exercise.urlPoster, 280.0 / 113.0);
        }
    }
    setNeedsLayout();
}

void GXDCellActivity::clearRequest() {
    GXDCell::clearRequest();
    FeedImages::forget(_ivPoster);
}

void GXDCellActivity::layoutSubviews() {
    GXDCell::layoutSubviews();
    // Margins of 15 on both sides: a row 320 wide leaves 290, which is also the fixed poster width
    // below.
    const double w = frame().width() - 30;
    _labDesc->setFrame(QRectF(15, 60, w, pf::Font::lineHeight(_labDesc->font())));
    _ivPoster->setFrame(
        QRectF(15, _labDesc->frame().bottom() + 10, 290, GXDCellHeights::kActivityPosterHeight));
}
