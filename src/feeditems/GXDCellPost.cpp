/*
 * Shows a post in one of two layouts: the author's own post straight on the card, or a comment
 * above a grey box that holds the post. setDynamicPost stores the item, has refresh fill texts,
 * pictures and hidden flags, then asks for layout. layoutSubviews carries a y position downwards
 * and reads the flags and attachment count that refresh left, so refresh has to run first. An
 * empty post id gives a third, blocked state with just a notice under the header. Row heights are
 * worked out apart from this, in GXDCellHeights, so a changed gap has to be changed in both.
 */
#include "feeditems/GXDCellPost.h"

#include "emoji/GXEmojiLabel.h"
#include "feeditems/AttachButton.h"
#include "feeditems/FeedCellParts.h"
#include "feeditems/FeedImages.h"
#include "feeditems/GXDCellHeights.h"
#include "feeditems/GXVoteItemView.h"
#include "kit/UIImageScale.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"

namespace {
// The picture's room in points. The doubled size that posterImage cuts to has the same 4:3 shape,
// so a cut picture fills the room without bars.
constexpr double kPosterW = 96, kPosterH = 72;
}  // namespace

GXDCellPost::GXDCellPost(const QString& reuseIdentifier, QWidget* parent)
    : GXDCell(reuseIdentifier, parent),
      _labDesc(FeedCellParts::emojiLabel(13, "545b5e", 2)),
      _labUser(FeedCellParts::label(11, "686868")),
      _labTitle(FeedCellParts::emojiLabel(15, "000000", 2)),
      _labContent(FeedCellParts::emojiLabel(13, "545b5e", 2)),
      _ivPoster(FeedCellParts::pictureView()),
      _activity(new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::Gray)),
      _labShield(FeedCellParts::label(16, "545b5e")),
      _labItemVoted(FeedCellParts::label(12, "a65fdd")),
      _ivbgContent(new pf::View()),
      _ivTop(new pf::ImageView()),
      _btnEssence(new pf::Button()),
      _ivTriangle(new pf::ImageView()),
      _labPosterNum(FeedCellParts::label(10, "ffffff")),
      _bar(vcnt()) {
    // The grey box of the comment layout lies under the post's views.
    _ivbgContent->setBackgroundColor(FeedCellParts::hex("f1f1f1"));
    addSubview(_ivbgContent);
    _labShield->setTextAlignment(pf::TextAlignment::Center);
    _labShield->setText(QStringLiteral("该%1已被管理员屏蔽").arg(QStringLiteral("帖子")));
    for (pf::View* view : {static_cast<pf::View*>(_labDesc), static_cast<pf::View*>(_labUser),
                           static_cast<pf::View*>(_labTitle), static_cast<pf::View*>(_labContent),
                           static_cast<pf::View*>(_ivPoster), static_cast<pf::View*>(_labShield),
                           static_cast<pf::View*>(_labItemVoted)}) {
        addSubview(view);
    }
    // The pinned and essence marks, and the corner mark with the number of pictures.
    _ivTop->setImage(pf::Image::named(QStringLiteral("com_ic_posts_supportl")));
    _btnEssence->setTitle(QStringLiteral("精"));
    _btnEssence->titleLabel()->setFont(pf::Font::systemFont(16));
    _btnEssence->setTitleColor(Qt::white);
    const pf::Image elite = pf::Image::named(QStringLiteral("com_ic_posts_elite"));
    _btnEssence->setBackgroundImage(elite);
    _btnEssence->setBackgroundImage(elite, pf::Control::Highlighted);
    _btnEssence->setUserInteractionEnabled(false);
    _ivTriangle->setImage(pf::Image::named(QStringLiteral("dynamic_ic_picturecorner")));
    _labPosterNum->setTextAlignment(pf::TextAlignment::Right);
    for (pf::View* view : {static_cast<pf::View*>(_ivTop), static_cast<pf::View*>(_btnEssence),
                           static_cast<pf::View*>(_ivTriangle), static_cast<pf::View*>(_labPosterNum)}) {
        addSubview(view);
    }
    _activity->setHidesWhenStopped(true);
    addSubview(_activity);
    // A tap on the picture asks the owner to show the post's pictures (the picture takes touches,
    // which an image view does not of itself); a tap elsewhere selects the row.
    _ivPoster->setUserInteractionEnabled(true);
    // The item is read at the time of the tap, so a reused cell reports the post it shows now.
    _ivPoster->addGestureRecognizer(new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) {
        if (_item && delegate()) delegate()->didTapPosterOf(_item->post.postid, QStringLiteral("post"));
    }));
    for (int i = 0; i < 3; ++i) {
        auto* option = new GXVoteItemView();
        option->setHidden(true);
        addSubview(option);
        _options.append(option);
        auto* attach = new AttachButton();
        attach->setHidden(true);
        addSubview(attach);
        _attachButtons.append(attach);
    }
}

