/*
 * Shows a vote someone took part in: the post's title, text and picture, the options chosen, up to
 * three options with their bars, and a footer with circle and comment count. setDynamicVote fills
 * the fixed views through refresh, while layoutSubviews places them and creates the option views
 * afresh. Positions run downwards, each from the bottom of the view before, except for the footer,
 * which is placed from the bottom of the row.
 */
#include "feed/GXDCellVote.h"

#include "feed/FeedCellParts.h"
#include "feed/FeedImages.h"
#include "feed/GXDCellHeights.h"
#include "feed/GXVoteItemView.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "posts/GXEmojiLabel.h"

GXDCellVote::GXDCellVote(const QString& reuseIdentifier, QWidget* parent)
    : GXDCell(reuseIdentifier, parent),
      _labDesc(FeedCellParts::label(13, "686868")),
      _labTitle(FeedCellParts::label(15, "333333")),
      _labContent(FeedCellParts::emojiLabel(13, "545b5e", 2)),
      _ivPoster(FeedCellParts::pictureView()),
      _labItemVoted(FeedCellParts::label(12, "a65fdd")),
      _labCircle(FeedCellParts::label(12, "41abbb")),
      _labCommentNumber(FeedCellParts::label(12, "9c9c9c")) {
    _labItemVoted->setNumberOfLines(0);
    _labCommentNumber->setTextAlignment(pf::TextAlignment::Right);
    for (pf::View* view : {static_cast<pf::View*>(_labDesc), static_cast<pf::View*>(_labTitle),
                           static_cast<pf::View*>(_labContent), static_cast<pf::View*>(_ivPoster),
                           static_cast<pf::View*>(_labItemVoted)}) {
        addSubview(view);
    }
    // These two are children of vcnt, so their frames in layoutSubviews are relative to it and not
    // to the cell.
    vcnt()->addSubview(_labCircle);
    vcnt()->addSubview(_labCommentNumber);
}

double GXDCellVote::heightForDynamicVote(const GXDynamicVote& item) {
    return GXDCellHeights::heightForDynamicVote(item);
}

void GXDCellVote::setDynamic(const GXDynamicPtr& item) {
    setDynamicVote(std::dynamic_pointer_cast<GXDynamicVote>(item));
}

void GXDCellVote::setDynamicVote(const std::shared_ptr<GXDynamicVote>& item) {
    _item = item;
    refresh();
    setNeedsLayout();
}

void GXDCellVote::clearRequest() {
    GXDCell::clearRequest();
    FeedImages::forget(_ivPoster);
}

void GXDCellVote::refresh() {
    // Without an item the old texts stay in place; the layout pass that follows still removes the
    // option views.
    if (!_item) return;
    const GXDynamicVote& item = *_item;
    fillHeader(item);
    // A picture the item already holds is shown as it is, after the view has been dropped from
    // FeedImages; otherwise the small poster is requested by its address.
    if (!item.post.poster.isNull()) {
        FeedImages::forget(_ivPoster);
        _ivPoster->setImage(pf::Image(item.post.poster));
    } else {
        FeedCellParts::showPicture(_ivPoster, item.post.urlPosterMini);
    }
    _labDesc->setText(QStringLiteral("参加了投票"));
    _labTitle->setText(item.post.title);
    _labContent->setText(item.post.content);
    // Without options the line names nothing: a reused cell drops the previous item's line.
    _labItemVoted->setText(GXDCellHeights::chosenOptionsText(item, true));
    _labCircle->setText(item.circle.name);
    _labCommentNumber->setText(QString::number(item.post.commentNum));
}

void GXDCellVote::layoutSubviews() {
    GXDCell::layoutSubviews();
    // The option views are rebuilt on every pass. This comes before the item check so that a cell
    // without an item loses them too. deleteLater puts the deletion off until control returns to
    // the event loop, and clearing the list at once keeps the old pointers from being used again.
    for (GXVoteItemView* view : _options) view->deleteLater();
    _options.clear();
    if (!_item) return;
    const GXDynamicVote& item = *_item;
    const double x = 15;
    const double w = frame().width() - 30;
    _labDesc->setFrame(QRectF(x, 60, w, pf::Font::lineHeight(_labDesc->font())));
    _labTitle->setFrame(
        QRectF(x, _labDesc->frame().bottom() + 10, w, pf::Font::lineHeight(_labTitle->font())));
    const double contentHeight =
        GXEmojiLabel::heightWithString(item.post.content, _labContent->font(), w, 3, 2);
    _labContent->setConstrainWidth(w);
    // Empty content also drops the gap above it, so what follows moves up to the title.
    _labContent->setFrame(
        QRectF(x, _labTitle->frame().bottom() + (item.post.content.isEmpty() ? 0 : 10), w, contentHeight));
    double y = _labContent->frame().bottom();
    if (!item.post.urlPosterMini.isEmpty()) {
        // Sized by the picture at hand, as the row height was.
        QImage picture = item.post.poster;
        if (picture.isNull() && GXFileManager::isFileExist(item.post.urlPosterMini))
            picture = QImage(GXFileManager::filePathForURL(item.post.urlPosterMini));
        // Stands in while no picture is at hand, so the place is 70 by 70 until one can be
        // measured.
        QSizeF size(70, 70);
        if (!picture.isNull()) {
            // Pixels are divided by the screen scale, and only a picture higher than 70 is shrunk,
            // keeping its shape. At scale 2, 400 by 280 pixels become 200 by 140 and then 100 by
            // 70, while 100 by 60 pixels stay at 50 by 30.
            const QSizeF s(picture.width() / screenScale(), picture.height() / screenScale());
            size = s.height() > 70 ? QSizeF(s.width() * 70 / s.height(), 70) : s;
        }
        _ivPoster->setFrame(QRectF(x, y + 10, size.width(), size.height()));
        y = _ivPoster->frame().bottom();
    } else {
        _ivPoster->setFrame(QRectF(x, y, 0, 0));
    }
    const QString voted = _labItemVoted->text();
    // The text wraps at w, and the height limit of w * 120 leaves room for many lines. Empty text
    // is given height 0 without being measured.
    const double votedHeight =
        voted.isEmpty() ? 0 : pf::Font::sizeOfText(voted, _labItemVoted->font(), QSizeF(w, w * 120)).height();
    _labItemVoted->setFrame(QRectF(x, y + 10, w, votedHeight));
    double top = _labItemVoted->frame().bottom() + 10;
    const qsizetype shown = std::min<qsizetype>(item.arrVoteItem.size(), 3);
    for (qsizetype i = 0; i < shown; ++i) {
        auto* view = new GXVoteItemView();
        view->setVoteItem(item.arrVoteItem[i]);
        // Colour indexes start at 1, so the three options shown get colours 1, 2 and 3.
        view->setColorType(int(i) + 1);
        const double h = GXVoteItemView::heightForItem(item.arrVoteItem[i], w - 20);
        view->setFrame(QRectF(x, top, w, h));
        addSubview(view);
        _options.append(view);
        top += GXVoteItemView::heightForItem(item.arrVoteItem[i], w) + 10;
    }
    // Placed from the bottom edge: the footer starts 32 above it and is 20 high, which leaves 12
    // free beneath.
    vcnt()->setFrame(QRectF(x, frame().height() - 32, w, 20));
    _labCircle->setFrame(QRectF(0, 0, w / 2, 20));
    _labCommentNumber->setFrame(QRectF(w / 2, 0, w / 2, 20));
}
