#pragma once

#include "kit/GXController.h"

#include <QPointer>

// The base of the activity's editing screens: the theme's background and a dimming view for an
// overlay, faded in and out over the window.
class GXActivityCommonViewController : public GXController {
    Q_OBJECT
public:
    explicit GXActivityCommonViewController(QObject* parent = nullptr);
    ~GXActivityCommonViewController() override;

    pf::View* viewAlertBg() const { return _viewAlertBg; }
    void showAlertBackground();
    void hideAlertBackground();

protected:
    void viewDidLoad() override;

private:
    // In the view only while shown; otherwise this controller holds it.
    QPointer<pf::View> _viewAlertBg;
};
