#pragma once

#include "kit/SideDrawerController.h"
#include "takeaway/ZuzOraCommenController.h"

#include <QPointer>

class GoodsRecommendController;

// The takeaway categories: the right drawer of the takeaway home's container. An empty screen so
// far.
class GoodsRecommendSideController : public ZuzOraCommenController {
    Q_OBJECT
public:
    explicit GoodsRecommendSideController(QObject* parent = nullptr);

    // Not owned.
    SideDrawerController* drawerController() const { return _drawer.data(); }
    void setDrawerController(SideDrawerController* drawer) { _drawer = drawer; }
    GoodsRecommendController* mainController() const { return _mainController.data(); }
    void setMainController(GoodsRecommendController* controller) { _mainController = controller; }

private:
    QPointer<SideDrawerController> _drawer;
    QPointer<GoodsRecommendController> _mainController;
};
