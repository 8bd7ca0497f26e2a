/*
 * Builds on ShopCategoryCell, changing just two layout settings once, at construction.
 */
#include "takeaway/shop/ShopHotRecommendCell.h"

ShopHotRecommendCell::ShopHotRecommendCell(const QString& reuseIdentifier)
    : ShopCategoryCell(reuseIdentifier) {
    placeLine(7, 306);
    setInfoWidth(230);
}

#include "moc_ShopHotRecommendCell.cpp"
