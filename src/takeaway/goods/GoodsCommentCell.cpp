/*
 * Shows one comment in a reusable row. The constructor creates the views once, setAssessingItem
 * copies a comment into them and asks for a layout, and layoutSubviews measures the texts and
 * places each view from the one before it. The row's height comes separately from GoodsText,
 * before any cell is laid out, so spacing changed in the layout has to be matched there.
 */
#include "takeaway/goods/GoodsCommentCell.h"
#include "takeaway/goods/GoodsRowLook.h"

#include "kit/GXCachedImageView.h"
#include "kit/UIColorHex.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/goods/GoodsText.h"
#include "takeaway/goods/TakeawayGoodsMetrics.h"

#include <algorithm>

namespace {

namespace GM = TakeawayGoodsMetrics;

pf::Label* label(pf::View* parent, const QRectF& frame, double size, const char* colour) {
    auto* l = new pf::Label(frame, parent);
    l->setFont(pf::Font::systemFont(size));
    l->setTextColor(GoodsRowLook::hex(colour));
    return l;
}

}  // namespace

// Frames given here for the name, badge, time, stars, comment and line are only starting values
// that layoutSubviews replaces; the avatar and the department label keep theirs. The line view is
// created last because the layout takes its presence as the sign that the other views exist.
GoodsCommentCell::GoodsCommentCell(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    setBackgroundView(new pf::ImageView(GoodsRowLook::capped("com_bg_list_2_normal", 4, 0, 4, 0)));
    setSelectedBackgroundView(new pf::ImageView(GoodsRowLook::capped("com_bg_list_2_pressed", 4, 0, 4, 0)));
    const pf::Image head = pf::Image::named(QStringLiteral("com_bg__touxiang_normal"));
    _frameView = new pf::ImageView(QRectF(11, 7, 51, 51), contentView());
    _frameView->setImage(head);
    // Lies exactly over the frame view, which shows the same placeholder head.
    _iconView = new GXCachedImageView(QRectF(11, 7, 51, 51), contentView());
    _iconView->setDefaultImage(head);
    _nameLabel = label(contentView(), QRectF(68, 8, 40, 15), 12, "b59779");
    _certLabel = label(contentView(), QRectF(118, 8, 100, 15), 10, "ffffff");
    _certLabel->setBackgroundColor(GoodsRowLook::hex("f3492f"));
    _certLabel->setTextAlignment(pf::TextAlignment::Center);
    _timeLabel = label(contentView(), QRectF(227, 6, 80, 15), 12, "bababa");
    _timeLabel->setTextAlignment(pf::TextAlignment::Right);
    _tagLabel = label(contentView(), QRectF(68, 24, 200, 15), 11, "bababa");
    _starLabel = label(contentView(), QRectF(68, 24, 200, 15), 11, "bababa");
    _commentLabel = label(contentView(), QRectF(68, 40, 240, 20), GM::kCommentFont, GM::kNameColour);
    _commentLabel->setNumberOfLines(0);
    _lineView = new pf::ImageView(QRectF(7, 74, 306, 1), contentView());
    _lineView->setImage(pf::Image::named(QStringLiteral("com_bg_line")));
}

double GoodsCommentCell::heightForCommentCell(const commerce::GoodsComment& comment) {
    return GoodsText::commentHeight(comment);
}

// Both the filling and the layout ask this, so the department label's visibility and the room kept
// for it can't disagree.
bool GoodsCommentCell::hasDepartment() const { return !_assessingItem.customer.departmentName.isEmpty(); }

// The cell is reused for other comments, so the badge and the department are hidden or shown again
// on each call; a stale text may stay in a hidden label. The texts are read from the stored copy,
// not from the argument.
void GoodsCommentCell::setAssessingItem(const commerce::GoodsComment& comment) {
    _assessingItem = comment;
    const commerce::Customer& user = _assessingItem.customer;
    const qint64 avatar = user.avatarId;
    // An avatar id of 0 or below gives an empty address instead of a request for a picture that
    // has no id.
    GoodsRowLook::showPicture(
        _iconView, avatar > 0 ? TakeawayService::pictureAddress(GM::kUserAvatarType, avatar) : QString());
    _nameLabel->setText(user.nickname);
    const bool certified = user.hasCertificate;
    _certLabel->setHidden(!certified);
    if (certified) _certLabel->setText(user.certificate);
    _tagLabel->setHidden(!hasDepartment());
    if (hasDepartment()) _tagLabel->setText(user.departmentName);
    // The comment time is in milliseconds and is passed on in seconds, fraction kept: 1500 becomes
    // 1.5.
    _timeLabel->setText(GoodsText::relativeTime(double(_assessingItem.commentTime) / 1000.0));
    const GoodsText::Styled stars =
        GoodsText::stars(_assessingItem.score, GoodsRowLook::hex("bababa"), QStringLiteral("评价 :  "),
                         pf::Font::boldSystemFont(8), true);
    // The runs index into this very text, so the two are replaced together.
    _starLabel->setText(stars.text);
    _starLabel->setRuns(stars.runs);
    _commentLabel->setText(_assessingItem.comment);
    setNeedsLayout();
}

void GoodsCommentCell::setShowLine(bool show) {
    _showLine = show;
    _lineView->setHidden(!show);
}

// Works from left to right in the top row and then downwards, so the order of the steps matters:
// the badge needs the name's new frame, the comment needs the star row's top, and the line needs
// the comment's bottom.
void GoodsCommentCell::layoutSubviews() {
    GXCell::layoutSubviews();
    if (!_lineView) return;  // still being built
    const double nameWidth =
        std::min(GM::kCommentNameMaxWidth, pf::Font::widthOfText(_nameLabel->text(), _nameLabel->font()));
    _nameLabel->setFrame(QRectF(68, 6, nameWidth, 15));
    // The badge starts 4 after the name and is 6 wider than its centred text, which leaves 3 on
    // either side.
    if (!_certLabel->isHidden())
        _certLabel->setFrame(QRectF(_nameLabel->frame().right() + 4, 6,
                                    pf::Font::widthOfText(_certLabel->text(), _certLabel->font()) + 6, 13));
    const double timeWidth = pf::Font::widthOfText(_timeLabel->text(), _timeLabel->font());
    // Keeps the right edge at 307 whatever the text: a time 60 wide starts at 247.
    _timeLabel->setFrame(QRectF(307 - timeWidth, 6, timeWidth, 15));
    // With a department the stars go below it, at 24 + 18 = 42; without one they move up to 27.
    // The comment then starts at 60 or 45, and a comment 30 high without a department puts the
    // line at 45 + 30 + 9.5 = 84.5.
    const double starTop = hasDepartment() ? _tagLabel->frame().top() + 18 : 27;
    _starLabel->setFrame(QRectF(68, starTop, 200, 15));
    const double commentHeight = _commentLabel->text().isEmpty()
                                     ? 0
                                     : pf::Font::sizeOfText(_commentLabel->text(), _commentLabel->font(),
                                                            QSizeF(GM::kCommentWidth, pf::Font::kUnbounded))
                                           .height();
    _commentLabel->setFrame(QRectF(68, starTop + 18, GM::kCommentWidth, commentHeight));
    _lineView->setFrame(QRectF(7, _commentLabel->frame().bottom() + 9.5, 306, 0.5));
    _lineView->setHidden(!_showLine);
}

#include "moc_GoodsCommentCell.cpp"
