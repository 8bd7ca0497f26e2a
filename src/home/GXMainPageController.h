#pragma once

#include "router/GXObjectJumpController.h"

// Root of the "广场" tab. Its posters and shortcuts come later; so far it shows its bar.
class GXMainPageController final : public GXObjectJumpController {
    Q_OBJECT
public:
    explicit GXMainPageController(QObject* parent = nullptr);

    // Loads the home data again (the tab tapped while selected, a login).
    void reDownload();
    // Loads started so far.
    int reloadCount() const { return _reloadCount; }

protected:
    void viewDidLoad() override;

private:
    int _reloadCount = 0;
};
