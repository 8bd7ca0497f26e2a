/*
 * Shows that a user joined an activity: a fixed phrase, the activity's name as a button beside it,
 * and the poster beneath. The phrase is set once in the constructor, and setDynamic changes the
 * header, the name and the picture. The layout reads the button's title and not the item, so it
 * also works while no item is set.
 */
#include "feed/GXDCellDirector.h"

#include "feed/FeedCellParts.h"
#include "feed/FeedImages.h"
#include "feed/GXDCellHeights.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

GXDCellDirector::GXDCellDirector(const QString& reuseIdentifier, QWidget* parent)
    : GXDCell(reuseIdentifier, parent),
      _labDesc(FeedCellParts::label(13, "686868")),
      _btnName(FeedCellParts::nameButton()),
      _ivPoster(FeedCellParts::pictureView()) {
    vcnt()->setHidden(true);
    _labDesc->setText(QStringLiteral("参加了活动"));
    addSubview(_labDesc);
    addSubview(_btnName);
    addSubview(_ivPoster);
}

double GXDCellDirector::heightForDynamicDirector(const GXDynamicDirector& item) {
    return GXDCellHeights::heightForDynamicDirector(item);
}

void GXDCellDirector::setDynamic(const GXDynamicPtr& item) {
    _item = std::dynamic_pointer_cast<GXDynamicDirector>(item);
    if (_item) {
        fillHeader(*_item);
        _btnName->setTitle(_item->directorname);
        // The captured item is compared with the current one when the picture arrives, so a
        // picture requested for an earlier item does not report itself for the row now shown.
        FeedCellParts::showPicture(_ivPoster, QUrl(_item->posterurl), 280.0 / 113.0, [this, shown = _item] {
            if (shown == _item) pictureArrived(*shown);
        });
    }
    setNeedsLayout();
}

void GXDCellDirector::clearRequest() {
    GXDCell::clearRequest();
    FeedImages::forget(_ivPoster);
}

void GXDCellDirector::layoutSubviews() {
    GXDCell::layoutSubviews();
    const QRectF box = viewbg()->frame();
    const double lh = pf::Font::lineHeight(_labDesc->font());
    const double w = std::min(box.width() - 20, pf::Font::widthOfText(_labDesc->text(), _labDesc->font()));
    const QRectF d(box.x() + 10, ivFrame()->frame().bottom() + 10, w, lh);
    _labDesc->setFrame(d);
    // Starting 3 above the phrase and being 6 higher centres the button on it. The poster hangs
    // from the button, so it begins 13 below the phrase: 3 of overhang and a gap of 10.
    _btnName->setFrame(
        QRectF(d.right() + 5, d.y() - 3, FeedCellParts::nameButtonWidth(_btnName->title()), d.height() + 6));
    _ivPoster->setFrame(
        QRectF(d.x(), _btnName->frame().bottom() + 10, 290, GXDCellHeights::kActivityPosterHeight));
}
