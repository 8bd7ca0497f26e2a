/*
 * Shows one comment in a row: a line saying what was commented and when, and under it a box with
 * text, picture, voice note and place. setComment stores the shared comment, refresh fills the
 * views from it, and layoutSubviews stacks them downwards. heightForMyCmt adds up the text,
 * picture and voice heights without a cell, so a spacing changed in one has to change in the
 * other. A picture that FeedImages delivers is written back into the comment, where layout and
 * height calculation find its size.
 */
#include "usercomments/GXCellMyCmt.h"

#include "emoji/GXEmojiLabel.h"
#include "feeditems/FeedCellParts.h"
#include "feeditems/FeedImages.h"
#include "feeditems/FeedValues.h"
#include "feeditems/GXAudioButton.h"
#include "feeditems/GXHotButton.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"
#include "router/GXScreenRegistry.h"
#include "services/GXFileManager.h"

#include <algorithm>

namespace {

// The text width heightForMyCmt assumes, as it has no cell to ask. layoutSubviews uses the row
// width less 40, which is the same 280 for a row 320 wide.
constexpr double kTextWidth = 280;
constexpr double kPictureHeight = 70;

pf::ImageView* boxView(const char* name) {
    auto* view = new pf::ImageView();
    view->setImage(pf::Image::named(QString::fromLatin1(name)).resizable(pf::EdgeInsets(24, 110, 24, 30)));
    return view;
}

// The factor that fits a picture into width × 70 without enlarging it.
double myCmtPictureScale(const QSizeF& size, double width) {
    // An empty size or a width of zero or less gives 1. Otherwise the tighter side decides: 560 ×
    // 100 in width 280 gives max(2, 1.43) = 2, so the factor is 0.5 and the picture 280 × 50,
    // while 100 × 50 keeps its size.
    if (width <= 0 || size.isEmpty()) return 1;
    const double r = std::max(size.width() / width, size.height() / kPictureHeight);
    return r > 1 ? 1 / r : 1;
}

}  // namespace

GXCellMyCmt::GXCellMyCmt(const QString& reuseIdentifier, QWidget* parent)
    : GXDCell(reuseIdentifier, parent),
      _labDesc(FeedCellParts::label(13, "545b5e")),
      _labDate(FeedCellParts::label(10, "b4b4b4")),
      _ivbgCmt(boxView("com_forwardingbox2_normal")),
      _labContent(FeedCellParts::emojiLabel(13, "545b5e", 2)),
      _btnAudio(new GXAudioButton()),
      _ivPoster(new pf::ImageView()),
      _ivLocSub(new pf::ImageView()),
      _labLocSub(FeedCellParts::label(10, "0191d8")),
      _button(new pf::Button()),
      _btnDelete(new pf::Button()) {
    for (pf::View* view : {static_cast<pf::View*>(ivUserHead()), static_cast<pf::View*>(ivFrame()),
                           static_cast<pf::View*>(labTime()), static_cast<pf::View*>(labUserName()), viewbg(),
                           static_cast<pf::View*>(ivSplitTop()), static_cast<pf::View*>(hotButton()),
                           static_cast<pf::View*>(ivCertification())}) {
        view->setHidden(true);
    }
    setBackgroundView(boxView("com_forwardingbox2_normal"));
    setSelectedBackgroundView(boxView("com_forwardingbox2_pressed"));

    _labDate->setTextAlignment(pf::TextAlignment::Right);
    _ivbgCmt->setHidden(true);
    _btnAudio->setImgNormal(pf::Image::named(QStringLiteral("com_bt_horn_1")));
    _btnAudio->setImgHighlighted(pf::Image::named(QStringLiteral("com_bt_horn_1")));
    _ivPoster->setContentMode(pf::ContentMode::AspectFit);
    _ivPoster->setUserInteractionEnabled(true);
    _ivPoster->addGestureRecognizer(
        new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { tapPoster(); }));
    _ivLocSub->setImage(pf::Image::named(QStringLiteral("dynamic_ic_location_normal")));
    _button->setBackgroundColor(QColor());
    _button->setHidden(true);
    _btnDelete->setTitle(QStringLiteral("删除"));
    _btnDelete->setTitleColor(Qt::white);
    _btnDelete->titleLabel()->setFont(pf::Font::systemFont(14));
    _btnDelete->setBackgroundImage(
        pf::Image::named(QStringLiteral("dynamic_bt_del_normal")).resizable(pf::EdgeInsets(12, 3, 12, 4)));
    _btnDelete->setBackgroundImage(
        pf::Image::named(QStringLiteral("dynamic_bt_del_pressed")).resizable(pf::EdgeInsets(12, 3, 12, 4)),
        pf::Control::Highlighted);
    _btnDelete->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { deleteComment(); });
    // refresh hides this button again for each comment, so a list that wants it must show it after
    // setComment.
    _btnDelete->setHidden(true);
    // Order matters: a later subview lies above an earlier one, so _button covers the contents
    // when shown and _btnDelete stays above it.
    for (pf::View* view : {static_cast<pf::View*>(_labDesc), static_cast<pf::View*>(_labDate),
                           static_cast<pf::View*>(_ivbgCmt), static_cast<pf::View*>(_labContent),
                           static_cast<pf::View*>(_btnAudio), static_cast<pf::View*>(_ivPoster),
                           static_cast<pf::View*>(_ivLocSub), static_cast<pf::View*>(_labLocSub),
                           static_cast<pf::View*>(_button), static_cast<pf::View*>(_btnDelete)}) {
        addSubview(view);
    }
}

