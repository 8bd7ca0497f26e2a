/*
 * Shows a goods comment in a row whose height depends on its text. The constructor creates and
 * styles the views, setCommentItem copies the item and fills them, and layoutSubviews then stacks
 * them from top to bottom using measured text sizes. The static height method adds up the same
 * parts without needing a cell, so it and the layout must change together. A tap on the goods
 * button passes the goods id to the delegate.
 */
#include "takeaway/shop/ShopCommentCell.h"

#include "kit/GXCachedImageView.h"
#include "kit/NSDateExtend.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/TakeawayText.h"
#include "takeaway/goods/GoodsRowLook.h"
#include "takeaway/shop/ShopPageMetrics.h"
#include "takeaway/shop/ShopPageText.h"

namespace M = ShopPageMetrics;

namespace {

// A null item and an author without a department both give an empty string, which the height and
// the layout treat as no department line.
QString departmentOf(const commerce::GoodsComment* item) {
    return item ? item->customer.departmentName : QString();
}

// Measures with the label's own font and width, and serves both the row height and the label's
// frame, so the two agree. An empty comment takes no height.
double commentHeight(const QString& comment) {
    if (comment.isEmpty()) return 0;
    return pf::Font::sizeOfText(comment, pf::Font::systemFont(M::kCommentFont),
                                QSizeF(M::kCommentWidth, pf::Font::kUnbounded))
        .height();
}

}  // namespace

ShopCommentCell::ShopCommentCell(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent),
      _iconView(new GXCachedImageView(M::kAvatar)),
      _nameLabel(new pf::Label(M::kNickname)),
      _tagLabel(new pf::Label()),
      _timeLabel(new pf::Label()),
      _commentLabel(new pf::Label()),
      _starView(new pf::Label(M::kCommentStars)),
      _goodsButton(new pf::Button()),
      _lineView(new pf::ImageView(pf::Image::named(QStringLiteral("com_bg_line.png")))) {
    setBackgroundColor(Qt::transparent);
    setBackgroundView(new pf::ImageView(shoptext::rowBackground("com_bg_list_2_normal.png")));
    // The pressed picture sits inside a transparent holder, so layoutSubviews can give it its own
    // x and width within the selected background.
    auto* pressedHolder = new pf::View();
    pressedHolder->setBackgroundColor(Qt::transparent);
    auto* pressed = new pf::ImageView(shoptext::rowBackground("com_bg_list_2_pressed.png"));
    pressedHolder->addSubview(pressed);
    setSelectedBackgroundView(pressedHolder);
    const pf::Image head = pf::Image::named(QStringLiteral("com_bg__touxiang_normal.png"));
    // Added before _iconView with the same frame, so the avatar covers it.
    auto* frame = new pf::ImageView(head);
    frame->setFrame(M::kAvatar);
    contentView()->addSubview(frame);
    _iconView->setDefaultImage(head);
    _nameLabel->setFont(pf::Font::systemFont(M::kNicknameFont));
    _nameLabel->setTextColor(shoptext::colour(M::kNicknameColour));
    _tagLabel->setFont(pf::Font::systemFont(M::kDepartmentFont));
    _tagLabel->setTextColor(shoptext::colour(M::kDepartmentColour));
    TakeawayText::shrinkToFit(_tagLabel);
    _timeLabel->setFont(pf::Font::systemFont(M::kTimeFont));
    _timeLabel->setTextColor(shoptext::colour(M::kTimeColour));
    _timeLabel->setTextAlignment(pf::TextAlignment::Right);
    _commentLabel->setFont(pf::Font::systemFont(M::kCommentFont));
    _commentLabel->setTextColor(shoptext::colour(M::kCommentColour));
    // Zero means no limit on lines; the frame height comes from commentHeight.
    _commentLabel->setNumberOfLines(0);
    _commentLabel->setLineBreakMode(pf::LineBreakMode::WordWrap);
    _starView->setFont(pf::Font::systemFont(M::kStarsFont));
    _starView->setTextColor(shoptext::colour(M::kStarsRestColour));
    _starView->setTextAlignment(pf::TextAlignment::Center);
    _goodsButton->titleLabel()->setFont(pf::Font::systemFont(M::kGoodsButtonFont));
    _goodsButton->setTitleColor(Qt::white);
    _goodsButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { goodsButtonClick(); });
    for (pf::Label* label : {_nameLabel, _tagLabel, _timeLabel, _commentLabel, _starView})
        label->setBackgroundColor(Qt::transparent);
    for (pf::View* v : std::initializer_list<pf::View*>{_iconView, _nameLabel, _tagLabel, _timeLabel,
                                                        _commentLabel, _starView, _goodsButton, _lineView})
        contentView()->addSubview(v);
    // Gives the button a background from the start: index 2 is the red picture until the row's own
    // position is set.
    setIndex(2);
}

QString ShopCommentCell::goodsButtonPicture(int index) {
    static const char* const kPictures[] = {"com_bg_yellow.png", "com_bg_green.png", "com_bg_red.png"};
    // In C++ the remainder of a negative number is negative or zero, so 3 is added and the
    // remainder taken again: -1 gives -1, then 2, the red picture; 4 gives 1, the green one.
    return QString::fromLatin1(kPictures[((index % 3) + 3) % 3]);
}

