#pragma once

#include "circles/GXHotRoomView.h"
#include "kit/GXController.h"

#include <QPointer>

// "热门圈子": the hot and recommended circles; a tap opens the circle's page.
class GXHotCircleController : public GXController, public GXHotRoomCellDelegate {
    Q_OBJECT
public:
    explicit GXHotCircleController(QObject* parent = nullptr);
    ~GXHotCircleController() override;

    GXHotRoomView* hotRoomView() const { return _hotRoomView; }
    void didTapOnRoom(const QString& circleId) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QPointer<GXHotRoomView> _hotRoomView;
};