// The load callback in refresh captures this, so the poster is given up before the cell goes.
GXCellMyCmt::~GXCellMyCmt() { FeedImages::forget(_ivPoster); }

// Starts with the description line plus 20, then adds each part that is present with a gap of 10.
// With a line height of 16, a text 16 high and a voice note this is 36 + 26 + 40 = 102.
double GXCellMyCmt::heightForMyCmt(const GXMyCmt& comment, bool isSample) {
    const QFont font = pf::Font::systemFont(13);
    double h = pf::Font::lineHeight(font) + 20;
    if (!comment.content.isEmpty())
        h += GXEmojiLabel::heightWithString(comment.content, font, kTextWidth, 3, 2) + 10;
    if (!comment.urlAudio.isEmpty()) h += 30 + 10;
    if (!comment.urlPicMin.isEmpty()) {
        // Until the picture is known its full 70 is reserved; a scaled picture is never higher, so
        // it fits a row measured before the download.
        double p = kPictureHeight;
        if (!comment.picMin.isNull()) {
            const QSizeF size = comment.picMin.size();
            p = size.height() * myCmtPictureScale(size, kTextWidth);
        }
        h += p + 10;
    }
    return isSample ? h : std::max(h, 70.0);
}

// An owner named "A" and type "1" give "评论A的帖子". Without a name the "的" goes too, and a type other
// than the three adds no kind.
QString GXCellMyCmt::descriptionOf(const GXMyCmt& comment) {
    QString text = QStringLiteral("评论");
    if (!comment.userCmted.name().isEmpty()) text += QStringLiteral("%1的").arg(comment.userCmted.name());
    if (comment.type == QLatin1String("1")) text += QStringLiteral("帖子");
    if (comment.type == QLatin1String("2")) text += QStringLiteral("活动");
    if (comment.type == QLatin1String("3")) text += QStringLiteral("专题");
    return text;
}

void GXCellMyCmt::setComment(const GXMyCmtPtr& comment) {
    _comment = comment;
    refresh();
    setNeedsLayout();
}

// The poster's frame follows the picture's size, hence the new layout. layoutSubviews reads that
// size from the comment's picMin and not from this image, so the caller sets picMin first.
void GXCellMyCmt::showPicture(const QImage& image) {
    _ivPoster->setImage(pf::Image(image));
    setNeedsLayout();
}

void GXCellMyCmt::refresh() {
    _btnDelete->setHidden(true);
    // A new voice button for every comment: the previous one stops with its note.
    _btnAudio->removeFromSuperview();
    // deleteLater lets an event the old button is still handling finish. A pointer taken from
    // btnAudio() before setComment must not be used after it.
    _btnAudio->deleteLater();
    _btnAudio = new GXAudioButton();
    _btnAudio->setImgNormal(pf::Image::named(QStringLiteral("com_bt_horn_1")));
    _btnAudio->setImgHighlighted(pf::Image::named(QStringLiteral("com_bt_horn_1")));
    // Being added last, the new button lies above _button, so the note can be played while that
    // one covers the row.
    addSubview(_btnAudio);
    if (!_comment) {
        FeedImages::forget(_ivPoster);
        _btnAudio->setHidden(true);
        return;
    }
    const GXMyCmt& comment = *_comment;
    _labDesc->setText(descriptionOf(comment));
    _labDate->setText(comment.strDatetime());
    _labContent->setText(comment.content);
    _labContent->setHidden(comment.content.isEmpty());

    if (!comment.picMin.isNull()) {
        FeedImages::forget(_ivPoster);
        _ivPoster->setImage(pf::Image(comment.picMin));
    } else {
        _ivPoster->setImage(pf::Image::named(QStringLiteral("com_addpicture_big")));
        if (comment.urlPicMin.isEmpty()) {
            FeedImages::forget(_ivPoster);
        } else {
            // From the file cache at once, else downloaded; a late picture of another comment is
            // dropped (the view asks only for the address it shows last).
            const GXMyCmtPtr shown = _comment;
            FeedImages::load(_ivPoster, comment.urlPicMin, GXFileManager::Folder::FileCache,
                             [this, shown](const QImage& image) {
                                 // Stored through the captured pointer, so the picture lands in
                                 // the comment it was requested for. The next setComment with that
                                 // comment takes the picMin branch and skips the load.
                                 shown->picMin = image;
                                 showPicture(image);
                             });
        }
    }

    if (!comment.urlAudio.isEmpty()) _btnAudio->setLocalPath(GXFileManager::filePathForURL(comment.urlAudio));
    _btnAudio->setUrl(comment.urlAudio);
    _btnAudio->setAudioDuraton(FeedValues::textOf(comment.audioDuration));
    _btnAudio->setHidden(comment.urlAudio.isEmpty());
    _labLocSub->setText(comment.location.name);
}

