#pragma once

#include "app/kit/GXController.h"

#include <QPointer>

class GoodsRecommendController;

// The takeaway categories drawer. An empty screen so far.
class GoodsRecommendSideController : public GXController {
    Q_OBJECT
public:
    explicit GoodsRecommendSideController(QObject* parent = nullptr);

    GoodsRecommendController* mainController() const;
    void setMainController(GoodsRecommendController* controller);

private:
    QPointer<GoodsRecommendController> _mainController;
};
