#pragma once

#include "app/kit/GXController.h"

#include <QPointer>

class GoodsRecommendSideController;

// The takeaway home, shown with its category drawer on the right. An empty screen so far; the
// drawer settings are kept for the side-drawer container.
class GoodsRecommendController : public GXController {
    Q_OBJECT
    Q_PROPERTY(double maximumRightDrawerWidth READ maximumRightDrawerWidth WRITE setMaximumRightDrawerWidth)
    Q_PROPERTY(int openDrawerGestureMask READ openDrawerGestureMask WRITE setOpenDrawerGestureMask)
    Q_PROPERTY(int closeDrawerGestureMask READ closeDrawerGestureMask WRITE setCloseDrawerGestureMask)
public:
    explicit GoodsRecommendController(QObject* parent = nullptr);

    // The category drawer (owned by this screen).
    GoodsRecommendSideController* drawerController() const;
    void setDrawerController(GoodsRecommendSideController* drawer);

    double maximumRightDrawerWidth() const { return _maximumRightDrawerWidth; }
    void setMaximumRightDrawerWidth(double width) { _maximumRightDrawerWidth = width; }
    int openDrawerGestureMask() const { return _openDrawerGestureMask; }
    void setOpenDrawerGestureMask(int mask) { _openDrawerGestureMask = mask; }
    int closeDrawerGestureMask() const { return _closeDrawerGestureMask; }
    void setCloseDrawerGestureMask(int mask) { _closeDrawerGestureMask = mask; }

private:
    QPointer<GoodsRecommendSideController> _drawer;
    double _maximumRightDrawerWidth = 0;
    int _openDrawerGestureMask = 0;
    int _closeDrawerGestureMask = 0;
};
