#pragma once

#include "kit/GXController.h"

// A goods page. An empty screen so far.
class GoodsDetaillController : public GXController {
    Q_OBJECT
    Q_PROPERTY(qint32 productId READ productId WRITE setProductId)
public:
    explicit GoodsDetaillController(QObject* parent = nullptr);

    qint32 productId() const { return _productId; }
    void setProductId(qint32 productId) { _productId = productId; }

private:
    qint32 _productId = 0;
};
