/*
 * Fills the part of a system card between the message text and the tip, one class per block
 * layout. Each constructor adds its views to the shared bubble and ends with setBuilt. A refresh
 * runs the base refresh first, copies the texts and the picture from _msg and asks for a new
 * layout. In layoutSubviews the base lays out first, layoutText returns the text's bottom edge yc,
 * the block is placed downward from there, and its own bottom edge goes to layoutBubble, which
 * places what follows. Coordinates are therefore relative to the bubble, and a block must be
 * placed before layoutBubble runs.
 */
#include "chat/SMCellKinds.h"

#include "chat/ChatMetrics.h"
#include "chat/Chatter.h"
#include "chat/ChatterHead.h"
#include "chat/GXChatTextMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace {

pf::Label* kindLabel(pf::View* parent, double size, const QColor& color) {
    auto* label = new pf::Label();
    label->setFont(pf::Font::systemFont(size));
    label->setTextColor(color);
    label->setBackgroundColor(Qt::transparent);
    parent->addSubview(label);
    return label;
}

pf::ImageView* poster(pf::View* parent) {
    auto* view = new pf::ImageView();
    view->setBackgroundColor(Qt::transparent);
    parent->addSubview(view);
    return view;
}

// Height of one line in the system font of that size; the single-line labels below take their
// height from it, so a font change moves the block with it.
double l(double size) { return pf::Font::lineHeight(pf::Font::systemFont(size)); }

// The poster's mode: fitted when the picture is larger than its frame, else centred.
void fitPoster(pf::ImageView* view) {
    // Compares the picture with the frame the view has now, so call it after setFrame. In a 60 ×
    // 45 frame a 120 × 90 picture is fitted, while a 40 × 30 one is centred.
    const QSizeF size = view->image().size();
    const bool larger = size.width() > view->frame().width() || size.height() > view->frame().height();
    view->setContentMode(larger ? pf::ContentMode::AspectFit : pf::ContentMode::Center);
}

// The title line of post and shop cards: 20 below the text when it has text, else none.
double titleLine(pf::Label* title, double yc) {
    // The caller puts the next row 10 below the returned edge. With yc = 100 a title starts at 120
    // and the row follows 10 under it; without one the edge is 110 and the row starts at 120, so
    // the gap below the text stays 20 either way.
    const bool text = !title->text().isEmpty();
    title->setFrame(QRectF(15, text ? yc + 20 : yc + 10, chat::kCardTextWidth, text ? l(14) : 0));
    return title->frame().bottom();
}

}  // namespace

SMPostCell::SMPostCell(const QString& reuseIdentifier) : SMCell(reuseIdentifier) {
    _labPostTitle = kindLabel(_ctnContent, 14, Qt::black);
    _ivPoster = poster(_ctnContent);
    _labPostContent = kindLabel(_ctnContent, 12, UIColorHex::hexChangeFloat(chat::kCardSummaryColor));
    _labPostContent->setNumberOfLines(3);
    // Last, because layoutSubviews stops after the base layout until this is set; earlier it would
    // reach views that are still null.
    setBuilt();
}

void SMPostCell::refresh() {
    SMCell::refresh();
    _labPostTitle->setText(_msg.smTitle);
    _labPostContent->setText(_msg.smContent);
    // The box repeats the frame size given in layoutSubviews; change the two together.
    loadPicture(_ivPoster, QStringLiteral("com_addpicture_big"), QSizeF(60, 45), false, true);
    setNeedsLayout();
}

void SMPostCell::layoutSubviews() {
    SMCell::layoutSubviews();
    if (!isBuilt()) return;
    const double yc = layoutText();
    const double yt = titleLine(_labPostTitle, yc);
    if (!_msg.smImageurl.isEmpty()) {
        // The summary column starts 10 right of the poster (15 + 60 + 10 = 85) and shares its top
        // and height, so the block ends at yt + 55 however long the summary is.
        _ivPoster->setFrame(QRectF(15, yt + 10, 60, 45));
        _labPostContent->setFrame(QRectF(85, yt + 10, 135, 45));
    } else {
        _ivPoster->setFrame(QRectF(15, yt + 10, 0, 0));
        if (!_msg.smContent.isEmpty()) {
            // Measured with the label's own font and its limit of three lines, so the frame holds
            // what the label can show.
            const double h = GXChatTextMetrics::heightWithString(_msg.smContent, _labPostContent->font(),
                                                                 chat::kCardTextWidth, 3, 2);
            _labPostContent->setFrame(QRectF(15, yt + 10, chat::kCardTextWidth, h));
        } else {
            // With neither picture nor summary the empty poster frame at yt + 10 is the lower one,
            // and the block ends there.
            _labPostContent->setFrame(QRectF(15, yt, 0, 0));
        }
    }
    // Needs the poster's final frame, hence after both branches.
    fitPoster(_ivPoster);
    const double yb = std::max(_labPostContent->frame().bottom(), _ivPoster->frame().bottom());
    layoutBubble(yc, yb);
}

