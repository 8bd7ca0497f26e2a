/*
 * Places an icon at the left edge and gives the label the remaining width, or the full width while
 * there is no icon.
 */
#include "home/IconTextView.h"

#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace {
constexpr double kIconGap = 4;
}

IconTextView::IconTextView(const QRectF& frame)
    : pf::View(frame), _ivIcon(new pf::ImageView()), _labText(new pf::Label()) {
    _labText->setBackgroundColor(Qt::transparent);
    _labText->setFont(defaultTextFont());
    _labText->setTextColor(UIColorHex::hexChangeFloat("cccccc"));
    addSubview(_ivIcon);
    addSubview(_labText);
}

QFont IconTextView::defaultTextFont() { return pf::Font::systemFont(10); }

void IconTextView::layoutSubviews() {
    const QRectF b = bounds();
    if (_ivIcon->image().isNull()) {
        _ivIcon->setFrame(QRectF(-kIconGap, 0, 0, 0));
        _labText->setFrame(b);
        return;
    }
    // The icon is never enlarged: in a row 12 high, an image 10 high gets a square of 10, and the
    // text starts at 10 + 4 = 14.
    const double side = qMin(b.height(), _ivIcon->image().size().height());
    _ivIcon->setFrame(QRectF(0, 0, side, side));
    _labText->setFrame(b.adjusted(side + kIconGap, 0, 0, 0));
}

#include "moc_IconTextView.cpp"
