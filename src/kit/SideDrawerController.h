#pragma once

#include "platform/ViewController.h"

#include <QFlags>
#include <QPointer>

// A container with a centre screen and a right drawer screen that slides out from under it.
//
// The drawer opens to at most maximumRightDrawerWidth; the gesture masks are kept for the screens
// that set them. It answers the back-swipe guard like a screen without text entry.
class SideDrawerController : public pf::ViewController {
    Q_OBJECT
public:
    enum GestureFlag {
        GestureNone = 0,
        GesturePanningNavigationBar = 1,
        GesturePanningCenterView = 2,
        GestureAll = 0xff
    };
    Q_DECLARE_FLAGS(GestureMask, GestureFlag)
    static constexpr double kDefaultRightDrawerWidth = 280;
    static constexpr double kSlideDuration = 0.3;

    // The container takes both screens.
    SideDrawerController(pf::ViewController* center, pf::ViewController* right, QObject* parent = nullptr);

    pf::ViewController* centerViewController() const { return _center; }
    pf::ViewController* rightDrawerViewController() const { return _right; }
    double maximumRightDrawerWidth() const { return _maximumRightWidth; }
    void setMaximumRightDrawerWidth(double width);
    GestureMask openDrawerGestureMask() const { return _openMask; }
    void setOpenDrawerGestureMask(GestureMask mask) { _openMask = mask; }
    GestureMask closeDrawerGestureMask() const { return _closeMask; }
    void setCloseDrawerGestureMask(GestureMask mask) { _closeMask = mask; }

    bool isRightDrawerOpen() const { return _open; }
    void openRightDrawer(bool animated);
    void closeDrawer(bool animated);
    void toggleRightDrawer(bool animated);

    StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::BlackOpaque; }
    bool haveTextView() const { return false; }
    // Adds vc as a child shown over the centre screen, moving in from the right.
    void pushViewController(pf::ViewController* vc);

protected:
    void loadView() override;

private:
    void layoutPanes();

    QPointer<pf::ViewController> _center;
    QPointer<pf::ViewController> _right;
    double _maximumRightWidth = kDefaultRightDrawerWidth;
    GestureMask _openMask = GestureNone;
    GestureMask _closeMask = GestureNone;
    bool _open = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SideDrawerController::GestureMask)
