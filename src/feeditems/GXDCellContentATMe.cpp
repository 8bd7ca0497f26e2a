/*
 * Builds a row that reads as one sentence running over two lines, with a button for the object's
 * name in the middle and a poster below. setDynamicContentATMe fills in the variable parts and
 * requests the picture; the fixed tail of the sentence is set only in layoutSubviews, since how
 * much of it fits on the first line depends on where the button ends. splitTail makes that cut.
 * The kind of object, fixed at construction, picks the wording, the poster's ratio and small
 * offsets.
 */
#include "feeditems/GXDCellContentATMe.h"

#include "feeditems/FeedCellParts.h"
#include "feeditems/FeedImages.h"
#include "feeditems/GXDCellHeights.h"
#include "feeditems/GXHotButton.h"
#include "platform/Button.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace {
constexpr char kSentenceColour[] = "545b5e";
}  // namespace

GXDCellContentATMe::GXDCellContentATMe(const QString& reuseIdentifier, Object object, QWidget* parent)
    : GXDCell(reuseIdentifier, parent),
      _object(object),
      _posterAspect(object == Object::Subject ? 280.0 / 96.0 : 280.0 / 113.0),
      _labATUser(FeedCellParts::label(14, kSentenceColour)),
      _labDesc1(FeedCellParts::label(14, kSentenceColour)),
      _btnName(FeedCellParts::nameButton()),
      _labDesc2(FeedCellParts::label(14, kSentenceColour)),
      _labDesc3(FeedCellParts::label(14, kSentenceColour)),
      _ivPoster(FeedCellParts::pictureView()) {
    hotButton()->setHidden(true);
    vcnt()->setHidden(true);
    _labATUser->setTextColor(QColor(112, 170, 153));
    const bool subject = object == Object::Subject;
    _labDesc1->setText(subject ? QStringLiteral("你在专题") : QStringLiteral("你在活动"));
    // Both states get the same picture, so the button's background doesn't change while it is
    // pressed.
    _btnName->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_light_normal")).stretchable(12, 11));
    _btnName->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_light_normal")).stretchable(12, 11),
                                 pf::Control::Highlighted);
    _btnName->setTitleColor(FeedCellParts::hex(kSentenceColour));
    _btnName->setTitleEdgeInsets(subject ? pf::EdgeInsets(2, 2, 0, 2) : pf::EdgeInsets(2, 0, 0, 0));
    for (pf::View* view : {static_cast<pf::View*>(_labATUser), static_cast<pf::View*>(_labDesc1),
                           static_cast<pf::View*>(_btnName), static_cast<pf::View*>(_labDesc2),
                           static_cast<pf::View*>(_labDesc3), static_cast<pf::View*>(_ivPoster)}) {
        addSubview(view);
    }
}

double GXDCellContentATMe::heightForDynamic(const GXDynamicContentATMe& item) {
    return GXDCellHeights::heightForContentATMe(item);
}

QPair<QString, QString> GXDCellContentATMe::splitTail(double freeWidth, const QFont& font) {
    const QString tail = QStringLiteral("中被点名了，快去看看吧！");
    // Tries the longest head first and drops one character at a time. With characters 14 wide and
    // 50 free, three fit (42), giving "中被点" and the other nine. The comparison is strict, so a
    // free width of exactly 42 takes only two. If not even one fits, the head is empty and the
    // whole tail is the rest.
    for (qsizetype n = tail.size(); n >= 1; --n) {
        if (pf::Font::widthOfText(tail.left(n), font) < freeWidth) return {tail.left(n), tail.mid(n)};
    }
    return {QString(), tail};
}

void GXDCellContentATMe::setDynamicContentATMe(const std::shared_ptr<GXDynamicContentATMe>& item) {
    _item = item;
    if (_item) {
        fillHeader(*_item);
        _labATUser->setText(_item->userAT ? _item->userAT->name() : QString());
        _btnName->setTitle(_item->objname);
        // The callback keeps its own pointer to the item it was asked for and compares it with the
        // current one, because the row may show another item by the time the picture arrives. Only
        // a picture for the item still shown is reported.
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
    // Narrows a label to its text, so that the next piece of the sentence starts right after the
    // words and not after the widest allowed frame.
    auto fit = [](pf::Label* label, QRectF frame) {
        frame.setWidth(std::min(frame.width(), pf::Font::widthOfText(label->text(), label->font())));
        label->setFrame(frame);
    };
    const double below = _object == Object::Subject ? 10 : 9;
    fit(_labATUser, QRectF(box.x() + 10, ivFrame()->frame().bottom() + below, box.width() - 20, lh));
    fit(_labDesc1, QRectF(_labATUser->frame().right() + 5, _labATUser->frame().y(), 200, lh));
    const double x = _labDesc1->frame().right() + 5;
    _btnName->setFrame(
        QRectF(x, _labDesc1->frame().y() - 3,
               std::min(FeedCellParts::nameButtonWidth(_btnName->title()), box.right() - 10 - x),
               _labDesc1->frame().height() + 6));
    // Must stay the same text as in splitTail: this copy serves to measure the first character and
    // to fill the second line when nothing is split.
    const QString tail = QStringLiteral("中被点名了，快去看看吧！");
    const double c = pf::Font::widthOfText(tail.left(1), _labDesc2->font());
    const QRectF second(box.x() + 10, _labDesc1->frame().bottom() + 3, box.width() - 20, lh);
    // True when the room left after the button, less a gap of 5, is no wider than the tail's first
    // character. With box.right() 315 and c 14 the limit is 286. Below it splitTail finds at least
    // one character that fits, so the head is never empty in the other branch.
    if (_btnName->frame().right() >= box.right() - 10 - c - 5) {
        _labDesc2->setText(tail);
        _labDesc2->setFrame(second);
        _labDesc3->setText(QString());
        // The emptied label still takes the second line's frame, because the poster is placed from
        // its bottom in both branches.
        _labDesc3->setFrame(second);
    } else {
        const double free = box.right() - 10 - (_btnName->frame().right() + 5);
        const auto [head, rest] = splitTail(free, _labDesc2->font());
        _labDesc2->setText(head);
        _labDesc2->setFrame(QRectF(_btnName->frame().right() + 5, _labDesc1->frame().y(), free, lh));
        _labDesc3->setText(rest);
        _labDesc3->setFrame(second);
    }
    // The area is laid out whether or not there is a poster. At 290 wide it is about 117 high for
    // an activity and 99.4 for a subject.
    _ivPoster->setFrame(QRectF(box.x() + 10, _labDesc3->frame().bottom() + 10, 290, 290.0 / _posterAspect));
}

#include "moc_GXDCellContentATMe.cpp"
