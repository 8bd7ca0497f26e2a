/*
 * Computes the height of a mention row from the item alone: comment text, one title line and an
 * optional poster.
 */
#include "feeditems/GXDCellAT.h"

#include "feeditems/GXDCellHeights.h"

double GXDCellAT::heightForDynamicAT(const GXDynamicAT& item) {
    const double t =
        item.content.isEmpty() ? 80 : 80 + GXDCellHeights::textHeight(item.content, 13, 290, 3, 2);
    double h = t + GXDCellHeights::lineHeight(14) + 10;
    // Without a poster address neither the poster nor its margins are counted.
    if (!item.posterurl.isEmpty())
        h += 10 +
             (item.type == 403 ? GXDCellHeights::kCmtActivityPosterHeight
                               : GXDCellHeights::kCmtSubjectPosterHeight) +
             10;
    return h;
}

#include "moc_GXDCellAT.cpp"
