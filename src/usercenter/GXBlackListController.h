#pragma once

#include "kit/GXController.h"

// The users the current user blocked. So far only its bar: the list is still to come.
class GXBlackListController final : public GXController {
    Q_OBJECT
public:
    explicit GXBlackListController(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;
};
