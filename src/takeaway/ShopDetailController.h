#pragma once

#include "kit/GXController.h"

// A shop's page. An empty screen so far.
class ShopDetailController : public GXController {
    Q_OBJECT
    Q_PROPERTY(qint32 shopId READ shopId WRITE setShopId)
public:
    explicit ShopDetailController(QObject* parent = nullptr);

    qint32 shopId() const { return _shopId; }
    void setShopId(qint32 shopId) { _shopId = shopId; }

private:
    qint32 _shopId = 0;
};
