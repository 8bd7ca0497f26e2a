/*
 * Builds the rows of the activity detail tables and places their parts. Each constructor creates
 * the subviews once and adds them to the content view; what varies from row to row is set later
 * through the accessors. Parts that depend on the row's size get their frames in layoutSubviews,
 * which calls the base layout first and leaves subviews alone while they are still null. The
 * location row builds on the plain fact row: it lets that layout run, then reads the title and
 * arrow frames to place the value again.
 */
#include "activities/ActivityDetailCells.h"

#include "activities/ActivitiesMetrics.h"
#include "kit/GXCachedImageView.h"
#include "platform/Button.h"
#include "platform/Control.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "postmodels/CommentView.h"

namespace {

// The label comes back without frame, text or parent; the cells set the first two in their
// constructor, their layout or from outside, and adding it to the content view gives it an owner.
pf::Label* label(double size, const QColor& colour) {
    auto* l = new pf::Label();
    l->setFont(pf::Font::systemFont(size));
    l->setTextColor(colour);
    l->setBackgroundColor(Qt::transparent);
    return l;
}

pf::ImageView* line() {
    auto* v = new pf::ImageView();
    v->setBackgroundColor(ActivitiesMetrics::kLine);
    return v;
}

}  // namespace

CellBasicHeader::CellBasicHeader(const QString& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    _imgvBill = new GXCachedImageView(QRectF(20, 20, 280, 110));
    contentView()->addSubview(_imgvBill);
    _imgvOfficial = new pf::ImageView(QRectF(20, 140, 24, 18));
    _imgvOfficial->setImage(pf::Image::named(QStringLiteral("user_ic_official")));
    contentView()->addSubview(_imgvOfficial);
    _labTitle = label(16, Qt::black);
    _labTitle->setNumberOfLines(0);
    // The title starts at 50, right of the official mark that ends at 20 + 24 = 44, and its height
    // of 43 ends at 183, 5 above the creator line.
    _labTitle->setFrame(QRectF(50, 140, 240, 43));
    contentView()->addSubview(_labTitle);
    _labCreator = label(13, ActivitiesMetrics::kGreyText);
    _labCreator->setFrame(QRectF(20, 188, 140, 21));
    contentView()->addSubview(_labCreator);
    _labTime = label(13, ActivitiesMetrics::kGreyText);
    _labTime->setTextAlignment(pf::TextAlignment::Right);
    _labTime->setFrame(QRectF(160, 188, 140, 21));
    contentView()->addSubview(_labTime);
    _ivLine = line();
    contentView()->addSubview(_ivLine);
}

void CellBasicHeader::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    if (!_ivLine) return;
    _ivLine->setFrame(QRectF(10, bounds().height() - 0.5, bounds().width() - 20, 0.5));
}

CellForActivityBasic::CellForActivityBasic(const QString& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    setClipsToBounds(true);
    // A clear row that turns white, inside the margins, while it is pressed.
    auto* background = new pf::View();
    background->setBackgroundColor(Qt::transparent);
    setBackgroundView(background);
    auto* selected = new pf::View();
    selected->setBackgroundColor(Qt::white);
    setSelectedBackgroundView(selected);
    _labTitle = label(14, ActivitiesMetrics::kGreyText);
    contentView()->addSubview(_labTitle);
    _labValue = label(14, ActivitiesMetrics::kGreyText);
    // A long value shrinks down to three quarters of its font to fit.
    _labValue->setAdjustsFontSizeToFitWidth(true);
    _labValue->setMinimumFontSize(14 * 0.75);
    contentView()->addSubview(_labValue);
    _ivArrow = new pf::ImageView();
    _ivArrow->setImage(pf::Image::named(QStringLiteral("com_arrows_right")));
    contentView()->addSubview(_ivArrow);
    _ivLine = line();
    contentView()->addSubview(_ivLine);
}

void CellForActivityBasic::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    // The constructor creates the line last, so once it exists the other subviews used here do
    // too.
    if (!_ivLine) return;
    const double w = bounds().width();
    const double h = bounds().height();
    const QRectF inside = bounds().adjusted(10, 0, -10, 0);
    if (backgroundView()) backgroundView()->setFrame(inside);
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(inside);
    const QSizeF arrow = _ivArrow->image().size();
    // The arrow keeps its image's own size and ends 20 from the right. With an image 10 wide in a
    // row of 320 it starts at 290, and the value gets 290 - 55 = 235; max keeps that width from
    // going negative in a very narrow row. A hidden arrow still holds its room.
    const double arrowX = w - 20 - arrow.width();
    _ivArrow->setFrame(QRectF(arrowX, (h - arrow.height()) / 2, arrow.width(), arrow.height()));
    _labTitle->setFrame(QRectF(14, 0, 40, h));
    _labValue->setFrame(QRectF(55, 0, std::max(0.0, arrowX - 55), h));
    _ivLine->setFrame(QRectF(10, h - 0.5, w - 20, 0.5));
}

