/*
 * Shows a fixed phrase, a name tag and a poster, with a spinner over the poster while it is
 * fetched. setDynamicDirector resets the spinner, fills the views and starts the request; its
 * callbacks later stop the spinner and report the picture. layoutSubviews works from the views'
 * own texts rather than from the item, so it needs no item to run.
 */
#include "feeditems/GXDCellDirector.h"

#include "feeditems/FeedCellParts.h"
#include "feeditems/FeedImages.h"
#include "feeditems/GXDCellHeights.h"
#include "feeditems/GXHotButton.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

GXDCellDirector::GXDCellDirector(const QString& reuseIdentifier, QWidget* parent)
    : GXDCell(reuseIdentifier, parent),
      _labDesc(FeedCellParts::label(13, "686868")),
      _btnName(FeedCellParts::nameTag(true)),
      _ivPoster(FeedCellParts::pictureView()),
      _activity(new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::Gray)) {
    hotButton()->setHidden(true);
    vcnt()->setHidden(true);
    _labDesc->setText(QStringLiteral("参加了活动"));
    _activity->setHidesWhenStopped(true);
    addSubview(_labDesc);
    addSubview(_btnName);
    addSubview(_ivPoster);
    addSubview(_activity);
}

double GXDCellDirector::heightForDynamicDirector(const GXDynamicDirector& item) {
    return GXDCellHeights::heightForDynamicDirector(item);
}

void GXDCellDirector::setDynamicDirector(const std::shared_ptr<GXDynamicDirector>& item) {
    _item = item;
    // Stopped before anything else, as the row may have been left spinning for its previous item;
    // it also covers a null item and an empty address.
    _activity->stopAnimating();
    if (_item) {
        fillHeader(*_item);
        _btnName->setTitle(_item->directorname);
        const QUrl url(_item->posterurl);
        if (url.isEmpty()) {
            // Drops a request still held for the view, so that an earlier item's poster can't
            // replace the placeholder set next.
            FeedImages::forget(_ivPoster);
            _ivPoster->setImage(pf::Image::named(QStringLiteral("com_addpicture_big")));
        } else if (!FeedCellParts::showPicture(
                       _ivPoster, url, 280.0 / 113.0,
                       [this, shown = _item] {
                           // Reports the picture only if the row still shows the item it was
                           // requested for.
                           if (shown == _item) pictureArrived(*shown);
                       },
                       [this] { _activity->stopAnimating(); })) {
            _activity->startAnimating();
        }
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
    _btnName->setFrame(
        QRectF(d.right() + 5, d.y() - 3, FeedCellParts::nameButtonWidth(_btnName->title()), d.height() + 6));
    _ivPoster->setFrame(
        QRectF(d.x(), _btnName->frame().bottom() + 10, 290, GXDCellHeights::kActivityPosterHeight));
    // Centres the 20 by 20 spinner on the poster, so it must come after the poster's frame: a
    // poster from x 15, 290 wide, has its centre at 160 and the spinner runs from 150 to 170.
    _activity->setFrame(QRectF(_ivPoster->frame().center() - QPointF(10, 10), QSizeF(20, 20)));
}

#include "moc_GXDCellDirector.cpp"
