#pragma once

#include "home/GXCullingItem.h"
#include "kit/GXStatisticController.h"

// A curated album. An empty screen so far.
class GXCullingAlbumController : public GXStatisticController {
    Q_OBJECT
public:
    explicit GXCullingAlbumController(QObject* parent = nullptr);

    const GXCullingItem& cullingItem() const { return _cullingItem; }
    void setCullingItem(const GXCullingItem& item) { _cullingItem = item; }

private:
    GXCullingItem _cullingItem;
};
