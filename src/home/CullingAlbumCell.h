#pragma once

#include "home/GXCullingAlbum.h"
#include "platform/TableViewCell.h"

#include <QColor>
#include <QList>

class CullingAlbumSquareView;
class CullingClicking;

// A row of an album in one of three fixed mosaics of a 320-pt row: eight equal-height tiles
// (Eight), seven with one tall tile (Seven) or six with two tall tiles (Six). Tiles past the
// mosaic's count get no room (Eight keeps stacking narrow tiles down the left edge).
class CullingAlbumCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    enum class Layout { Eight, Seven, Six };
    struct Tile {
        QRectF frame;
        QColor colour;
    };

    CullingAlbumCell(Layout layout, const QString& reuseIdentifier);
    ~CullingAlbumCell() override;

    // The row type of the service to the layout: 1 Eight, 2 Six, 3 Seven; others none.
    static std::optional<Layout> layoutForRowType(int rowType);
    static QString reuseIdentifierFor(Layout layout);
    // Frame and colour of tile i.
    static Tile tile(Layout layout, int index);

    Layout layout() const { return _layout; }
    const GXCullingAlbumBlock& albumBlock() const { return _albumBlock; }
    // Holds the row and makes its tiles anew.
    void setAlbumBlock(const GXCullingAlbumBlock& block);
    CullingClicking* delegate() const { return _delegate; }
    // Also the delegate of every tile.
    void setDelegate(CullingClicking* delegate);
    const QList<CullingAlbumSquareView*>& arrView() const { return _arrView; }

    void layoutSubviews() override;

private:
    void refresh();

    Layout _layout;
    GXCullingAlbumBlock _albumBlock;
    QList<CullingAlbumSquareView*> _arrView;
    CullingClicking* _delegate = nullptr;
};
