/*
 * Gives its screens the theme's background and a dimming view that is made in viewDidLoad but
 * joins the view only between showAlertBackground and hideAlertBackground.
 */
#include "activities/GXActivityCommonViewController.h"

#include "kit/GXThemeManager.h"
#include "platform/View.h"

GXActivityCommonViewController::GXActivityCommonViewController(QObject* parent) : GXController(parent) {}

// Hidden or never shown, the dimming view has no parent to delete it, so it is deleted here; the
// QPointer reads null if it is already gone.
GXActivityCommonViewController::~GXActivityCommonViewController() {
    // Shown, the dimming view goes with the view it sits in.
    if (_viewAlertBg && !_viewAlertBg->parent()) delete _viewAlertBg.data();
}

void GXActivityCommonViewController::viewDidLoad() {
    GXController::viewDidLoad();
    view()->setBackgroundColor(GXThemeManager::controllerBackgroundColor());
    _viewAlertBg = new pf::View(QRectF(0, 20, 320, 460));
    _viewAlertBg->setBackgroundColor(QColor(0, 0, 0, 0));
}

void GXActivityCommonViewController::showAlertBackground() {
    if (!_viewAlertBg) return;
    view()->addSubview(_viewAlertBg);
    _viewAlertBg->setBackgroundColor(QColor(0, 0, 0, 204));
}

void GXActivityCommonViewController::hideAlertBackground() {
    if (_viewAlertBg) _viewAlertBg->removeFromSuperview();
}

#include "moc_GXActivityCommonViewController.cpp"
