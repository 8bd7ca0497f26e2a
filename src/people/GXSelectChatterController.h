#pragma once

#include "kit/GXController.h"

// The chat-partner picker the messages tab opens. An empty screen so far.
class GXSelectChatterController : public GXController {
    Q_OBJECT
public:
    explicit GXSelectChatterController(QObject* parent = nullptr);
};