void ShopCommentCell::setIndex(int index) {
    _index = index;
    _goodsButton->setBackgroundImage(
        pf::Image::named(goodsButtonPicture(index)).stretchable(M::kGoodsButtonCap, M::kGoodsButtonCap));
}

void ShopCommentCell::setCommentItem(const commerce::GoodsComment& item) {
    // The copy is taken first and the views are filled from it, so the caller's item need not
    // outlive the call.
    _commentItem = item;
    const commerce::Customer& customer = _commentItem.customer;
    GoodsRowLook::showPicture(_iconView,
                              TakeawayService::pictureAddress(M::kAvatarFileType, customer.avatarId));
    _nameLabel->setText(customer.nickname);
    _tagLabel->setText(departmentOf(&_commentItem));
    // The stored time is divided by 1000.0 as a double, so the fraction survives: 1500 becomes
    // 1.5.
    _timeLabel->setText(NSDateExtend::relativeTimeWithInterval(double(_commentItem.commentTime) / 1000.0));
    _commentLabel->setText(_commentItem.comment);
    // The text is the same for every score; the runs alone express the score.
    _starView->setText(shoptext::fiveStars());
    _starView->setRuns(shoptext::starRuns(_commentItem.score));
    _goodsButton->setTitle(_commentItem.goods.name);
    // The frames depend on the texts just set, so they have to be worked out again.
    setNeedsLayout();
}

void ShopCommentCell::goodsButtonClick() {
    // An id of 0 counts as no goods, and the tap is then dropped.
    if (_delegate && _commentItem.goods.id != 0) _delegate->commentCellDidClickGoods(_commentItem.goods.id);
}

double ShopCommentCell::heightForCommentCell(const commerce::GoodsComment* item) {
    // A null item gets the height of a row with neither comment text nor department.
    if (!item) return M::kCommentRowBase;
    return M::kCommentRowBase + commentHeight(item->comment) +
           (departmentOf(item).isEmpty() ? 0 : M::kDepartmentExtra);
}

void ShopCommentCell::layoutSubviews() {
    GXCell::layoutSubviews();
    if (auto* pressed = selectedBackgroundView()) {
        // first() needs a non-empty list, and the selected background may have been replaced by a
        // view without children.
        if (!pressed->subviews().isEmpty())
            pressed->subviews().first()->setFrame(QRectF(M::kPressedX, 0, M::kPressedWidth, height()));
    }
    const QFont nameFont = _nameLabel->font();
    // The width is capped at that of kNickname, then rounded up so that a fraction does not cut
    // the last character: 40.2 becomes 41.
    const double nameWidth =
        std::min(pf::Font::widthOfText(_nameLabel->text(), nameFont), M::kNickname.width());
    _nameLabel->setFrame(
        QRectF(M::kNickname.x(), M::kNickname.y(), std::ceil(nameWidth), M::kNickname.height()));
    // The right edge stays at kTimeRight, so a longer time text grows to the left.
    const double timeWidth = std::ceil(pf::Font::widthOfText(_timeLabel->text(), _timeLabel->font()));
    _timeLabel->setFrame(QRectF(M::kTimeRight - timeWidth, M::kTimeTop, timeWidth, M::kDepartmentHeight));
    const double nameBottom = _nameLabel->frame().bottom();
    // With a department the comment starts 3 + kDepartmentHeight + 3 below the name; without one
    // the label collapses to zero height and the comment starts 3 below. kDepartmentExtra accounts
    // for this difference in the row height.
    if (!_tagLabel->text().isEmpty())
        _tagLabel->setFrame(QRectF(M::kCommentX, nameBottom + 3, M::kDepartmentWidth, M::kDepartmentHeight));
    else
        _tagLabel->setFrame(QRectF(M::kCommentX, nameBottom, M::kDepartmentWidth, 0));
    _commentLabel->setFrame(QRectF(M::kCommentX, _tagLabel->frame().bottom() + 3, M::kCommentWidth,
                                   commentHeight(_commentLabel->text())));
    const QString goods = _goodsButton->title();
    const double goodsWidth = pf::Font::widthOfText(goods, _goodsButton->titleLabel()->font());
    // The button follows the comment's bottom edge. Its width is the text plus padding until the
    // text passes kGoodsButtonTextLimit, and from there it is fixed at kGoodsButtonWidest.
    _goodsButton->setFrame(QRectF(
        M::kGoodsButtonX, _commentLabel->frame().bottom() + 7,
        goodsWidth > M::kGoodsButtonTextLimit ? M::kGoodsButtonWidest : goodsWidth + M::kGoodsButtonPadding,
        M::kGoodsButtonHeight));
    // The rule is placed by the computed height, not the cell's current one, so it starts 1 above
    // the bottom of the row the table was told to expect.
    const double rowHeight = heightForCommentCell(&_commentItem);
    _lineView->setFrame(
        QRectF(M::kCommentRule.x(), rowHeight - 1, M::kCommentRule.width(), M::kCommentRule.height()));
}

#include "moc_ShopCommentCell.cpp"
