/*
 * Builds the rows of an event's intro. The base cell makes a name label at x 20 and a value label
 * at x 100, and its layout pass frames the backgrounds and the accessory. The two derived cells
 * run the base constructor first and then add labels of their own. In the two-line cell the
 * virtual nameLabel() and valueLabel() lead to the new pair, so a caller holding the base type
 * fills the right labels.
 */
#include "activities/GXDirectInfoCell.h"

#include "kit/GXCell.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

#include <algorithm>
#include <cmath>

namespace {

pf::Label* infoLabel(const QRectF& frame, const QFont& font, const QColor& colour) {
    auto* label = new pf::Label(frame);
    label->setBackgroundColor(Qt::transparent);
    label->setFont(font);
    label->setTextColor(colour);
    return label;
}

}  // namespace

GXDirectInfoCell::GXDirectInfoCell(const QString& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    _nameLabel = infoLabel(QRectF(20, 15, 80, 20), pf::Font::systemFont(16), QColor(0x4f, 0x4f, 0x4f));
    contentView()->addSubview(_nameLabel);
    _valueLabel = infoLabel(QRectF(100, 15, 190, 20), pf::Font::boldSystemFont(16), Qt::black);
    contentView()->addSubview(_valueLabel);
}

void GXDirectInfoCell::setCellBgType(int type) {
    _cellBgType = type;
    setBackgroundView(GXCell::cellBGForType(type, false));
    setSelectedBackgroundView(GXCell::cellBGForType(type, true));
}

// The base lays out first, so the frames set here are the ones that remain. In a row 320 wide the
// backgrounds run from x 4 to x 316.
void GXDirectInfoCell::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    const QRectF inset = bounds().adjusted(4, 0, -4, 0);
    if (backgroundView()) backgroundView()->setFrame(inset);
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(inset);
    if (pf::View* accessory = accessoryView()) {
        QRectF frame = accessory->frame();
        frame.moveLeft(290);
        accessory->setFrame(frame);
    }
}

GXDirectTwoLineCell::GXDirectTwoLineCell(const QString& reuseIdentifier) : GXDirectInfoCell(reuseIdentifier) {
    _twoLineName = infoLabel(QRectF(20, 15, 80, 20), pf::Font::systemFont(16), QColor(0x4f, 0x4f, 0x4f));
    contentView()->addSubview(_twoLineName);
    // Both lines show: the label grows about the middle of its 40 points when the font's two lines
    // need more.
    const QFont valueFont = pf::Font::boldSystemFont(14);
    // With a line height of 17.2 two lines take 36, so 40 is kept and the label runs from y 5 to
    // 45. With 22 it is 44 high, from y 3 to 47.
    const double twoLines = std::max(40.0, 2 * std::ceil(pf::Font::lineHeight(valueFont)));
    _twoLineValue = infoLabel(QRectF(100, 25 - twoLines / 2, 190, twoLines), valueFont, Qt::black);
    _twoLineValue->setNumberOfLines(2);
    contentView()->addSubview(_twoLineValue);
}

GXDirectDescCell::GXDirectDescCell(const QString& reuseIdentifier) : GXDirectInfoCell(reuseIdentifier) {
    _descLabel = infoLabel(QRectF(20, 12, 280, 20), pf::Font::systemFont(16), Qt::black);
    _descLabel->setNumberOfLines(0);
    contentView()->addSubview(_descLabel);
}

// The font and the width of 280 must stay those of the label made in the constructor, otherwise
// the measured height no longer fits the text drawn.
double GXDirectDescCell::textHeight(const QString& text) {
    if (text.isEmpty()) return 0;
    return pf::Font::sizeOfText(text, pf::Font::systemFont(16), QSizeF(280, pf::Font::kUnbounded)).height();
}

void GXDirectDescCell::setDesc(const QString& desc) {
    _desc = desc;
    QRectF frame = _descLabel->frame();
    frame.setHeight(textHeight(desc));
    _descLabel->setFrame(frame);
    _descLabel->setText(desc);
}

#include "moc_GXDirectInfoCell.cpp"
