#pragma once

#include "kit/GXController.h"

// Campus news. An empty screen so far.
class GXNewsController : public GXController {
    Q_OBJECT
public:
    explicit GXNewsController(QObject* parent = nullptr);
};
