#include "kit/SearchResultEmptyCell.h"

#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace {
constexpr double kEmptyImageSize = 60;
constexpr double kEmptyGap = 10;
constexpr double kEmptyTitleFont = 14;
constexpr double kEmptyTitleInset = 20;
constexpr char kEmptyTitleColour[] = "a0a0a0";
}  // namespace

SearchResultEmptyCell::SearchResultEmptyCell(const QString& reuseIdentifier)
    : GXCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    _imageView = new pf::ImageView(QRectF(0, 0, kEmptyImageSize, kEmptyImageSize));
    _imageView->setImage(pf::Image::named(QStringLiteral("com_ic_empty")));
    _titleLabel = new pf::Label();
    _titleLabel->setFont(pf::Font::systemFont(kEmptyTitleFont));
    _titleLabel->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(kEmptyTitleColour)));
    _titleLabel->setTextAlignment(pf::TextAlignment::Center);
    _titleLabel->setNumberOfLines(0);
    _titleLabel->setBackgroundColor(Qt::transparent);
    contentView()->addSubview(_imageView);
    contentView()->addSubview(_titleLabel);
}

void SearchResultEmptyCell::setTitle(const QString& title) {
    _titleLabel->setText(title);
    setNeedsLayout();
}

QString SearchResultEmptyCell::title() const { return _titleLabel->text(); }

void SearchResultEmptyCell::setOffset(double offset) {
    _offset = offset;
    setNeedsLayout();
}

void SearchResultEmptyCell::layoutSubviews() {
    GXCell::layoutSubviews();
    const double width = bounds().width();
    _imageView->setFrame(QRectF((width - kEmptyImageSize) / 2, _offset, kEmptyImageSize, kEmptyImageSize));
    const double textWidth = width - 2 * kEmptyTitleInset;
    const QSizeF size = pf::Font::sizeOfText(_titleLabel->text(), _titleLabel->font(),
                                             QSizeF(textWidth, pf::Font::kUnbounded));
    _titleLabel->setFrame(
        QRectF(kEmptyTitleInset, _imageView->frame().bottom() + kEmptyGap, textWidth, size.height()));
}
