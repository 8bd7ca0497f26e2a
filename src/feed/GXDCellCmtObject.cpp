/*
 * Shows a comment and, beneath it, a grey box naming the activity or subject it belongs to, with
 * that object's poster. The same cell serves both kinds: isSubject() picks the caption, the crop
 * ratio and the poster height. setDynamic stores the item that layoutSubviews later measures, and
 * loadLocalPoster can put a picture from disk into the same poster view.
 */
#include "feed/GXDCellCmtObject.h"

#include "feed/FeedCellParts.h"
#include "feed/FeedImages.h"
#include "feed/GXDCellHeights.h"
#include "feed/GXHotButton.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "posts/GXEmojiLabel.h"

#include <QFile>

GXDCellCmtObject::GXDCellCmtObject(const QString& reuseIdentifier, bool subject, QWidget* parent)
    : GXDCell(reuseIdentifier, parent),
      _subject(subject),
      _labComment(FeedCellParts::emojiLabel(13, "545b5e", 2)),
      _ivbg(new pf::View()),
      _labTitle(FeedCellParts::label(12, "9c9c9c")),
      _btnName(FeedCellParts::nameButton()),
      _ivPoster(FeedCellParts::pictureView()) {
    hotButton()->setHidden(true);
    vcnt()->setHidden(true);
    _ivbg->setBackgroundColor(FeedCellParts::hex("f4f4f4"));
    // The grey box is added before the caption, the name button and the poster, so that they lie
    // on top of it. The casts give the braced list a single element type.
    for (pf::View* view : {static_cast<pf::View*>(_labComment), _ivbg, static_cast<pf::View*>(_labTitle),
                           static_cast<pf::View*>(_btnName), static_cast<pf::View*>(_ivPoster)}) {
        addSubview(view);
    }
}

void GXDCellCmtObject::setDynamic(const GXDynamicPtr& item) {
    // The item has to be stored before isSubject() is asked, since an override may read it, as the
    // one in GXDCellAT does to tell 404 from 403.
    _item = std::dynamic_pointer_cast<GXDynamicAT>(item);
    if (_item) {
        fillHeader(*_item);
        _labTitle->setText(isSubject() ? QStringLiteral("专题") : QStringLiteral("活动"));
        _labComment->setText(_item->content);
        _btnName->setTitle(_item->objname);
        FeedCellParts::showPicture(_ivPoster, _item->posterurl, isSubject() ? 280.0 / 96.0 : 280.0 / 113.0);
    }
    setNeedsLayout();
}

// Returns true only when a picture was set. An empty path, a missing file or a file that does not
// decode gives false and leaves the poster view as it was.
bool GXDCellCmtObject::loadLocalPoster(const QString& path) {
    if (path.isEmpty() || !QFile::exists(path)) return false;
    const QImage image(path);
    if (image.isNull()) {
        // A cached file that is not a picture goes, so the next showing fetches it again.
        QFile::remove(path);
        return false;
    }
    _ivPoster->setImage(
        pf::Image(FeedCellParts::cropToRatio(image, isSubject() ? 280.0 / 96.0 : 280.0 / 113.0)));
    return true;
}

void GXDCellCmtObject::clearRequest() {
    GXDCell::clearRequest();
    FeedImages::forget(_ivPoster);
}

void GXDCellCmtObject::layoutSubviews() {
    GXDCell::layoutSubviews();
    // The positions below depend on the item's text and poster address, so without an item the
    // earlier frames stay.
    if (!_item) return;
    const QRectF box = viewbg()->frame();
    const double w = box.width() - 20;
    _labComment->setConstrainWidth(w);
    const double commentHeight = GXEmojiLabel::heightWithString(_item->content, _labComment->font(), w, 3, 2);
    _labComment->setFrame(QRectF(box.x() + 10, ivFrame()->frame().bottom() + 10, w, commentHeight));
    const double lh = pf::Font::lineHeight(_labTitle->font());
    _labTitle->setFrame(QRectF(box.x() + 20, _labComment->frame().bottom() + 20, 30, lh));
    const double x = _labTitle->frame().right() + 5;
    // The button takes the width of its title but stops 20 short of the right edge of the box,
    // which keeps a long name inside the grey area.
    _btnName->setFrame(QRectF(
        x, _labTitle->frame().y() - 1,
        std::min(FeedCellParts::nameButtonWidth(_btnName->title()), box.right() - 10 - x - 10), lh + 2));
    const double posterWidth = 270;
    // Without an address the poster takes no height and loses the gap of 10 above it, so the grey
    // box closes up under the caption.
    const double posterHeight = _item->posterurl.isEmpty()
                                    ? 0
                                    : (isSubject() ? GXDCellHeights::kCmtSubjectPosterHeight
                                                   : GXDCellHeights::kCmtActivityPosterHeight);
    _ivPoster->setFrame(QRectF((frame().width() - posterWidth) / 2,
                               _labTitle->frame().bottom() + (posterHeight > 0 ? 10 : 0), posterWidth,
                               posterHeight));
    // The grey box is sized last because it wraps the poster. With the comment ending at 100 and a
    // caption 15 high, the box starts at 110 and the caption spans 120 to 135. Without a poster
    // the box ends at 144, so it is 34 high; a poster of height H makes it H + 44.
    _ivbg->setFrame(QRectF(box.x() + 10, _labComment->frame().bottom() + 10, w,
                           _ivPoster->frame().bottom() + 9 - (_labComment->frame().bottom() + 10)));
}
