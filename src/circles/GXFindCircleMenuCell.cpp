/*
 * Lays out a two-line category row at fixed positions, with a divider and grey selection, and lets
 * setName replace both texts together.
 */
#include "circles/GXFindCircleMenuCell.h"

#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/Label.h"

// The vertical positions form one stack: name from 10 to 28, description from 33 to 48, divider
// from 54 to 55. Changing a font or height means checking the others, and the row's height must
// reach 55 to contain the divider.
GXFindCircleMenuCell::GXFindCircleMenuCell(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent),
      _nameLabel(new pf::Label(QRectF(10, 10, 300, 18), contentView())),
      _descLabel(new pf::Label(QRectF(10, 33, 300, 15), contentView())) {
    _nameLabel->setFont(pf::Font::systemFont(16));
    _descLabel->setFont(pf::Font::systemFont(10));
    _descLabel->setTextColor(UIColorHex::hexChangeFloat(QStringLiteral("b4b4b4")));
    _descLabel->setHighlightedTextColor(Qt::white);
    auto* line = new pf::View(QRectF(0, 54, 320, 1), contentView());
    line->setBackgroundColor(UIColorHex::hexChangeFloat(QStringLiteral("dddddd")));
    setSelectionStyle(SelectionStyle::Gray);
}

void GXFindCircleMenuCell::setName(const QString& name, const QString& desc) {
    _nameLabel->setText(name);
    _descLabel->setText(desc);
}

#include "moc_GXFindCircleMenuCell.cpp"
