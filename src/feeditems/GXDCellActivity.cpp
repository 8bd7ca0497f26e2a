/*
 * Shows an activity's description and poster under the shared header. Setting an item picks the
 * poster's source and decides whether the spinner turns; the layout pass then stacks description,
 * poster and spinner from y 60 down.
 */
#include "feeditems/GXDCellActivity.h"

#include "feeditems/FeedCellParts.h"
#include "feeditems/FeedImages.h"
#include "feeditems/GXDCellHeights.h"
#include "feeditems/GXHotButton.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

GXDCellActivity::GXDCellActivity(const QString& reuseIdentifier, QWidget* parent)
    : GXDCell(reuseIdentifier, parent),
      _labDesc(FeedCellParts::label(13, "686868")),
      _ivPoster(FeedCellParts::pictureView()),
      _activity(new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::Gray)) {
    hotButton()->setHidden(true);
    vcnt()->setHidden(true);
    _activity->setHidesWhenStopped(true);
    addSubview(_labDesc);
    addSubview(_ivPoster);
    addSubview(_activity);
}

double GXDCellActivity::heightForDynamicActivity(const GXDynamicActivity& item) {
    return GXDCellHeights::heightForDynamicActivity(item);
}

void GXDCellActivity::setDynamicActivity(const std::shared_ptr<GXDynamicActivity>& item) {
    _item = item;
    // A reused row may still be spinning for its previous poster, and only the download branch
    // below starts the spinner again.
    _activity->stopAnimating();
    if (_item) {
        fillHeader(*_item);
        _labDesc->setText(_item->strDesc());
        const QUrl& url = _item->exercise.urlPoster;
        // A picture already held by the item wins over its address, and a missing address gets the
        // placeholder. Both cases first forget the earlier load, which could otherwise replace the
        // picture just set.
        if (!_item->exercise.poster.isNull()) {
            FeedImages::forget(_ivPoster);
            _ivPoster->setImage(pf::Image(_item->exercise.poster));
        } else if (url.isEmpty()) {
            FeedImages::forget(_ivPoster);
            _ivPoster->setImage(pf::Image::named(QStringLiteral("com_addpicture_big")));
        } else if (!FeedCellParts::showPicture(_ivPoster, url, 280.0 / 113.0, {},
                                               [this] { _activity->stopAnimating(); })) {
            // Reached only when showPicture returns false; the callback passed to it stops the
            // spinner again.
            _activity->startAnimating();
        }
    }
    setNeedsLayout();
}

void GXDCellActivity::clearRequest() {
    // The base cancels the avatar and badge loads, and this class adds the poster it loads itself.
    GXDCell::clearRequest();
    FeedImages::forget(_ivPoster);
}

void GXDCellActivity::layoutSubviews() {
    GXDCell::layoutSubviews();
    const double w = frame().width() - 30;
    _labDesc->setFrame(QRectF(15, 60, w, pf::Font::lineHeight(_labDesc->font())));
    _ivPoster->setFrame(
        QRectF(15, _labDesc->frame().bottom() + 10, 290, GXDCellHeights::kActivityPosterHeight));
    // Half of the 20 by 20 size is taken off the poster's centre, so the poster's frame must be
    // set first.
    _activity->setFrame(QRectF(_ivPoster->frame().center() - QPointF(10, 10), QSizeF(20, 20)));
}

#include "moc_GXDCellActivity.cpp"