SMActivityCell::SMActivityCell(const QString& reuseIdentifier) : SMCell(reuseIdentifier) {
    _labTitle = kindLabel(_ctnContent, 14, Qt::black);
    _labTitle->setTextAlignment(pf::TextAlignment::Center);
    _ivPoster = poster(_ctnContent);
    _ivPoster->setContentMode(pf::ContentMode::AspectFit);
    setBuilt();
}

void SMActivityCell::refresh() {
    SMCell::refresh();
    _labTitle->setText(_msg.smTitle);
    loadPicture(_ivPoster, QStringLiteral("com_addpicture_big"), QSizeF(205, chat::kActivityPosterHeight),
                false, true);
    setNeedsLayout();
}

void SMActivityCell::layoutSubviews() {
    SMCell::layoutSubviews();
    if (!isBuilt()) return;
    const double yc = layoutText();
    // The title keeps its line even when empty, unlike titleLine on post and shop cards.
    _labTitle->setFrame(QRectF(15, yc + 20, 205, l(14)));
    const double top = _labTitle->frame().bottom();
    // Without a picture the poster collapses onto the title's bottom edge and the gap of 10 goes
    // with it, so the bubble closes right after the title.
    _ivPoster->setFrame(_msg.smImageurl.isEmpty() ? QRectF(15, top, 0, 0)
                                                  : QRectF(15, top + 10, 205, chat::kActivityPosterHeight));
    layoutBubble(yc, _ivPoster->frame().bottom());
}

SMSubjectCell::SMSubjectCell(const QString& reuseIdentifier) : SMCell(reuseIdentifier) {
    _labTitle = kindLabel(_ctnContent, 14, Qt::black);
    _labTitle->setTextAlignment(pf::TextAlignment::Center);
    _ivPoster = poster(_ctnContent);
    _ivPoster->setContentMode(pf::ContentMode::AspectFit);
    setBuilt();
}

void SMSubjectCell::refresh() {
    SMCell::refresh();
    _labTitle->setText(_msg.smTitle);
    // The height constant appears here and in layoutSubviews; both must stay the same, or the
    // picture is prepared for another box than the one it is shown in.
    loadPicture(_ivPoster, QStringLiteral("com_addpicture_big"), QSizeF(205, chat::kSubjectPosterHeight),
                false, true);
    setNeedsLayout();
}

void SMSubjectCell::layoutSubviews() {
    SMCell::layoutSubviews();
    if (!isBuilt()) return;
    const double yc = layoutText();
    _labTitle->setFrame(QRectF(15, yc + 20, 205, l(14)));
    const double top = _labTitle->frame().bottom();
    // An empty smImageurl leaves a frame of no height at top, so the block's bottom is then the
    // title's.
    _ivPoster->setFrame(_msg.smImageurl.isEmpty() ? QRectF(15, top, 0, 0)
                                                  : QRectF(15, top + 10, 205, chat::kSubjectPosterHeight));
    layoutBubble(yc, _ivPoster->frame().bottom());
}

SMCircleCell::SMCircleCell(const QString& reuseIdentifier, bool user)
    : SMCell(reuseIdentifier), _isUser(user) {
    _ivHead2 = poster(_ctnContent);
    _ivHead2->setCornerRadius(5);
    _ivHead2->setClipsToBounds(true);
    _labName2 = kindLabel(_ctnContent, 14, Qt::black);
    const QColor grey = UIColorHex::hexChangeFloat(chat::kCardSummaryColor);
    _labMemberNum = kindLabel(_ctnContent, 12, grey);
    _labPostNum = kindLabel(_ctnContent, 12, grey);
    _labPostNum->setTextAlignment(pf::TextAlignment::Right);
    setBuilt();
}

void SMCircleCell::refresh() {
    SMCell::refresh();
    _labName2->setText(_msg.smTitle);
    // The first count is fans for a user and members for a circle. A negative count shows as 0.
    const int first = std::max(0, _isUser ? _msg.smFans : _msg.smMembers);
    _labMemberNum->setText((_isUser ? QStringLiteral("粉丝：%1") : QStringLiteral("成员：%1")).arg(first));
    // The cast gives std::max two arguments of one type, which its template deduction requires.
    _labPostNum->setText(QStringLiteral("帖子：%1").arg(std::max(0, static_cast<int>(_msg.smPosts))));
    // A user's head comes through the head cache with no placeholder name, since the fallback
    // below covers it; a circle names its placeholder here.
    loadPicture(_ivHead2, _isUser ? QString() : QStringLiteral("circle_ic_defaultavatar_140"), QSizeF(35, 35),
                _isUser, false);
    // Must follow loadPicture: only a user card still without an image gets the default head,
    // chosen by a Chatter whose gender is "1".
    if (_isUser && _ivHead2->image().isNull()) {
        Chatter male;
        male.f_gender = QStringLiteral("1");
        _ivHead2->setImage(chatterHead(male));
    }
    setNeedsLayout();
}

