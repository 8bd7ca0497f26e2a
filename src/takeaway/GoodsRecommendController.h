#pragma once

#include "kit/SideDrawerController.h"
#include "takeaway/ZuzOraCommenController.h"

#include <QPointer>

// The takeaway home, the centre of a side-drawer container whose right drawer holds the
// categories. An empty screen so far.
class GoodsRecommendController : public ZuzOraCommenController {
    Q_OBJECT
public:
    explicit GoodsRecommendController(QObject* parent = nullptr);

    // The container this screen is the centre of (not owned).
    SideDrawerController* drawerController() const { return _drawer.data(); }
    void setDrawerController(SideDrawerController* drawer) { _drawer = drawer; }

private:
    QPointer<SideDrawerController> _drawer;
};
