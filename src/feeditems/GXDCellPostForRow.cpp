/*
 * Lets the base class lay out the post, then refits the card and the background views to leave the
 * gap between rows.
 */
#include "feeditems/GXDCellPostForRow.h"

#include "platform/View.h"

void GXDCellPostForRow::layoutSubviews() {
    GXDCellPost::layoutSubviews();
    const QRectF card(5, 2.5, frame().width() - 10, frame().height() - 5);
    viewbg()->setFrame(card);
    if (backgroundView()) backgroundView()->setFrame(card);
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(card);
}

#include "moc_GXDCellPostForRow.cpp"
