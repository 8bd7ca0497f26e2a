/*
 * Shows that someone was named in the content of an object, as one sentence flowing around a
 * button: the user's name, a joining word, the object's name as the button, then a fixed tail. The
 * tail runs on after the button as far as it fits and continues on a second line, with the poster
 * below. layoutSubviews makes the split through splitTail, so the tail labels get their text there
 * and not in setDynamic.
 */
#include "feed/GXDCellContentATMe.h"

#include "feed/FeedCellParts.h"
#include "feed/FeedImages.h"
#include "feed/GXDCellHeights.h"
#include "feed/GXHotButton.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

// posterAspect is width over height. It shapes the picture when it is shown and divides the
// poster's width in the layout, so it must not be zero.
GXDCellContentATMe::GXDCellContentATMe(const QString& reuseIdentifier, double posterAspect, QWidget* parent)
    : GXDCell(reuseIdentifier, parent),
      _posterAspect(posterAspect),
      _labATUser(FeedCellParts::label(13, "41abbb")),
      _labDesc1(FeedCellParts::label(13, "686868")),
      _btnName(FeedCellParts::nameButton()),
      _labDesc2(FeedCellParts::label(13, "686868")),
      _labDesc3(FeedCellParts::label(13, "686868")),
      _ivPoster(FeedCellParts::pictureView()) {
    hotButton()->setHidden(true);
    vcnt()->setHidden(true);
    _labDesc1->setText(QStringLiteral("在"));
    for (pf::View* view : {static_cast<pf::View*>(_labATUser), static_cast<pf::View*>(_labDesc1),
                           static_cast<pf::View*>(_btnName), static_cast<pf::View*>(_labDesc2),
                           static_cast<pf::View*>(_labDesc3), static_cast<pf::View*>(_ivPoster)}) {
        addSubview(view);
    }
}

double GXDCellContentATMe::heightForDynamic(const GXDynamicContentATMe& item) {
    return GXDCellHeights::heightForContentATMe(item);
}

// Tries the longest prefix first and shortens it one character at a time, so the first hit is the
// longest that fits. The comparison is strict: with characters 13 wide, a free width of 40 takes
// three of them (39), but exactly 39 takes two. If not even one fits, the head is empty and the
// rest is the whole tail.
QPair<QString, QString> GXDCellContentATMe::splitTail(double freeWidth, const QFont& font) {
    const QString tail = QStringLiteral("中被点名了，快去看看吧！");
    for (qsizetype n = tail.size(); n >= 1; --n) {
        if (pf::Font::widthOfText(tail.left(n), font) < freeWidth) return {tail.left(n), tail.mid(n)};
    }
    return {QString(), tail};
}

void GXDCellContentATMe::setDynamic(const GXDynamicPtr& item) {
    _item = std::dynamic_pointer_cast<GXDynamicContentATMe>(item);
    if (_item) {
        fillHeader(*_item);
        _labATUser->setText(_item->userAT ? _item->userAT->name() : QString());
        _btnName->setTitle(_item->objname);
        // By the time the picture arrives the cell may show another item, so the callback compares
        // the captured item with the current one. Holding it as a shared pointer keeps it alive,
        // so a new item cannot turn up at the same address and pass the test.
        FeedCellParts::showPicture(_ivPoster, QUrl(_item->posterurl), _posterAspect, [this, shown = _item] {
            if (shown == _item) pictureArrived(*shown);
        });
    }
    setNeedsLayout();
}

void GXDCellContentATMe::clearRequest() {
    GXDCell::clearRequest();
    FeedImages::forget(_ivPoster);
}

void GXDCellContentATMe::layoutSubviews() {
    GXDCell::layoutSubviews();
    const QRectF box = viewbg()->frame();
    const double lh = pf::Font::lineHeight(_labATUser->font());
    // Shrinks a label to its text, up to the width offered, so that the next piece of the sentence
    // can start at its right edge.
    auto fit = [](pf::Label* label, QRectF frame) {
        frame.setWidth(std::min(frame.width(), pf::Font::widthOfText(label->text(), label->font())));
        label->setFrame(frame);
    };
    fit(_labATUser, QRectF(box.x() + 10, ivFrame()->frame().bottom() + 9, box.width() - 20, lh));
    fit(_labDesc1, QRectF(_labATUser->frame().right() + 5, _labATUser->frame().y(), 200, lh));
    const double x = _labDesc1->frame().right() + 5;
    _btnName->setFrame(
        QRectF(x, _labDesc1->frame().y() - 3,
               std::min(FeedCellParts::nameButtonWidth(_btnName->title()), box.right() - 10 - x),
               _labDesc1->frame().height() + 6));
    const QString tail = QStringLiteral("中被点名了，快去看看吧！");
    const double c = pf::Font::widthOfText(tail.left(1), _labDesc2->font());
    const QRectF below(box.x() + 10, _labDesc1->frame().bottom() + 3, box.width() - 20, lh);
    // True when not even the first tail character fits after the button. With the box ending at
    // 310 and a character 13 wide, the limit is 282. A button ending at 281 leaves 14 free, so the
    // other branch gets at least one character from splitTail.
    if (_btnName->frame().right() >= box.right() - 10 - c - 5) {
        _labDesc2->setText(tail);
        _labDesc2->setFrame(below);
        _labDesc3->setText(QString());
        // The empty label still gets the second line's frame, because the poster is placed from
        // its bottom edge in both cases.
        _labDesc3->setFrame(below);
    } else {
        const double free = box.right() - 10 - (_btnName->frame().right() + 5);
        const auto [head, rest] = splitTail(free, _labDesc2->font());
        _labDesc2->setText(head);
        _labDesc2->setFrame(QRectF(_btnName->frame().right() + 5, _labDesc1->frame().y(), free, lh));
        _labDesc3->setText(rest);
        _labDesc3->setFrame(below);
    }
    _ivPoster->setFrame(QRectF(box.x() + 10, _labDesc3->frame().bottom() + 10, 290, 290.0 / _posterAspect));
}