CellForActivityBasicLocation::CellForActivityBasicLocation(const QString& reuseIdentifier)
    : CellForActivityBasic(reuseIdentifier) {
    _ivLocation = new pf::ImageView();
    _ivLocation->setImage(pf::Image::named(QStringLiteral("circle_ic_location")));
    contentView()->addSubview(_ivLocation);
}

// The base layout must run first, since the title and arrow frames are read here. The value is cut
// to the width of its text so that the mark can follow it. The 26 kept free is 5 before the mark,
// 16 for it and 5 after: with the arrow at 290 the value starts at 55 and has at most 209, ending
// at 264, and the mark takes 269 to 285.
void CellForActivityBasicLocation::layoutSubviews() {
    CellForActivityBasic::layoutSubviews();
    if (!_ivLocation) return;
    const double h = bounds().height();
    const double x = _labTitle->frame().right() + 1;
    const double room = std::max(0.0, _ivArrow->frame().left() - 26 - x);
    const double width = std::min(room, pf::Font::widthOfText(_labValue->text(), _labValue->font()));
    _labValue->setFrame(QRectF(x, 0, width, h));
    _ivLocation->setFrame(QRectF(_labValue->frame().right() + 5, (h - 16) / 2, 16, 16));
    // This follows the text as it is at layout time, so a reused row needs a new layout after its
    // value changes.
    _ivLocation->setHidden(_labValue->text().isEmpty());
}

CellForActivityNoComments::CellForActivityNoComments(const QString& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    _labTitle = label(17, Qt::black);
    _labTitle->setTextAlignment(pf::TextAlignment::Center);
    _labTitle->setText(QStringLiteral("暂无评论"));
    contentView()->addSubview(_labTitle);
}

void CellForActivityNoComments::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    if (_labTitle) _labTitle->setFrame(bounds().adjusted(20, 0, -20, 0));
}

CellPhotos::CellPhotos(const QString& reuseIdentifier) : pf::TableViewCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    _labTitle = label(12, ActivitiesMetrics::kHeaderText);
    _labTitle->setTextAlignment(pf::TextAlignment::Center);
    contentView()->addSubview(_labTitle);
    _btnMore = new pf::Button(QRectF(235, 29, ActivitiesMetrics::kPhotoSize, ActivitiesMetrics::kPhotoSize));
    _btnMore->setBackgroundImage(pf::Image::named(QStringLiteral("activity_bt_all_normal")));
    _btnMore->setBackgroundImage(pf::Image::named(QStringLiteral("activity_bt_all_preesed")),
                                 pf::Control::Highlighted);
    contentView()->addSubview(_btnMore);
    _labNoPhoto = label(17, Qt::black);
    _labNoPhoto->setTextAlignment(pf::TextAlignment::Center);
    _labNoPhoto->setText(QStringLiteral("暂无照片"));
    contentView()->addSubview(_labNoPhoto);
}

void CellPhotos::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    // The no-photo label is created last, so its presence means the title used below exists as
    // well.
    if (!_labNoPhoto) return;
    _labTitle->setFrame(QRectF(20, 0, bounds().width() - 40, 20));
    // It covers the whole row, title included, and nothing here hides it: whoever fills the row
    // decides when it shows.
    _labNoPhoto->setFrame(bounds());
}

CellForActivityComments::CellForActivityComments(const QString& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    // The white background is added before the comment so that it lies beneath it. layoutSubviews
    // does not resize it, so its height of 20 stands until it is changed through imgvBg().
    _imgvBg = new pf::ImageView(QRectF(10, 0, 300, 20));
    _imgvBg->setBackgroundColor(Qt::white);
    contentView()->addSubview(_imgvBg);
    _viewComment = new CommentView(QRectF(10, 0, 300, 20));
    _viewComment->setBackgroundColor(Qt::transparent);
    _viewComment->setType(4);
    contentView()->addSubview(_viewComment);
}

void CellForActivityComments::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    // Inset by 10 on the sides and 20 from the top; the comment keeps its full height down to the
    // row's bottom (a view here clips what would stand out below it).
    if (_viewComment) _viewComment->setFrame(bounds().adjusted(10, 20, -10, 0));
}

#include "moc_ActivityDetailCells.cpp"
