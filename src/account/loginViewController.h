#pragma once

#include "kit/GXController.h"

// The login chooser: campus identity or community account. An empty screen so far.
class loginViewController final : public GXController {
    Q_OBJECT
public:
    explicit loginViewController(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;
};
