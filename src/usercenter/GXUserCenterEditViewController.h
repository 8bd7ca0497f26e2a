#pragma once

#include "kit/GXController.h"

// The profile editor (nickname, signature). So far only its bar: the editing itself is still to
// come.
class GXUserCenterEditViewController final : public GXController {
    Q_OBJECT
public:
    explicit GXUserCenterEditViewController(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;
};
