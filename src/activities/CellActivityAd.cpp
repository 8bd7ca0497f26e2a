/*
 * Keeps the poster carousel at the size of its row: built at the row's first bounds, then refitted
 * in every layout.
 */
#include "activities/CellActivityAd.h"

CellActivityAd::CellActivityAd(const QString& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier) {
    _viewAds = new MainAdCell(bounds());
    contentView()->addSubview(_viewAds);
}

void CellActivityAd::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    if (_viewAds) _viewAds->setFrame(bounds());
}

#include "moc_CellActivityAd.cpp"
