#pragma once

#include "circles/CircleTabService.h"
#include "kit/GXCell.h"

class GXRoomView;

class GXHotRoomCellDelegate {
public:
    virtual ~GXHotRoomCellDelegate() = default;
    virtual void didTapOnRoom(const QString& circleId) = 0;
};

// The row of the 24-hour hot circles: up to three tiles (tags 200, 201, 202) from the left, or
// "还没有24小时热门" when there are none.
class GXHotRoomCell final : public GXCell {
    Q_OBJECT
public:
    static constexpr int kFirstTileTag = 200;

    explicit GXHotRoomCell(const QString& reuseIdentifier = QStringLiteral("hotRoomCell"),
                           QWidget* parent = nullptr);

    const GXCircleList& roomArray() const { return _roomArray; }
    void setRoomArray(const GXCircleList& rooms);
    GXHotRoomCellDelegate* delegate() const { return _delegate; }
    void setDelegate(GXHotRoomCellDelegate* delegate) { _delegate = delegate; }
    GXRoomView* tile(int index) const;
    // A tap on tile `index`.
    void tapTile(int index);

private:
    GXCircleList _roomArray;
    GXHotRoomCellDelegate* _delegate = nullptr;
};
