/*
 * Lays out the items of an album block as a mosaic taken from fixed tables of frames and colours.
 * refresh() makes one tile view for each item, and layoutSubviews() later gives it its frame. Both
 * look the slot up through tile() with the item's index, so the order of a table decides which
 * item lands where.
 */
#include "home/CullingAlbumCell.h"

#include "home/CullingAlbumSquareView.h"
#include "kit/UIColorHex.h"

namespace {

// One slot of a mosaic: its frame in the row's coordinates and its background as hex digits.
struct AlbumTileSpec {
    double x, y, width, height;
    const char* colour;
};

// The sizes fit together with gaps of 6: 6 + 107 + 6 + 195 + 6 fills 320 across, a tall tile
// covers two rows and their gap (92 + 6 + 92 = 190), and a row step is 92 + 6 = 98. Change one and
// the others, with the table positions, must follow.
constexpr double kTile = 92;
constexpr double kTall = 190;
constexpr double kNarrow = 107;
constexpr double kWide = 195;
constexpr double kRowStep = 98;

constexpr AlbumTileSpec kEight[] = {
    {6, 0, kNarrow, kTile, "609bb2"},   {119, 0, kWide, kTile, "88b1c0"},
    {6, 98, kWide, kTile, "9eb0c7"},    {207, 98, kNarrow, kTile, "7a85aa"},
    {6, 196, kNarrow, kTile, "6fae85"}, {119, 196, kWide, kTile, "9cbba6"},
    {6, 294, kWide, kTile, "b9bfab"},   {207, 294, kNarrow, kTile, "afb076"},
};
// The tall third tile runs from 98 to 288, beside the two wide tiles at 98 and 196.
constexpr AlbumTileSpec kSeven[] = {
    {6, 0, kWide, kTile, "adc479"},     {207, 0, kNarrow, kTile, "68a3b1"},
    {6, 98, kNarrow, kTall, "9ebbad"},  {119, 98, kWide, kTile, "7bb396"},
    {119, 196, kWide, kTile, "b4be9d"}, {6, 294, kNarrow, kTile, "c3ae84"},
    {119, 294, kWide, kTile, "a2b690"},
};
// Not in strict top-to-bottom order: the last entry is the tall tile at 196, after the wide one at
// 294.
constexpr AlbumTileSpec kSix[] = {
    {6, 0, kNarrow, kTall, "95a8c1"}, {119, 0, kWide, kTile, "c5a8b4"}, {119, 98, kWide, kTile, "b8c19e"},
    {6, 196, kWide, kTile, "c2b89b"}, {6, 294, kWide, kTile, "9ec3b8"}, {207, 196, kNarrow, kTall, "82a7b6"},
};

// The table's length is deduced from the argument; an index outside it gives an empty frame and no
// colour, so a surplus item takes no room.
template <size_t N>
CullingAlbumCell::Tile fromSpec(const AlbumTileSpec (&specs)[N], int index) {
    if (index < 0 || index >= int(N)) return {QRectF(), Qt::transparent};
    const AlbumTileSpec& s = specs[index];
    return {QRectF(s.x, s.y, s.width, s.height), UIColorHex::hexChangeFloat(s.colour)};
}

}  // namespace

CullingAlbumCell::CullingAlbumCell(Layout layout, const QString& reuseIdentifier)
    : pf::TableViewCell(pf::TableViewCell::Style::Default, reuseIdentifier), _layout(layout) {
    setBackgroundColor(Qt::transparent);
    contentView()->setBackgroundColor(Qt::transparent);
}

CullingAlbumCell::~CullingAlbumCell() = default;

std::optional<CullingAlbumCell::Layout> CullingAlbumCell::layoutForRowType(int rowType) {
    switch (rowType) {
        case 1:
            return Layout::Eight;
        case 2:
            return Layout::Six;
        case 3:
            return Layout::Seven;
        default:
            return std::nullopt;
    }
}

// The layout is fixed at construction, so each one needs its own identifier to keep a reused cell
// from showing the wrong mosaic. The digit is not the row type: row type 2 is Six, whose
// identifier ends in 3.
QString CullingAlbumCell::reuseIdentifierFor(Layout layout) {
    switch (layout) {
        case Layout::Eight:
            return QStringLiteral("albumcell1");
        case Layout::Seven:
            return QStringLiteral("albumcell2");
        case Layout::Six:
            return QStringLiteral("albumcell3");
    }
    return {};
}

CullingAlbumCell::Tile CullingAlbumCell::tile(Layout layout, int index) {
    switch (layout) {
        case Layout::Eight:
            // Carries the row step on below the table: index 8 gives 98 * 4 = 392, a gap of 6
            // under the last row, which ends at 386.
            if (index >= int(std::size(kEight)))
                return {QRectF(6, kRowStep * (index / 2), kNarrow, kTile),
                        UIColorHex::hexChangeFloat("609bb2")};
            return fromSpec(kEight, index);
        case Layout::Seven:
            return fromSpec(kSeven, index);
        case Layout::Six:
            return fromSpec(kSix, index);
    }
    return {QRectF(), Qt::transparent};
}

void CullingAlbumCell::setAlbumBlock(const GXCullingAlbumBlock& block) {
    _albumBlock = block;
    refresh();
}

void CullingAlbumCell::setDelegate(CullingClicking* delegate) {
    _delegate = delegate;
    for (CullingAlbumSquareView* view : std::as_const(_arrView)) view->setDelegate(delegate);
}

void CullingAlbumCell::refresh() {
    for (CullingAlbumSquareView* view : std::as_const(_arrView)) {
        view->removeFromSuperview();
        // Deferred, so a tile whose tap led to this refresh survives until its handler has
        // returned.
        view->deleteLater();
    }
    _arrView.clear();
    for (int i = 0; i < _albumBlock.arrItem.size(); ++i) {
        auto* view = new CullingAlbumSquareView();
        view->setAlbumItem(_albumBlock.arrItem.at(i));
        view->setDelegate(_delegate);
        view->setBackgroundColor(tile(_layout, i).colour);
        addSubview(view);
        _arrView.append(view);
    }
    // The new tiles have no frames until this layout pass runs.
    setNeedsLayout();
}

void CullingAlbumCell::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    for (int i = 0; i < _arrView.size(); ++i) {
        const Tile t = tile(_layout, i);
        _arrView.at(i)->setFrame(t.frame);
        _arrView.at(i)->setBackgroundColor(t.colour);
    }
}

#include "moc_CullingAlbumCell.cpp"
