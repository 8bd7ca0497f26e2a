/*
 * Fills and places a feed row in which a comment stands above a grey box holding a kind word, a
 * name and a poster. The constructor makes the child views once; setDynamicAT stores an item,
 * pushes its values into them and asks for layout. layoutSubviews then reads the same item again
 * and hangs each view from the one placed before it, so its steps can't be reordered freely. The
 * poster comes through showPicture or, from a file on disk, through loadLocalPoster.
 */
#include "feeditems/GXDCellCmtObject.h"

#include "emoji/GXEmojiLabel.h"
#include "feeditems/FeedCellParts.h"
#include "feeditems/FeedImages.h"
#include "feeditems/GXDCellHeights.h"
#include "feeditems/GXHotButton.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

#include <QFile>

GXDCellCmtObject::GXDCellCmtObject(const QString& reuseIdentifier, bool subject, Form form, QWidget* parent)
    : GXDCell(reuseIdentifier, parent),
      _subject(subject),
      _form(form),
      _labComment(FeedCellParts::emojiLabel(13, "545b5e", 2)),
      _ivbg(new pf::View()),
      _labTitle(FeedCellParts::label(13, "545b5e")),
      _btnName(FeedCellParts::nameTag(form == Form::Mention)),
      _ivPoster(FeedCellParts::pictureView()) {
    hotButton()->setHidden(true);
    vcnt()->setHidden(true);
    _labComment->setConstrainWidth(290);
    _ivbg->setBackgroundColor(FeedCellParts::hex("f1f1f1"));
    // The grey box is added before the title, name and poster that are laid over it.
    for (pf::View* view : {static_cast<pf::View*>(_labComment), _ivbg, static_cast<pf::View*>(_labTitle),
                           static_cast<pf::View*>(_btnName), static_cast<pf::View*>(_ivPoster)}) {
        addSubview(view);
    }
}

void GXDCellCmtObject::setDynamicAT(const std::shared_ptr<GXDynamicAT>& item) {
    _item = item;
    // With a null item the old texts stay in the views, and layoutSubviews stops after the base
    // layout.
    if (_item) {
        fillHeader(*_item);
        _labTitle->setText(isSubject() ? QStringLiteral("专题") : QStringLiteral("活动"));
        _labComment->setText(_item->content);
        _btnName->setTitle(_item->objname);
        FeedCellParts::showPicture(_ivPoster, _item->posterurl, isSubject() ? 280.0 / 96.0 : 280.0 / 113.0);
    }
    setNeedsLayout();
}

bool GXDCellCmtObject::loadLocalPoster(const QString& path) {
    if (path.isEmpty() || !QFile::exists(path)) return false;
    const QImage image(path);
    if (image.isNull()) {
        // An activity comment's row lets a cached file that is not a picture go.
        if (_form == Form::Comment && !isSubject()) QFile::remove(path);
        return false;
    }
    // The ratio matches the one setDynamicAT gives showPicture, so a poster is cut alike whichever
    // way it comes.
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
    if (!_item) return;
    const QRectF box = viewbg()->frame();
    const double cellWidth = frame().width();
    const double w = box.width() - 20;
    const bool poster = !_item->posterurl.isEmpty();
    _labComment->setConstrainWidth(w);
    // Three lines at most, with a spacing of 2, as in the height rule of GXDCellHeights. That rule
    // measures at a width of 290, which equals w when the box is 310 wide.
    const double commentHeight = GXEmojiLabel::heightWithString(_item->content, _labComment->font(), w, 3, 2);
    _labComment->setFrame(QRectF(box.x() + 10, ivFrame()->frame().bottom() + 10, w, commentHeight));
    const bool subjectComment = _form == Form::Comment && isSubject();
    const double lh = pf::Font::lineHeight(_labTitle->font());
    _labTitle->setFrame(
        QRectF(box.x() + 20, _labComment->frame().bottom() + (subjectComment ? 16 : 20), 30, lh));
    const double x = _labTitle->frame().right() + 5;
    double nameWidth = FeedCellParts::nameButtonWidth(_btnName->title());
    // The name ends at least 10 before the comment's right edge: with box.x() 5 and w 290, the
    // comment ends at 305 and x is 60, so the name gets at most 235.
    if (_form == Form::Mention)
        nameWidth = std::min(nameWidth, _labComment->frame().right() - x - 10);
    else if (!isSubject())
        nameWidth = std::min(nameWidth, w - x - 20);
    _btnName->setFrame(QRectF(x, _labTitle->frame().y() - 1, nameWidth, lh + 2));
    QRectF posterFrame;
    if (_form == Form::Mention) {
        const double h =
            isSubject() ? GXDCellHeights::kCmtSubjectPosterHeight : GXDCellHeights::kCmtActivityPosterHeight;
        // Without a poster both the gap and the height are 0, so the frame's bottom falls on the
        // title's and the grey box closes up around the text.
        posterFrame = QRectF((cellWidth - 270) / 2, _labTitle->frame().bottom() + (poster ? 10 : 0), 270,
                             poster ? h : 0);
    } else if (isSubject()) {
        const double left = box.x() + 20;
        posterFrame = QRectF(left, _btnName->frame().bottom() + (poster ? 10 : 0), cellWidth - 2 * left,
                             poster ? 96 : 0);
    } else {
        const double width = box.width() - 50;
        // The height follows from the width by the 280:113 ratio: a box 310 wide gives a poster
        // 260 wide and about 105 high.
        posterFrame = QRectF((cellWidth - width) / 2, _labTitle->frame().bottom() + (poster ? 10 : 0), width,
                             poster ? width * 113 / 280 : 0);
    }
    _ivPoster->setFrame(posterFrame);
    // The grey box ends 9 below an activity comment's poster, 10 below the others'.
    const double below = _form == Form::Comment && !isSubject() ? 9 : 10;
    const double top = _labComment->frame().bottom() + 10;
    // The box is framed last because its height runs from 10 under the comment to just past the
    // poster's bottom, which is known only now.
    _ivbg->setFrame(QRectF(box.x() + 10, top, w, posterFrame.bottom() + below - top));
}

#include "moc_GXDCellCmtObject.cpp"
