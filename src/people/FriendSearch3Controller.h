#pragma once

#include "kit/GXController.h"

// Finding friends. An empty screen so far.
class FriendSearch3Controller : public GXController {
    Q_OBJECT
public:
    explicit FriendSearch3Controller(QObject* parent = nullptr);
};
