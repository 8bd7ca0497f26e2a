#pragma once

#include "kit/GXController.h"

// Root of the "身边事" tab. Its lists come later; so far it shows its bar.
class GXCircleRoot2Controller final : public GXController {
    Q_OBJECT
public:
    explicit GXCircleRoot2Controller(QObject* parent = nullptr);

    // Reloads the list of the selected top-bar page.
    void refreshCurrentList();
    int reloadCount() const { return _reloadCount; }

protected:
    void viewDidLoad() override;

private:
    int _reloadCount = 0;
};
