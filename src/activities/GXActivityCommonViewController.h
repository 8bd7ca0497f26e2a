#pragma once

#include "kit/GXController.h"

#include <QPointer>

// The base of the activity's editing screens: the theme's background and a dimming view for an
// overlay, faded in and out over the window.
class GXActivityCommonViewController : public GXController {
    Q_OBJECT
public:
    explicit GXActivityCommonViewController(QObject* parent = nullptr);

    pf::View* viewAlertBg() const { return _viewAlertBg; }
    void showAlertBackground();
    void hideAlertBackground();

protected:
    void viewDidLoad() override;

private:
    QPointer<pf::View> _viewAlertBg;
};
