/*
 * Draws a section header as a stretched picture with a text over it, both placed along the bottom
 * edge; the caller sets the text through labText().
 */
#include "account/NewsTableHeadView.h"

#include "account/SettingsMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace M = SettingsMetrics;

// Members are initialised in the order of their declaration, so the picture becomes the first
// child and the label is stacked above it.
NewsTableHeadView::NewsTableHeadView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent), _ivbg(new pf::ImageView(QRectF(), this)), _labText(new pf::Label({}, this)) {
    setBackgroundColor(Qt::transparent);
    _ivbg->setImage(pf::Image::named(QStringLiteral("com_list_1_topbar.png"))
                        .resizable(pf::EdgeInsets(M::kHeadCapV, M::kHeadCapH, M::kHeadCapV, M::kHeadCapH)));
    _labText->setBackgroundColor(Qt::transparent);
    _labText->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kHeadTextColor)));
    _labText->setFont(pf::Font::systemFont(M::kHeadTextFont));
    layoutSubviews();
}

void NewsTableHeadView::layoutSubviews() {
    pf::View::layoutSubviews();
    const double w = bounds().width();
    // A header 33 high puts the bar at 8, one 29 high at 4; the space above stays transparent.
    const double top = bounds().height() - M::kHeadBarHeight;
    _ivbg->setFrame(QRectF(M::kHeadImageInset, top, w - 2 * M::kHeadImageInset, M::kHeadBarHeight));
    // Ends at the picture's right edge: at width 320 the text runs from 14 to 316, the picture
    // from 4 to 316.
    _labText->setFrame(
        QRectF(M::kHeadTextLeft, top, w - M::kHeadTextLeft - M::kHeadImageInset, M::kHeadBarHeight));
}

#include "moc_NewsTableHeadView.cpp"
