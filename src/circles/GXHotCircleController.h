#pragma once

#include "kit/GXController.h"

// The hot circles. An empty screen so far.
class GXHotCircleController : public GXController {
    Q_OBJECT
public:
    explicit GXHotCircleController(QObject* parent = nullptr);
};
