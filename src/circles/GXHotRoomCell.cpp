/*
 * Presents up to three hot circles as tappable tiles in a single row. The tiles are created once
 * and found again by tag; setRoomArray fills or hides them, and a tap is resolved against the
 * stored list before the circle's id goes to the delegate.
 */
#include "circles/GXHotRoomCell.h"

#include "circles/CircleTabMetrics.h"
#include "circles/GXRoomView.h"
#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"

namespace M = CircleTabMetrics;

GXHotRoomCell::GXHotRoomCell(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    for (int i = 0; i < 3; ++i) {
        auto* room = new GXRoomView(
            QRectF(M::kHotTileLeft + M::kHotTileStep * i, 10, M::kHotTile, M::kHotTile), contentView());
        room->setTag(kFirstTileTag + i);
        // The index is captured by value, so each recogniser keeps its own tile number after the
        // loop ends.
        auto* tap = new pf::TapGestureRecognizer([this, i](pf::GestureRecognizer*) { tapTile(i); });
        room->addGestureRecognizer(tap);
    }
    textLabel()->setBackgroundColor(Qt::transparent);
    textLabel()->setTextColor(UIColorHex::hexChangeFloat(QStringLiteral("b4b4b4")));
    textLabel()->setTextAlignment(pf::TextAlignment::Center);
    textLabel()->setFont(pf::Font::systemFont(13));
    textLabel()->setText(QStringLiteral("还没有24小时热门"));
}

GXRoomView* GXHotRoomCell::tile(int index) const {
    // Yields null when no tile carries the tag, for instance for index 3.
    return qobject_cast<GXRoomView*>(contentView()->viewWithTag(kFirstTileTag + index));
}

void GXHotRoomCell::setRoomArray(const GXCircleList& rooms) {
    _roomArray = rooms;
    for (int i = 0; i < 3; ++i) {
        GXRoomView* room = tile(i);
        if (!room) continue;
        // With two circles, tiles 0 and 1 are filled and shown, tile 2 is hidden, and so is the
        // empty text.
        room->setHidden(i >= rooms.size());
        if (i < rooms.size()) room->setCircleModel(rooms.at(i));
    }
    textLabel()->setHidden(!rooms.isEmpty());
}

void GXHotRoomCell::tapTile(int index) {
    // The index is checked against the current list, which may be shorter than the number of
    // tiles.
    if (!_delegate || index < 0 || index >= _roomArray.size()) return;
    _delegate->didTapOnRoom(_roomArray.at(index)->mdlId);
}

#include "moc_GXHotRoomCell.cpp"
