/*
 * Sets up a plain white list row once in the constructor and places its check mark and separator
 * on each layout pass. The check mark starts hidden, and this code never shows it; whoever fills
 * the row does that through ivChecked().
 */
#include "circles/CellCircleList.h"

#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace {
constexpr double kCheckSize[2] = {23, 26};
constexpr double kCheckRight = 10;
}  // namespace

CellCircleList::CellCircleList(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent),
      _ivChecked(new pf::ImageView(QRectF(), this)),
      _ivLine(new pf::View({}, this)) {
    textLabel()->setFont(pf::Font::systemFont(16));
    textLabel()->setHighlightedTextColor(Qt::black);
    textLabel()->setBackgroundColor(Qt::transparent);
    contentView()->setBackgroundColor(Qt::white);
    setBackgroundColor(Qt::white);
    setSelectionStyle(SelectionStyle::Gray);
    _ivChecked->setImage(pf::Image::named(QStringLiteral("com_ic_select_list")));
    _ivChecked->setBackgroundColor(Qt::transparent);
    _ivChecked->setHidden(true);
    _ivLine->setBackgroundColor(QColor::fromRgbF(0.89, 0.89, 0.89));
}

void CellCircleList::layoutSubviews() {
    GXCell::layoutSubviews();
    const QRectF b = bounds();
    if (backgroundView()) backgroundView()->setFrame(b);
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(b);
    // The mark is held to the right edge and centred vertically: in a 320 by 44 row, x is 320 - 23
    // - 10 = 287 and y is (44 - 26) / 2 = 9.
    _ivChecked->setFrame(QRectF(b.width() - kCheckSize[0] - kCheckRight, (b.height() - kCheckSize[1]) / 2,
                                kCheckSize[0], kCheckSize[1]));
    // Half a point high and flush with the bottom edge.
    _ivLine->setFrame(QRectF(0, b.height() - 0.5, b.width(), 0.5));
}

#include "moc_CellCircleList.cpp"
