/*
 * Builds a table row with a centred label, a plain view as its selected background and a thin line
 * at the bottom. Colours and views are set once in the constructor; only the line's frame depends
 * on the cell's size, so it is worked out again on each layout pass.
 */
#include "kit/CellYear.h"

#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/Label.h"

namespace {
constexpr double kYearCellFont = 14;
constexpr char kYearCellText[] = "4f4f4f";
constexpr char kYearCellSelected[] = "31393b";
constexpr char kYearCellLine[] = "dddddd";
constexpr double kYearCellLineHeight = 0.5;
}  // namespace

CellYear::CellYear(const QString& reuseIdentifier, QWidget* parent)
    : pf::TableViewCell(Style::Default, reuseIdentifier, parent) {
    setBackgroundColor(Qt::transparent);
    contentView()->setBackgroundColor(Qt::transparent);
    pf::Label* label = textLabel();
    label->setFont(pf::Font::systemFont(kYearCellFont));
    label->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(kYearCellText)));
    label->setTextAlignment(pf::TextAlignment::Center);
    label->setHighlightedTextColor(Qt::white);
    auto* selected = new pf::View(QRectF());
    selected->setBackgroundColor(UIColorHex::hexChangeFloat(QString::fromLatin1(kYearCellSelected)));
    setSelectedBackgroundView(selected);
    // The line is a child of the cell itself, not of the content view, and has no size until the
    // first layout after this.
    _separator = new pf::View(QRectF(), this);
    _separator->setBackgroundColor(UIColorHex::hexChangeFloat(QString::fromLatin1(kYearCellLine)));
}

CellYear* CellYear::cellWithReuseIdentifier(const QString& reuseIdentifier) {
    // No parent is passed, so the caller has to place the cell in a view hierarchy or delete it.
    return new CellYear(reuseIdentifier);
}

void CellYear::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    if (!_separator) return;  // a layout while the cell is being built
    const QRectF b = bounds();
    // The line's lower edge meets the cell's: at a height of 44 it starts at 43.5 and is 0.5 high.
    _separator->setFrame(QRectF(0, b.height() - kYearCellLineHeight, b.width(), kYearCellLineHeight));
    bringSubviewToFront(_separator);
}

#include "moc_CellYear.cpp"
