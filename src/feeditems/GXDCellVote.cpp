/*
 * Shows a vote item as one column: a fixed line saying a vote was cast, the post's title, text and
 * picture, the chosen options, up to three option rows and the bottom bar. setDynamicVote stores
 * the item, lets refresh fill the labels and picture, then asks for layout. layoutSubviews stacks
 * the views from 60 down and also fills the option views, which refresh leaves alone. It measures
 * the chosen-options line from the label's own text, so refresh has to run first.
 */
#include "feeditems/GXDCellVote.h"

#include "emoji/GXEmojiLabel.h"
#include "feeditems/FeedCellParts.h"
#include "feeditems/FeedImages.h"
#include "feeditems/GXDCellHeights.h"
#include "feeditems/GXVoteItemView.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"

GXDCellVote::GXDCellVote(const QString& reuseIdentifier, QWidget* parent)
    : GXDCell(reuseIdentifier, parent),
      _labDesc(FeedCellParts::label(13, "000000")),
      _labTitle(FeedCellParts::label(15, "cd951e")),
      _labContent(FeedCellParts::emojiLabel(13, "545b5e", 2)),
      _ivPoster(FeedCellParts::pictureView()),
      _activity(new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::Gray)),
      _labItemVoted(FeedCellParts::label(12, "a65fdd")),
      _bar(vcnt()) {
    _labItemVoted->setNumberOfLines(0);
    for (pf::View* view : {static_cast<pf::View*>(_labDesc), static_cast<pf::View*>(_labTitle),
                           static_cast<pf::View*>(_labContent), static_cast<pf::View*>(_ivPoster),
                           static_cast<pf::View*>(_labItemVoted)}) {
        addSubview(view);
    }
    _activity->setHidesWhenStopped(true);
    addSubview(_activity);
    // A tap on the picture asks the owner to show the post's pictures (the picture takes touches,
    // which an image view does not of itself); a tap elsewhere selects the row.
    _ivPoster->setUserInteractionEnabled(true);
    _ivPoster->addGestureRecognizer(new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) {
        if (_item && delegate()) delegate()->didTapPosterOf(_item->post.postid, QStringLiteral("post"));
    }));
    // The view at position i shows option i whatever the item, so its colour type, 1 to 3, is set
    // here once.
    for (int i = 0; i < 3; ++i) {
        auto* option = new GXVoteItemView();
        option->setHidden(true);
        option->setColorType(i + 1);
        addSubview(option);
        _pool.append(option);
    }
}

double GXDCellVote::heightForDynamicVote(const GXDynamicVote& item) {
    return GXDCellHeights::heightForDynamicVote(item);
}

void GXDCellVote::setDynamicVote(const std::shared_ptr<GXDynamicVote>& item) {
    _item = item;
    refresh();
    setNeedsLayout();
}

void GXDCellVote::blimgDidTapped(GXImgView* view) {
    if (view && view->object() && delegate()) delegate()->didClickUser(*view->object());
}

void GXDCellVote::clickMore() {
    if (_item && delegate()) delegate()->didClickMore(_item->urlMoreJoin);
}

void GXDCellVote::clearRequest() {
    GXDCell::clearRequest();
    FeedImages::forget(_ivPoster);
}

void GXDCellVote::refresh() {
    if (!_item) return;
    const GXDynamicVote& item = *_item;
    _activity->stopAnimating();
    fillHeader(item);
    if (!item.post.poster.isNull()) {
        FeedImages::forget(_ivPoster);
        _ivPoster->setImage(pf::Image(item.post.poster));
    } else {
        const bool cached = FeedCellParts::showPicture(
            _ivPoster, item.post.urlPosterMini, 0,
            [this, shown = _item] {
                // A late picture for an earlier item is not announced: the callback compares the
                // item it started with to the current one.
                if (shown == _item) pictureArrived(*shown);
            },
            [this] { _activity->stopAnimating(); });
        // An item without a picture URL has nothing to fetch, so the spinner stays still.
        if (!cached && !item.post.urlPosterMini.isEmpty()) _activity->startAnimating();
    }
    _labDesc->setText(QStringLiteral("参加了投票"));
    _labTitle->setText(item.post.title);
    _labContent->setText(item.post.content);
    // Without options the line names nothing: a reused cell drops the previous item's line.
    _labItemVoted->setText(GXDCellHeights::chosenOptionsText(item, true));
    _bar.setTexts(item.circle.name, item.post.commentNum);
}

