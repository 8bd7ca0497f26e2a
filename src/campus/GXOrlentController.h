#pragma once

#include "kit/GXController.h"

// A plain screen under the standard bar; the web page below builds on it.
class GXOrlentController : public GXController {
    Q_OBJECT
public:
    explicit GXOrlentController(QObject* parent = nullptr) : GXController(parent) {}
};
