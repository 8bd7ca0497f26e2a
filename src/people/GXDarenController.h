#pragma once

#include "kit/GXController.h"

// The talent ranking. An empty screen so far.
class GXDarenController : public GXController {
    Q_OBJECT
public:
    explicit GXDarenController(QObject* parent = nullptr);
};
