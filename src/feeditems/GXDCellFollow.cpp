/*
 * Presents a followed user as a card, with a line naming the friends in common and buttons for
 * them underneath. All views, including three friend buttons, are made once in the constructor;
 * setDynamicFollow fills or hides them for the current item, and layoutSubviews stacks them
 * downwards, collapsing the friends' part when there are none. Taps on the avatar and the friend
 * buttons go through clickuser to the delegate, and the arrow button asks it for the whole list.
 * The tap handlers read the item at the time of the tap, so they need no rewiring when the item
 * changes.
 */
#include "feeditems/GXDCellFollow.h"

#include "feeditems/FeedCellParts.h"
#include "feeditems/FeedImages.h"
#include "feeditems/GXDCellHeights.h"
#include "feeditems/GXHotButton.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"

GXDCellFollow::GXDCellFollow(const QString& reuseIdentifier, QWidget* parent)
    : GXDCell(reuseIdentifier, parent),
      _labDesc(FeedCellParts::label(13, "545b5e")),
      _ivSubFrame(new pf::ImageView()),
      _ivFriendHead(new pf::ImageView()),
      _labFriendName(FeedCellParts::label(16, "cd951e")),
      _labFriendFrom(FeedCellParts::label(10, "0191d8")),
      _ivSplit2(new pf::ImageView()),
      _btnMore(new pf::Button()) {
    hotButton()->setHidden(true);
    _ivSubFrame->setImage(pf::Image::named(QStringLiteral("dynamic_avatar_recommend_bg")));
    _ivSplit2->setImage(pf::Image::named(QStringLiteral("com_splitline_long")));
    _ivFriendHead->setCornerRadius(3);
    _ivFriendHead->setClipsToBounds(true);
    // The followed person's avatar opens their page: it takes touches, as an image view does not of
    // itself.
    _ivFriendHead->setUserInteractionEnabled(true);
    _ivFriendHead->addGestureRecognizer(new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) {
        if (_item) clickuser(_item->followed);
    }));
    for (pf::View* view : {static_cast<pf::View*>(_labDesc), static_cast<pf::View*>(_ivSubFrame),
                           static_cast<pf::View*>(_ivFriendHead), static_cast<pf::View*>(_labFriendName),
                           static_cast<pf::View*>(_labFriendFrom), static_cast<pf::View*>(_ivSplit2)}) {
        addSubview(view);
    }
    // "我和" <name> "的共同好友": the name in the card's name colour.
    for (const char* colour : {"545b5e", "cd951e", "545b5e"}) {
        auto* label = FeedCellParts::label(14, colour);
        _labShares.append(label);
        addSubview(label);
    }
    _labShares[0]->setText(QStringLiteral("我和"));
    _labShares[2]->setText(QStringLiteral("的共同好友"));
    for (int i = 0; i < 3; ++i) {
        auto* button = new pf::Button();
        button->titleLabel()->setFont(pf::Font::systemFont(12));
        button->setTitleColor(FeedCellParts::hex("545b5e"));
        button->setBackgroundImage(
            pf::Image::named(QStringLiteral("com_bt_light_normal")).stretchable(12, 11));
        button->setBackgroundImage(
            pf::Image::named(QStringLiteral("com_bt_light_pressed")).stretchable(12, 11),
            pf::Control::Highlighted);
        button->setImage(pf::Image::named(QStringLiteral("com_ic_friends_bt")));
        // The mark at the button's left end, the name after it.
        button->setContentHorizontalAlignment(pf::Button::ContentHorizontalAlignment::Left);
        button->addAction(pf::Control::TouchUpInside, [this, i](pf::Control*) {
            // The button holds only its position, so the list of the current item is checked again
            // at each tap; it may have fewer than three friends.
            if (_item && i < _item->arrSameFriends.size()) clickuser(_item->arrSameFriends[i]);
        });
        _btnFriends.append(button);
        addSubview(button);
    }
    _btnMore->setImage(pf::Image::named(QStringLiteral("com_arrows_right")));
    _btnMore->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        if (_item && delegate()) delegate()->didClickMore(_item->urlMore, QStringLiteral("共同好友"));
    });
    addSubview(_btnMore);
}

double GXDCellFollow::heightForDynamicFollow(const GXDynamicFollow& item) {
    return GXDCellHeights::heightForDynamicFollow(item);
}

void GXDCellFollow::clickuser(const GXUser& user) {
    if (delegate()) delegate()->didClickUser(user);
}

void GXDCellFollow::clearRequest() {
    GXDCell::clearRequest();
    FeedImages::forget(_ivFriendHead);
}

