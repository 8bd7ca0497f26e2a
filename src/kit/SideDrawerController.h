#pragma once

#include "platform/ViewController.h"

#include <QFlags>
#include <QPointF>
#include <QPointer>

#include <functional>

namespace pf {
class GestureRecognizer;
}

// A container with a centre screen and a right drawer screen that slides out from under it.
//
// The drawer opens to at most maximumRightDrawerWidth. Gestures on the container follow the two
// masks: while the drawer is closed the open mask says which pans may open it, while it is open
// the close mask says which pans and taps may close it. A pan moves the centre with the finger and,
// on release, settles open or closed; a tap closes. The drawer screen appears while any of it shows
// and disappears once it is covered again. It answers the back-swipe guard like a screen without
// text entry.
class SideDrawerController : public pf::ViewController {
    Q_OBJECT
public:
    enum GestureFlag {
        GestureNone = 0,
        // Pans that start on the centre screen's navigation bar.
        GesturePanningNavigationBar = 1 << 1,
        // Pans that start anywhere else on the centre screen.
        GesturePanningCenterView = 1 << 2,
        // Pans that start within kBezelWidth of the centre screen's left or right edge.
        GestureBezelPanningCenterView = 1 << 3,
        // Taps on the centre screen's navigation bar (closing only).
        GestureTapNavigationBar = 1 << 4,
        // Taps anywhere else on the centre screen (closing only).
        GestureTapCenterView = 1 << 5,
        // Pans that start on the drawer (closing only).
        GesturePanningDrawerView = 1 << 6,
        GestureAll = 0x7e
    };
    Q_DECLARE_FLAGS(GestureMask, GestureFlag)
    // Where a touch starts, as the masks tell places apart.
    enum class Place { Outside, NavigationBar, CenterView, Drawer };

    static constexpr double kDefaultRightDrawerWidth = 280;
    static constexpr double kSlideDuration = 0.3;
    static constexpr double kBezelWidth = 20;
    // A release faster than this (points per second) settles in its own direction.
    static constexpr double kFlickVelocity = 400;
    // Without a navigation bar of its own the centre's bar is taken as its top band this high.
    static constexpr double kDefaultBarBand = 68;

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
    // How far the centre is moved left now (0 closed, maximumRightDrawerWidth open).
    double visibleRightDrawerWidth() const { return _reveal; }
    void openRightDrawer(bool animated, std::function<void(bool finished)> completion = {});
    // The completion runs once the drawer is closed (at once when not animated).
    void closeDrawer(bool animated, std::function<void(bool finished)> completion = {});
    void toggleRightDrawer(bool animated);

    // Where a point of the container's view lies.
    Place placeOf(const QPointF& point) const;
    // Whether a pan starting at point may begin now (by the mask of the drawer's state).
    bool panMayBegin(const QPointF& point) const;
    // Whether a tap at point closes the drawer now.
    bool tapMayClose(const QPointF& point) const;

    pf::GestureRecognizer* panGestureRecognizer() const { return _pan; }
    pf::GestureRecognizer* tapGestureRecognizer() const { return _tap; }

    StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::BlackOpaque; }
    bool haveTextView() const { return false; }
    // Adds vc as a child shown over the centre screen, moving in from the right.
    void pushViewController(pf::ViewController* vc);

protected:
    void loadView() override;
    QList<pf::ViewController*> appearanceChildren() const override;

private:
    void layoutPanes();
    QRectF barFrame() const;
    void panned(pf::GestureRecognizer* recognizer);
    void tapped();
    // Moves the centre to reveal that much drawer, telling the drawer when it starts or stops
    // showing.
    void setReveal(double reveal);
    void settle(bool open, bool animated, std::function<void(bool finished)> completion);
    void drawerShows(bool shows);

    QPointer<pf::ViewController> _center;
    QPointer<pf::ViewController> _right;
    double _maximumRightWidth = kDefaultRightDrawerWidth;
    GestureMask _openMask = GestureNone;
    GestureMask _closeMask = GestureNone;
    bool _open = false;
    double _reveal = 0;
    double _panStartReveal = 0;
    bool _drawerShown = false;
    quint64 _settleSerial = 0;
    pf::GestureRecognizer* _pan = nullptr;
    pf::GestureRecognizer* _tap = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SideDrawerController::GestureMask)
