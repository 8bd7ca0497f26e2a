#pragma once

#include "kit/GXController.h"

// The running-exercise count. An empty screen so far.
class GXHeraldController : public GXController {
    Q_OBJECT
public:
    explicit GXHeraldController(QObject* parent = nullptr);
};