void GXDCellVote::layoutSubviews() {
    GXDCell::layoutSubviews();
    // The list is rebuilt on each pass and holds only the views in use. Hiding the whole pool
    // first drops options left from a previous item.
    _options.clear();
    for (GXVoteItemView* view : _pool) view->setHidden(true);
    if (!_item) return;
    const GXDynamicVote& item = *_item;
    const double x = 15;
    const double w = frame().width() - 30;
    _labDesc->setFrame(QRectF(x, 60, w, pf::Font::lineHeight(_labDesc->font())));
    _labTitle->setFrame(
        QRectF(x, _labDesc->frame().bottom() + 10, w, pf::Font::lineHeight(_labTitle->font())));
    // The height is measured with a limit of three lines; an empty text also loses its gap of 10.
    const double contentHeight =
        GXEmojiLabel::heightWithString(item.post.content, _labContent->font(), w, 3, 2);
    _labContent->setConstrainWidth(w);
    _labContent->setFrame(
        QRectF(x, _labTitle->frame().bottom() + (item.post.content.isEmpty() ? 0 : 10), w, contentHeight));
    double y = _labContent->frame().bottom();
    if (!item.post.urlPosterMini.isEmpty()) {
        // Sized by the picture at hand, as the row height was.
        QImage picture = item.post.poster;
        if (picture.isNull()) picture = GXFileManager::imageWithURL(item.post.urlPosterMini);
        // This size holds the place until a picture is at hand.
        QSizeF size(70, 70);
        if (!picture.isNull()) {
            // Pixels become points, then the height alone decides the scaling: 400 x 280 pixels at
            // scale 2 are 200 x 140 points and shrink to 100 x 70, while 100 x 50 points stay as
            // they are.
            const QSizeF s(picture.width() / screenScale(), picture.height() / screenScale());
            size = s.height() > 70 ? QSizeF(s.width() * 70 / s.height(), 70) : s;
        }
        _ivPoster->setFrame(QRectF(x, y + 10, size.width(), size.height()));
        _activity->setFrame(QRectF(_ivPoster->frame().center() - QPointF(10, 10), QSizeF(20, 20)));
        y = _ivPoster->frame().bottom();
    } else {
        _ivPoster->setFrame(QRectF(x, y, 0, 0));
    }
    const QString voted = _labItemVoted->text();
    // The text wraps at w; the height bound of 120 widths just leaves it ample room. An empty line
    // measures 0 but keeps the gaps of 10 on both sides, so the options then start at y + 20.
    const double votedHeight =
        voted.isEmpty() ? 0 : pf::Font::sizeOfText(voted, _labItemVoted->font(), QSizeF(w, w * 120)).height();
    _labItemVoted->setFrame(QRectF(x, y + 10, w, votedHeight));
    double top = _labItemVoted->frame().bottom() + 10;
    // Capped at the pool's size, so the index into the pool stays in range.
    const qsizetype shown = std::min<qsizetype>(item.arrVoteItem.size(), 3);
    for (qsizetype i = 0; i < shown; ++i) {
        GXVoteItemView* view = _pool[i];
        view->setVoteItem(item.arrVoteItem[i]);
        const double h = GXVoteItemView::heightForItem(item.arrVoteItem[i], w - 20);
        view->setFrame(QRectF(x, top, w, h));
        view->setHidden(false);
        _options.append(view);
        top += GXVoteItemView::heightForItem(item.arrVoteItem[i], w) + 10;
    }
    // The options area ends 20 above the 12-point bar.
    vcnt()->setFrame(QRectF(x, top - 10 + 20, w, 12));
    // The bar is placed from top, which stands 10 past the last option's step: a top of 300 puts
    // the bar at 310. Unlike in the post row, it follows the content and not the row's bottom
    // edge.
    _bar.layout(w);
}

#include "moc_GXDCellVote.cpp"
