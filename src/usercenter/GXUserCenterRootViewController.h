#pragma once

#include "kit/GXController.h"

// The current user's home page (root of the "我" tab). So far it shows only the fans and follows
// entries of its header.
class GXUserCenterRootViewController : public GXController {
    Q_OBJECT
public:
    explicit GXUserCenterRootViewController(QObject* parent = nullptr);

    // NO for the tab root (no back button).
    bool shouldShowBack() const { return _shouldShowBack; }
    void setShouldShowBack(bool show) { _shouldShowBack = show; }
    // The tab's dot while the shell has a new follower.
    void refreshBadge();
    // Loads the current user again, with the progress indicator.
    void refresh();
    // Cancels and drops its running requests.
    void clearRequest() {}
    // The header's counters: the current user's fans and follows lists.
    void userHomeCellDidFanButtonClicked();
    void userHomeCellDidFollowButtonClicked();
    // The bar's settings button: the settings page.
    void settingsButtonClick();

protected:
    void viewDidLoad() override;

private:
    bool _shouldShowBack = true;
};
