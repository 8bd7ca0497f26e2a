#pragma once

#include "home/GXCullingAlbum.h"
#include "platform/TableViewCell.h"

class CullingAlbumSquareView;
class CullingClicking;

// The cover row of an album: one tile across the row, 6 pt in from each side.
class AlbumPosterCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit AlbumPosterCell(const QString& reuseIdentifier = QStringLiteral("postercell"));

    CullingAlbumSquareView* albumView() const { return _albumView; }
    void setPoster(const GXCullingAlbumItem& poster);
    void setDelegate(CullingClicking* delegate);

    void layoutSubviews() override;

private:
    CullingAlbumSquareView* _albumView;
};
