/*
 * Wraps one CullingAlbumSquareView as a table row, passing the poster and delegate straight on to
 * it.
 */
#include "home/AlbumPosterCell.h"

#include "headlines/CullingMetrics.h"
#include "home/CullingAlbumSquareView.h"

using namespace culling_metrics;

AlbumPosterCell::AlbumPosterCell(const QString& reuseIdentifier)
    : pf::TableViewCell(pf::TableViewCell::Style::Default, reuseIdentifier),
      _albumView(new CullingAlbumSquareView()) {
    setBackgroundColor(Qt::transparent);
    contentView()->setBackgroundColor(Qt::transparent);
    // Added to the cell itself, not to contentView(), so its frame is measured in the cell's own
    // bounds.
    addSubview(_albumView);
}

void AlbumPosterCell::setPoster(const GXCullingAlbumItem& poster) { _albumView->setAlbumItem(poster); }

void AlbumPosterCell::setDelegate(CullingClicking* delegate) { _albumView->setDelegate(delegate); }

void AlbumPosterCell::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    // The inset comes off both sides: at 6 pt a 320 pt row gives a 308 pt tile.
    _albumView->setFrame(bounds().adjusted(kAlbumPosterInset, 0, -kAlbumPosterInset, 0));
}

#include "moc_AlbumPosterCell.cpp"