void GXDCellFollow::setDynamicFollow(const std::shared_ptr<GXDynamicFollow>& item) {
    _item = item;
    if (_item) {
        const GXDynamicFollow& follow = *_item;
        fillHeader(follow);
        _labDesc->setText(QStringLiteral("关注了新朋友"));
        const GXUser& followed = follow.followed;
        if (!followed.head().isNull()) {
            // A picture already in memory is shown at once. Any request held for this view is
            // dropped first, or its late result would replace it.
            FeedImages::forget(_ivFriendHead);
            _ivFriendHead->setImage(pf::Image(followed.head()));
        } else {
            // The default picture fills the frame until the load delivers the real one, and stays
            // if it doesn't.
            _ivFriendHead->setImage(pf::Image::named(followed.defaultHead()));
            FeedImages::load(_ivFriendHead, followed.urlHead(), GXFileManager::Folder::Head,
                             [this](const QImage& image) { _ivFriendHead->setImage(pf::Image(image)); });
        }
        _labFriendName->setText(followed.name());
        _labFriendFrom->setText(follow.fromText());
        const qsizetype n = follow.arrSameFriends.size();
        for (pf::Label* label : _labShares) label->setHidden(n == 0);
        _labShares[1]->setText(followed.name());
        for (int i = 0; i < 3; ++i) {
            // With two friends, buttons 0 and 1 show and button 2 is hidden with an empty title.
            // Friends past the third are reached only through the arrow button.
            _btnFriends[i]->setHidden(i >= n);
            _btnFriends[i]->setTitle(i < n ? follow.arrSameFriends[i].name() : QString());
        }
        _btnMore->setHidden(follow.urlMore.isEmpty());
    }
    setNeedsLayout();
}

void GXDCellFollow::layoutSubviews() {
    GXDCell::layoutSubviews();
    if (!_item) return;
    const QRectF box = viewbg()->frame();
    const double avatarBottom = ivFrame()->frame().bottom();
    _labDesc->setFrame(
        QRectF(box.x() + 10, avatarBottom + 3, box.width() - 20, pf::Font::lineHeight(_labDesc->font())));
    _ivSubFrame->setFrame(QRectF(box.x() + 10, _labDesc->frame().bottom() + 10, 55, 55));
    // Leaves a border of 4 on each side, so the picture is 47 by 47 inside the 55 by 55 frame.
    _ivFriendHead->setFrame(_ivSubFrame->frame().adjusted(4, 4, -4, -4));
    const QRectF sub = _ivSubFrame->frame();
    _labFriendName->setFrame(QRectF(sub.right() + 6, sub.y() + 12, box.width() - 130,
                                    pf::Font::lineHeight(_labFriendName->font())));
    _labFriendFrom->setFrame(QRectF(sub.right() + 6, _labFriendName->frame().bottom() + 10, box.width() - 130,
                                    pf::Font::lineHeight(_labFriendFrom->font())));
    _ivSplit2->setFrame(QRectF(box.x(), sub.bottom() + 9, box.width(), 1));
    const bool friends = !_item->arrSameFriends.isEmpty();
    // Without common friends the gaps and heights from here on are 0, so the line, the buttons and
    // the arrow all collapse onto the bottom of the split line.
    const double lineY = friends ? _ivSplit2->frame().bottom() + 10 : _ivSplit2->frame().bottom();
    const double lineH = friends ? pf::Font::lineHeight(_labShares[0]->font()) : 0;
    double x = box.x() + 10;
    for (pf::Label* label : _labShares) {
        const double w = pf::Font::widthOfText(label->text(), label->font());
        label->setFrame(QRectF(x, lineY, w, lineH));
        // Each part begins 2 after the previous one's text, so the three labels read as one
        // sentence whatever the name's length.
        x += w + 2;
    }
    const double b = friends ? lineY + lineH + 10 : lineY + lineH;
    const double bh = friends ? 21 : 0;
    x = box.x() + 10;
    for (int i = 0; i < 3; ++i) {
        pf::Button* button = _btnFriends[i];
        const double t = pf::Font::widthOfText(button->title(), pf::Font::systemFont(12));
        // The width follows the name up to a cap: a name 40 wide gives 70, or 73 for the third
        // button, while one of 80 gives 85 or 88 and is left with less room than it needs.
        const double w = i < 2 ? (t < 55 ? t + 30 : 85) : (t < 55 ? t + 33 : 88);
        const bool shown = !button->isHidden();
        button->setFrame(QRectF(x, b, shown ? w : 0, shown ? bh : 0));
        // The friends mark at the left, the name after it.
        button->setTitleEdgeInsets(pf::EdgeInsets(0, 5, 2, 5));
        // The right inset leaves the mark a strip from 5 to 23 at the left, 18 wide, or from 5 to
        // 28 in the third button. It depends on the button's final width, so it has to follow
        // setFrame.
        button->setImageEdgeInsets(pf::EdgeInsets(0, 5, 0, button->frame().width() - (i < 2 ? 23 : 28)));
        x = button->frame().right() + 4;
    }
    // The arrow shares the buttons' height, so it has none when there are no friends, even if the
    // item has an address for more. At 35 by 21 the insets leave 7 by 9 for the picture.
    _btnMore->setFrame(QRectF(box.right() - 35, b, 35, bh));
    _btnMore->setImageEdgeInsets(pf::EdgeInsets(6, 14, 6, 14));
    // Unlike most rows here, this one doesn't hide the view but gives it no height, at the bottom
    // of the content.
    vcnt()->setFrame(QRectF(box.x(), _btnFriends[0]->frame().bottom(), box.width(), 0));
}

#include "moc_GXDCellFollow.cpp"