void SMCircleCell::layoutSubviews() {
    SMCell::layoutSubviews();
    if (!isBuilt()) return;
    const double yc = layoutText();
    _ivHead2->setFrame(QRectF(15, yc + 20, 35, 35));
    _labName2->setFrame(QRectF(60, yc + 20, 160, l(14)));
    // The counts sit on the head's lower edge, at yc + 55. Both labels share one frame from 60 to
    // 220; the first is left at its default alignment and the post count is right-aligned, so two
    // long counts could meet in the middle.
    const double bottom = _ivHead2->frame().bottom();
    _labMemberNum->setFrame(QRectF(60, bottom - l(12), 160, l(12)));
    _labPostNum->setFrame(QRectF(60, bottom - l(12), 160, l(12)));
    layoutBubble(yc, bottom, !_isUser);
}

SMHypelinkCell::SMHypelinkCell(const QString& reuseIdentifier) : SMCell(reuseIdentifier) {
    _labLinker = kindLabel(_ctnContent, 12, UIColorHex::hexChangeFloat(chat::kCardLinkColor));
    _labLinker->setNumberOfLines(0);
    setBuilt();
}

void SMHypelinkCell::refresh() {
    SMCell::refresh();
    _labLinker->setText(_msg.smContent);
    setNeedsLayout();
}

void SMHypelinkCell::layoutSubviews() {
    SMCell::layoutSubviews();
    if (!isBuilt()) return;
    const double yc = layoutText();
    // A line limit of 0 means no limit, matching setNumberOfLines(0), so the bubble grows with the
    // link.
    const double h = GXChatTextMetrics::heightWithString(_labLinker->text(), _labLinker->font(), 205, 0, 2);
    _labLinker->setFrame(QRectF(15, yc + 20, 205, h));
    layoutBubble(yc, _labLinker->frame().bottom(), false);
}

SMShopCell::SMShopCell(const QString& reuseIdentifier) : SMCell(reuseIdentifier) {
    _labTitle = kindLabel(_ctnContent, 14, Qt::black);
    _ivPoster = poster(_ctnContent);
    _labInfo = kindLabel(_ctnContent, 13, UIColorHex::hexChangeFloat(chat::kCardSummaryColor));
    _labInfo->setNumberOfLines(2);
    _labPrice = kindLabel(_ctnContent, 11, UIColorHex::hexChangeFloat(chat::kCardPriceColor));
    setBuilt();
}

void SMShopCell::refresh() {
    SMCell::refresh();
    _labTitle->setText(_msg.smTitle);
    _labInfo->setText(_msg.smContent);
    _labPrice->setText(priceText(_msg));
    loadPicture(_ivPoster, QStringLiteral("com_addpicture_big"), QSizeF(60, 45), false, true);
    setNeedsLayout();
}

void SMShopCell::layoutSubviews() {
    SMCell::layoutSubviews();
    if (!isBuilt()) return;
    const double yc = layoutText();
    const double yt = titleLine(_labTitle, yc);
    // Unlike the post card, the poster keeps its 60 × 45 frame when smImageurl is empty, so the
    // text column always starts at 85 and the block always ends at yt + 55.
    _ivPoster->setFrame(QRectF(15, yt + 10, 60, 45));
    fitPoster(_ivPoster);
    const double infoHeight =
        GXChatTextMetrics::heightWithString(_labInfo->text(), _labInfo->font(), 135, 2, 0);
    // Capped at two lines of the 13 pt font, whatever the measurement returns.
    _labInfo->setFrame(QRectF(85, yt + 10, 135, std::min(infoHeight, 2 * l(13))));
    // Hung from the poster's bottom edge, so the price stays in place whether the info takes one
    // line or two.
    _labPrice->setFrame(QRectF(85, _ivPoster->frame().bottom() - l(11), 135, l(11)));
    layoutBubble(yc, _ivPoster->frame().bottom());
}

SMGradeQueryCell::SMGradeQueryCell(const QString& reuseIdentifier) : SMCell(reuseIdentifier) {
    // With the bubble out of touch handling, a tap on it goes to the row.
    _ctnContent->setUserInteractionEnabled(false);
    _ivLine->setHidden(true);
    setBuilt();
}

void SMGradeQueryCell::layoutSubviews() {
    SMCell::layoutSubviews();
    if (!isBuilt()) return;
    const double yc = layoutText();
    // There is no block of its own, so it ends where the text ends: yb equals yc.
    layoutBubble(yc, yc);
}

#include "moc_SMCellKinds.cpp"