void GXCellMyCmt::tapPoster() {
    if (!_comment) return;
    // The overlay takes one source: the full-size address when there is one, else the small
    // picture at hand.
    QVariantMap values;
    if (!_comment->urlPicBig.isEmpty()) {
        values.insert(QStringLiteral("url"), _comment->urlPicBig.toString());
    } else if (!_comment->picMin.isNull()) {
        values.insert(QStringLiteral("image"), _comment->picMin);
    } else {
        return;
    }
    GXScreenRegistry::performAction(QStringLiteral("IMGBigView::show"), nullptr, values);
}

void GXCellMyCmt::deleteComment() {
    if (_myCmtDelegate && _comment) _myCmtDelegate->didSelectDeleteMyComment(_comment);
}

void GXCellMyCmt::clearRequest() {
    GXDCell::clearRequest();
    FeedImages::forget(_ivPoster);
}

// Each part starts from the bottom of the one before, and a missing part gets a frame of zero
// height there to keep the chain going. With l = 16, a text 16 high and a voice note, the text
// runs from 36 to 52, the empty poster sits at 52 and the voice button runs from 62 to 92.
void GXCellMyCmt::layoutSubviews() {
    GXDCell::layoutSubviews();
    const double w = frame().width();
    const double h = frame().height();
    const double l = pf::Font::lineHeight(_labDesc->font());
    _labDesc->setFrame(QRectF(20, 0, w - 40, l));
    _labDate->setFrame(QRectF(20, 0, w - 40, l));
    const bool hasContent = _comment && !_comment->content.isEmpty();
    _labContent->setConstrainWidth(w - 40);
    if (hasContent) {
        const double t = GXEmojiLabel::heightWithString(_comment->content, _labContent->font(), w - 40, 3, 2);
        _labContent->setFrame(QRectF(20, l + 20, w - 40, t));
    } else {
        _labContent->setFrame(QRectF(20, l, w - 40, 0));
    }
    const double textBottom = _labContent->frame().bottom();
    _btnDelete->setFrame(QRectF(w - 54, h / 2 - 13, 44, 26));

    const bool hasPicture = _comment && !_comment->urlPicMin.isEmpty();
    if (!hasPicture) {
        _ivPoster->setFrame(QRectF(20, textBottom, 0, 0));
    } else {
        // Without text textBottom is just l, so the extra 10 starts the picture at l + 20, where
        // the text would have been. The voice button below falls back to l + 20 for the same
        // reason.
        const double y = textBottom + 10 + (hasContent ? 0 : 10);
        QSizeF size(90, kPictureHeight);
        // Keeps w - 80 above zero for the call below: for a width of zero or less
        // myCmtPictureScale returns 1, and the picture would be laid out at full size.
        if (w - 40 <= 40) {
            size = QSizeF(0, 0);
        } else if (!_comment->picMin.isNull()) {
            const QSizeF picture = _comment->picMin.size();
            size = picture * myCmtPictureScale(picture, w - 80);
        }
        _ivPoster->setFrame(QRectF(20, y, size.width(), size.height()));
    }
    const double pictureBottom = _ivPoster->frame().bottom();
    if (_comment && !_comment->urlAudio.isEmpty()) {
        const double y = hasContent || hasPicture ? pictureBottom + 10 : l + 20;
        _btnAudio->setFrame(QRectF(20, y, 90, 30));
    } else {
        _btnAudio->setFrame(QRectF(20, pictureBottom, 90, 0));
    }
    const double audioBottom = _btnAudio->frame().bottom();
    const bool hasPlace = _comment && !_comment->location.name.isEmpty();
    _ivLocSub->setFrame(hasPlace ? QRectF(20, audioBottom + 10, 10, 12) : QRectF(20, audioBottom, 10, 0));
    _labLocSub->setFrame(
        QRectF(_ivLocSub->frame().right() + 5, _ivLocSub->frame().y(), 160, _ivLocSub->frame().height()));
    const QRectF box(10, l, w - 20, h - l);
    _ivbgCmt->setFrame(box);
    if (backgroundView()) backgroundView()->setFrame(box);
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(box);
    _button->setFrame(QRectF(0, 0, w, h));
}

#include "moc_GXCellMyCmt.cpp"
