#pragma once

#include "kit/GXController.h"

// A shop's page. An empty screen so far.
class ShopDetailController : public GXController {
    Q_OBJECT
    Q_PROPERTY(qint64 shopId READ shopId WRITE setShopId)
public:
    explicit ShopDetailController(QObject* parent = nullptr);

    qint64 shopId() const { return _shopId; }
    void setShopId(qint64 shopId) { _shopId = shopId; }

private:
    qint64 _shopId = 0;
};
