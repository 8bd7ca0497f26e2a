#pragma once

#include "kit/GXController.h"

// A goods page. An empty screen so far.
class GoodsDetaillController : public GXController {
    Q_OBJECT
    Q_PROPERTY(qint64 productId READ productId WRITE setProductId)
public:
    explicit GoodsDetaillController(QObject* parent = nullptr);

    qint64 productId() const { return _productId; }
    void setProductId(qint64 productId) { _productId = productId; }

private:
    qint64 _productId = 0;
};