QList<GXEmojiLabel::Mention> GXDCellPost::mentionsOf(const QList<GXUser>& users) {
    QList<GXEmojiLabel::Mention> mentions;
    for (qsizetype i = 0; i < users.size(); ++i) mentions.append({users[i].name(), QVariant(int(i))});
    return mentions;
}

pf::Image GXDCellPost::posterImage(const pf::Image& image) {
    const QSizeF size = image.size();
    // One side over the limit is enough: 100 x 50 is cut, while exactly 96 x 72 is returned as it
    // is.
    if (image.isNull() || (size.width() <= kPosterW && size.height() <= kPosterH)) return image;
    return UIImageScale::cropCenterAndScaleImageToSize(image, QSizeF(2 * kPosterW, 2 * kPosterH));
}

double GXDCellPost::heightForDynamicPost(const GXDynamicPost& item) {
    return GXDCellHeights::heightForDynamicPost(item);
}

void GXDCellPost::setDynamicPost(const std::shared_ptr<GXDynamicPost>& item) {
    _item = item;
    refresh();
    setNeedsLayout();
}

void GXDCellPost::blimgDidTapped(GXImgView* view) {
    if (view && view->object() && delegate()) delegate()->didClickUser(*view->object());
}

void GXDCellPost::clickMore() {
    if (_item && delegate()) delegate()->didClickMore(_item->urlMoreJoin);
}

void GXDCellPost::clearRequest() {
    GXDCell::clearRequest();
    FeedImages::forget(_ivPoster);
}

// Sets content and visibility but no frames. Texts are written even when empty, since a reused
// cell would otherwise keep the previous item's.
void GXDCellPost::refresh() {
    if (!_item) return;
    const GXDynamicPost& item = *_item;
    // The spinner may still be turning for the previous item's picture; it is started again below
    // if this one has to be fetched.
    _activity->stopAnimating();
    fillHeader(item);
    const bool blocked = item.post.postid.isEmpty();
    _labShield->setHidden(!blocked);
    // The mentions are drawn as such; neither label takes a tap (a tap selects the row).
    _labDesc->setArrOjbects(item.isCreate() ? QList<GXEmojiLabel::Mention>() : mentionsOf(item.arrCmtAT));
    _labDesc->setText(item.isCreate() ? QString() : item.comment);
    _labUser->setText(item.post.creator ? item.post.creator->name() : QString());
    _labTitle->setText(item.post.title);
    _labContent->setArrOjbects(mentionsOf(item.post.arrAT));
    _labContent->setText(item.post.content);
    // A picture held in the item is used only along with a URL, because layoutSubviews gives the
    // picture room by the URL alone.
    if (!item.post.poster.isNull() && !item.post.urlPosterMini.isEmpty()) {
        FeedImages::forget(_ivPoster);
        _ivPoster->setImage(posterImage(pf::Image(item.post.poster)));
    } else {
        const bool cached = FeedCellParts::showPicture(
            _ivPoster, item.post.urlPosterMini, 0,
            [this, shown = _item] {
                // The callback holds the item it was started for; if the cell has moved on to
                // another, the late picture is neither cut nor announced.
                if (shown != _item) return;
                _ivPoster->setImage(posterImage(_ivPoster->image()));
                pictureArrived(*shown);
            },
            [this] { _activity->stopAnimating(); });
        if (cached) _ivPoster->setImage(posterImage(_ivPoster->image()));
        if (!cached && !item.post.urlPosterMini.isEmpty()) _activity->startAnimating();
    }
    _labItemVoted->setText(QString());
    _ivTop->setHidden(blocked || !item.isCreate() || !item.isTop);
    _btnEssence->setHidden(blocked || !item.isCreate() || !item.isEssence);
    const bool several = !blocked && !item.post.urlPosterMini.isEmpty() && item.post.posterNum >= 2;
    _ivTriangle->setHidden(!several);
    _labPosterNum->setHidden(!several);
    _labPosterNum->setText(QString::number(item.post.posterNum));
    _bar.setTexts(item.circle ? item.circle->name : QString(), item.post.commentNum);
    // Option views and attachment rows are made once per cell and shown as the item needs.
    const qsizetype shown = blocked ? 0 : std::min<qsizetype>(item.arrVoteItem.size(), 3);
    // Goes over the whole list, not just the views needed, so those left over from the last item
    // are hidden: with one option, the second and third view disappear.
    for (qsizetype i = 0; i < _options.size(); ++i) {
        _options[i]->setHidden(i >= shown);
        if (i < shown) {
            _options[i]->setVoteItem(item.arrVoteItem[i]);
            _options[i]->setColorType(int(i) + 1);
        }
    }
    // The count says how many buttons, from the front of the list, layoutSubviews places and
    // attachButtons returns.
    _attachCount = blocked ? 0 : AttachButton::configureForPost(item.post, _attachButtons);
}

