/*
 * Builds a cell whose picture carries its text, so that one vertical offset places both. The
 * constructor makes the label a child of the image view and puts the image view in the cell's
 * content view. A new offset is only stored and takes effect at the next layout pass, which
 * rebuilds the picture's frame from it.
 */
#include "kit/SearchResultEmptyCell.h"

#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace {
// Centres the picture on a 320-point-wide row: 47.5 + 225 + 47.5 = 320.
constexpr double kCloudX = 47.5;
constexpr double kCloudWidth = 225;
constexpr double kCloudHeight = 125;
constexpr double kTextY = 37;
constexpr double kTextHeight = 45;
constexpr double kTextFont = 15;
constexpr char kTextColour[] = "c1c1c1";
constexpr char kDefaultText[] = "暂无搜索结果\n换个筛选条件试试呢";
}  // namespace

SearchResultEmptyCell::SearchResultEmptyCell(const QString& reuseIdentifier)
    : GXCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    _imageView = new pf::ImageView(QRectF(kCloudX, _offset, kCloudWidth, kCloudHeight));
    _imageView->setImage(pf::Image::named(QStringLiteral("circle_chatroom_bg_2")));
    // The label's frame is relative to the picture, so moving the picture never needs a change
    // here.
    _titleLabel = new pf::Label(QRectF(0, kTextY, kCloudWidth, kTextHeight), _imageView);
    _titleLabel->setFont(pf::Font::systemFont(kTextFont));
    _titleLabel->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(kTextColour)));
    _titleLabel->setTextAlignment(pf::TextAlignment::Center);
    // The default text holds a line break, so the label must not be held to one line.
    _titleLabel->setNumberOfLines(0);
    _titleLabel->setAdjustsFontSizeToFitWidth(true);
    _titleLabel->setBackgroundColor(Qt::transparent);
    _titleLabel->setText(QString::fromUtf8(kDefaultText));
    contentView()->addSubview(_imageView);
    setBackgroundView(new pf::View());
}

void SearchResultEmptyCell::setTitle(const QString& title) { _titleLabel->setText(title); }

QString SearchResultEmptyCell::title() const { return _titleLabel->text(); }

void SearchResultEmptyCell::setOffset(double offset) {
    _offset = offset;
    setNeedsLayout();
}

void SearchResultEmptyCell::layoutSubviews() {
    GXCell::layoutSubviews();
    if (_imageView) _imageView->setFrame(QRectF(kCloudX, _offset, kCloudWidth, kCloudHeight));
}

#include "moc_SearchResultEmptyCell.cpp"