void GXDCellPost::layoutSubviews() {
    GXDCell::layoutSubviews();
    if (!_item) return;
    const GXDynamicPost& item = *_item;
    const double cx = 5;
    // On a 320-point row the card runs from 5 to 315 and cw is 310; the examples below use this
    // width.
    const double cw = frame().width() - 10;
    const bool own = item.isCreate();
    const bool blocked = item.post.postid.isEmpty();
    // Shows these views again after a blocked item. The author and content labels are hidden
    // further down when their text is empty, so this loop has to run before that.
    for (pf::View* view : {static_cast<pf::View*>(_labDesc), static_cast<pf::View*>(_labUser),
                           static_cast<pf::View*>(_labTitle), static_cast<pf::View*>(_labContent),
                           static_cast<pf::View*>(_ivPoster), static_cast<pf::View*>(_labItemVoted)}) {
        view->setHidden(blocked);
    }
    // The marks sit on the name's line away from the avatar: the essence mark 17 inside the
    // card's edge, the pinned mark 7 beyond it (in its place without an essence mark).
    const double essenceWidth = _btnEssence->isHidden() ? 0 : 20;
    const double topWidth = _ivTop->isHidden() ? 0 : 20;
    // On the left, the essence mark spans 22 to 42 and the pinned mark 49 to 69; on the right, 278
    // to 298 and 251 to 271. A pinned mark alone takes the essence mark's span.
    if (isMine()) {
        _btnEssence->setFrame(QRectF(cx + 17, 10, essenceWidth, 20));
        const double x = essenceWidth > 0 ? _btnEssence->frame().right() + 7 : cx + 17;
        _ivTop->setFrame(QRectF(x, 10, topWidth, 20));
    } else {
        _btnEssence->setFrame(QRectF(cx + cw - 17 - essenceWidth, 10, essenceWidth, 20));
        const double right = essenceWidth > 0 ? _btnEssence->frame().x() - 7 : cx + cw - 17;
        _ivTop->setFrame(QRectF(right - topWidth, 10, topWidth, 20));
    }
    // The bottom bar belongs to the own layout of a post that is there.
    vcnt()->setHidden(blocked || !own);
    _ivbgContent->setHidden(blocked || own);
    // Nothing below is placed for a blocked post: the loop above hid its texts and picture, and
    // refresh hid the options and set the attachment count to 0.
    if (blocked) {
        _labShield->setFrame(QRectF(cx, 60, cw, pf::Font::lineHeight(_labShield->font())));
        vcnt()->setFrame(QRectF(cx, _labShield->frame().bottom() + 10, cw, 0));
        return;
    }
    // The own layout's column runs from 15 to 305; in the grey box it runs from 25 to 295.
    const double column = own ? cx + 10 : cx + 20;
    const double w1 = own ? cw - 20 : cw - 40;
    double y = 50;
    // A comment starts at 60 and moves y to its end; without one the label gets no height and y
    // stays at 50.
    if (!own && !item.comment.isEmpty()) {
        _labDesc->setConstrainWidth(cw - 20);
        const double h = GXEmojiLabel::heightWithString(item.comment, _labDesc->font(), cw - 20, 3, 2);
        _labDesc->setFrame(QRectF(cx + 10, 60, cw - 20, h));
        y = 60 + h;
    } else {
        _labDesc->setFrame(QRectF(cx + 10, 50, cw - 20, 0));
    }
    // The author line belongs to the comment layout; a reply that names no author leaves it
    // empty and hidden (its room stays, as the height rule counts it).
    if (!own) {
        // Of the 20 points, 10 lie above the grey box and 10 inside it: a comment ending at 90
        // puts the box at 100 and the author at 110.
        _labUser->setFrame(QRectF(cx + 20, y + 20, cw - 40, pf::Font::lineHeight(_labUser->font())));
        y = _labUser->frame().bottom();
    } else {
        _labUser->setFrame(QRectF(cx + 20, y, cw - 40, 0));
    }
    _labUser->setHidden(own || _labUser->text().isEmpty());
    // An empty title takes neither height nor the gap of 10, so y passes through unchanged.
    const double titleHeight = item.post.title.isEmpty() ? 0
                                                         : GXEmojiLabel::heightWithString(
                                                               item.post.title, _labTitle->font(), w1, 1, 2);
    _labTitle->setConstrainWidth(w1);
    _labTitle->setFrame(QRectF(column, y + (titleHeight > 0 ? 10 : 0), w1, titleHeight));
    y = _labTitle->frame().bottom();
    // The URL decides, not the image, so the room is kept while the picture loads and the views
    // below do not move when it arrives.
    if (!item.post.urlPosterMini.isEmpty()) {
        _ivPoster->setFrame(QRectF(column, y + 10, kPosterW, kPosterH));
        // A small picture sits centred at its own size, a larger one is fitted in.
        const QSizeF pictureSize = _ivPoster->image().size();
        _ivPoster->setContentMode(pictureSize.width() > kPosterW || pictureSize.height() > kPosterH
                                      ? pf::ContentMode::AspectFit
                                      : pf::ContentMode::Center);
        _activity->setFrame(QRectF(_ivPoster->frame().center() - QPointF(10, 10), QSizeF(20, 20)));
        // Ends the text at the column's right edge: 184 wide from 121 to 305 in the own layout,
        // 164 wide from 131 to 295 in the box.
        const double textWidth = cx + cw - (column + 96) - (own ? 20 : 30);
        _labContent->setConstrainWidth(textWidth);
        _labContent->setFrame(QRectF(column + 106, y + 10, textWidth, 72));
        const QRectF picture = _ivPoster->frame();
        _ivTriangle->setFrame(QRectF(picture.right() - 21, picture.bottom() - 21, 21, 21));
        _labPosterNum->setFrame(QRectF(picture.right() - 23, picture.bottom() - 17, 21, 18));
        y = _ivPoster->frame().bottom();
    } else {
        _ivPoster->setFrame(QRectF(column, y, 0, 0));
        const double h = GXEmojiLabel::heightWithString(item.post.content, _labContent->font(), w1, 3, 2);
        _labContent->setConstrainWidth(w1);
        _labContent->setFrame(QRectF(column, y + (item.post.content.isEmpty() ? 0 : 10), w1, h));
        y = _labContent->frame().bottom();
    }
    _labContent->setHidden(item.post.content.isEmpty());
    if (_attachCount > 0) {
        // Three buttons with gaps of 8 have to fit the column: 90 each takes 286 of 290 in the own
        // layout, 84 each takes 268 of 270 in the box.
        const double bw = own ? (cw - 40) / 3 : (cw - 58) / 3;
        double x = column;
        for (int i = 0; i < _attachCount; ++i) {
            _attachButtons[i]->setFrame(QRectF(x, y + 10, bw, 30));
            x += bw + 8;
        }
        y += 40;
    }
    if (item.itemVoted) {
        _labItemVoted->setFrame(QRectF(cx + 10, y + 10, 280, pf::Font::lineHeight(_labItemVoted->font())));
        y = _labItemVoted->frame().bottom();
    }
    double top = y + (item.arrVoteItem.isEmpty() ? 0 : 10);
    for (GXVoteItemView* view : _options) {
        if (view->isHidden()) continue;
        const double h = GXVoteItemView::heightForItem(view->voteItem(), w1);
        view->setFrame(QRectF(column, top, w1, h));
        // Leaves a gap of 10 after the last option too, which areaBottom takes off again: options
        // ending at 270 leave top at 280, and the box then ends at 280.
        top += h + 10;
    }
    // The grey box reaches 10 below the options area (the row above it when there are none).
    const double areaBottom = item.arrVoteItem.isEmpty() ? top : top - 10;
    const double boxTop = _labDesc->frame().bottom() + 10;
    _ivbgContent->setFrame(QRectF(cx + 10, boxTop, cw - 20, std::max(0.0, areaBottom + 10 - boxTop)));
    // The height rule leaves 20 above the 12-point bar and 10 below it.
    vcnt()->setFrame(QRectF(cx + 10, frame().height() - 22, cw - 20, 12));
    // The bar hangs from the row's bottom edge, not from y, so a row height that disagrees with
    // this layout shows as a bar too near the content or too far from it.
    _bar.layout(cw - 20);
}

#include "moc_GXDCellPost.cpp"
