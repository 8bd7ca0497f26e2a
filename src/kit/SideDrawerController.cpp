/*
 * Slides a centre screen sideways over a fixed drawer screen at the right edge. The shared reveal
 * distance is the centre's shift to the left, and every layout derives the centre's frame from it.
 * Gestures first pass the mask tests, then a pan writes the reveal directly, while its release, a
 * tap or a call from outside goes through settle. Settling sets the open flag at once and the
 * reveal to one of its two ends. A serial number, raised by each settle and each new pan, lets
 * callbacks of an overtaken settle see that they are out of date.
 */
#include "kit/SideDrawerController.h"

#include "kit/GXNavigationBar.h"
#include "platform/Animation.h"
#include "platform/ContainerView.h"
#include "platform/PanGestureRecognizer.h"
#include "platform/Screen.h"
#include "platform/TapGestureRecognizer.h"

#include <QtGlobal>

SideDrawerController::SideDrawerController(pf::ViewController* center, pf::ViewController* right,
                                           QObject* parent)
    : pf::ViewController(parent), _center(center), _right(right) {
    if (center) addChildViewController(center);
    if (right) addChildViewController(right);
}

void SideDrawerController::loadView() {
    auto* root = new pf::ContainerView(pf::Screen::mainScreen().bounds());
    root->onLayout = [this] { layoutPanes(); };
    setView(root);
    // The drawer goes in first, so the centre added after it lies on top and covers it.
    if (_right) root->addSubview(_right->view());
    if (_center) root->addSubview(_center->view());

    // The recognizers' callbacks hold a guarded pointer, so one that runs after the controller is
    // gone does nothing.
    QPointer<SideDrawerController> self(this);
    auto* pan = new pf::PanGestureRecognizer([self](pf::GestureRecognizer* g) {
        if (self) self->panned(g);
    });
    pan->setShouldBegin([self, pan](pf::GestureRecognizer*) {
        if (!self) return false;
        // Asked once the finger has moved far enough: the pan started where it was pressed.
        const QPointF start = pan->locationInView(self->viewIfLoaded()) - pan->translationInView();
        return self->panMayBegin(start);
    });
    auto* tap = new pf::TapGestureRecognizer([self](pf::GestureRecognizer*) {
        if (self) self->tapped();
    });
    tap->setShouldBegin([self](pf::GestureRecognizer* g) {
        return self && self->tapMayClose(g->locationInView(self->viewIfLoaded()));
    });
    // A tap on a closed drawer's centre belongs to the centre's own content.
    tap->setCancelsTouchesInView(false);
    root->addGestureRecognizer(pan);
    root->addGestureRecognizer(tap);
    _pan = pan;
    _tap = tap;
    layoutPanes();
}

void SideDrawerController::layoutPanes() {
    pf::View* root = viewIfLoaded();
    if (!root) return;
    const QRectF b(QPointF(), root->frame().size());
    // The drawer stays at the right edge whatever the reveal: in a 320-point-wide root with a
    // 280-point drawer it starts at x = 40.
    if (_right && _right->isViewLoaded())
        _right->view()->setFrame(QRectF(b.width() - _maximumRightWidth, 0, _maximumRightWidth, b.height()));
    if (_center && _center->isViewLoaded()) _center->view()->setFrame(b.translated(-_reveal, 0));
}

QList<pf::ViewController*> SideDrawerController::appearanceChildren() const {
    QList<pf::ViewController*> children;
    if (_center) children << _center.data();
    // The drawer takes part in the container's appearance changes only while it shows; a covered
    // one must not be told that it appeared.
    if (_right && _drawerShown) children << _right.data();
    return children;
}

void SideDrawerController::setMaximumRightDrawerWidth(double width) {
    _maximumRightWidth = width;
    // An open drawer follows the new width at once; a closed one keeps its reveal and uses the
    // width at the next opening.
    if (_open) _reveal = width;
    layoutPanes();
}

// ---- places and masks

QRectF SideDrawerController::barFrame() const {
    if (!_center || !_center->isViewLoaded()) return QRectF();
    pf::View* centre = _center->viewIfLoaded();
    // Takes the first visible bar among the centre's direct subviews and shifts it by the centre's
    // own position, so the result is in the container's coordinates even while the centre is moved
    // aside.
    for (pf::View* v : centre->subviews())
        if (auto* bar = qobject_cast<GXNavigationBar*>(v); bar && !bar->isHidden())
            return QRectF(centre->frame().left(), centre->frame().top() + bar->frame().top(),
                          centre->frame().width(), bar->frame().height());
    return QRectF(centre->frame().topLeft(), QSizeF(centre->frame().width(), kDefaultBarBand));
}

SideDrawerController::Place SideDrawerController::placeOf(const QPointF& point) const {
    if (_center && _center->isViewLoaded()) {
        const QRectF centre = _center->viewIfLoaded()->frame();
        // The centre is tested before the drawer because it lies on top where the two overlap.
        if (centre.contains(point))
            return barFrame().contains(point) ? Place::NavigationBar : Place::CenterView;
    }
    if (_right && _reveal > 0 && _right->isViewLoaded() && _right->viewIfLoaded()->frame().contains(point))
        return Place::Drawer;
    return Place::Outside;
}

bool SideDrawerController::panMayBegin(const QPointF& point) const {
    if (!_right) return false;
    const GestureMask mask = _open ? _closeMask : _openMask;
    const Place place = placeOf(point);
    if (place == Place::Drawer) return _open && mask.testFlag(GesturePanningDrawerView);
    if (place == Place::Outside) return false;
    // The edge strips are tested before the bar, so a pan starting there passes on the bezel flag
    // even if the bar or centre flag is off. Away from the strips, or without that flag, the place
    // decides.
    if (mask.testFlag(GestureBezelPanningCenterView) && _center) {
        const QRectF centre = _center->viewIfLoaded()->frame();
        if (point.x() - centre.left() <= kBezelWidth || centre.right() - point.x() <= kBezelWidth)
            return true;
    }
    if (place == Place::NavigationBar) return mask.testFlag(GesturePanningNavigationBar);
    return mask.testFlag(GesturePanningCenterView);
}

bool SideDrawerController::tapMayClose(const QPointF& point) const {
    if (!_open) return false;
    switch (placeOf(point)) {
        case Place::NavigationBar:
            return _closeMask.testFlag(GestureTapNavigationBar);
        case Place::CenterView:
            return _closeMask.testFlag(GestureTapCenterView);
        default:
            return false;
    }
}

// ---- gestures

void SideDrawerController::panned(pf::GestureRecognizer* recognizer) {
    auto* pan = static_cast<pf::PanGestureRecognizer*>(recognizer);
    switch (recognizer->state()) {
        case pf::GestureRecognizer::State::Began:
            ++_settleSerial;  // a running settle gives way to the finger
            // Translation is measured from the start of the pan, so the reveal at that moment is
            // the base for each later step.
            _panStartReveal = _reveal;
            [[fallthrough]];
        case pf::GestureRecognizer::State::Changed:
            // Moving left gives a negative x and so a larger reveal: from 0, a translation of -100
            // reveals 100. The bounds keep the centre between closed and the full drawer width.
            setReveal(qBound(0.0, _panStartReveal - pan->translationInView(viewIfLoaded()).x(),
                             _maximumRightWidth));
            break;
        case pf::GestureRecognizer::State::Ended: {
            const double velocity = pan->velocityInView(viewIfLoaded()).x();
            // Position decides first, then a flick overrides it. With a width of 280, a slow
            // release at 150 opens, since 150 is over 140, but at a velocity of 500 to the right
            // it closes.
            bool open = _reveal > _maximumRightWidth / 2;
            if (velocity < -kFlickVelocity) open = true;
            if (velocity > kFlickVelocity) open = false;
            settle(open, true, {});
            break;
        }
        case pf::GestureRecognizer::State::Cancelled:
        case pf::GestureRecognizer::State::Failed:
            // The open flag does not change during a pan, so an interrupted one returns to the
            // state it started from.
            settle(_open, true, {});
            break;
        case pf::GestureRecognizer::State::Possible:
            break;
    }
}

void SideDrawerController::tapped() { closeDrawer(true); }

void SideDrawerController::setReveal(double reveal) {
    _reveal = reveal;
    // Dragging back to 0 does not report the drawer as gone; that waits for the settle that
    // follows, so wavering at the edge causes no repeated appearance calls.
    if (reveal > 0) drawerShows(true);
    layoutPanes();
}

void SideDrawerController::drawerShows(bool shows) {
    // Repeated calls with the same value stop here, which keeps appearing and disappearing
    // strictly alternating.
    if (!_right || shows == _drawerShown) return;
    _drawerShown = shows;
    // Only a container on screen passes appearances on.
    if (appearState() != AppearState::Appeared && appearState() != AppearState::Appearing) return;
    _right->beginAppearanceTransition(shows, false);
    _right->endAppearanceTransition();
}

void SideDrawerController::settle(bool open, bool animated, std::function<void(bool finished)> completion) {
    if (open && !_right) open = false;
    // Set before any movement, so the gesture masks for the new state apply while the slide still
    // runs.
    _open = open;
    const double target = open ? _maximumRightWidth : 0;
    const quint64 serial = ++_settleSerial;
    // The drawer is told that it appears before the centre starts to uncover it.
    if (target > 0) drawerShows(true);
    QPointer<SideDrawerController> self(this);
    auto finish = [self, serial, open, completion = std::move(completion)](bool finished) {
        if (!self) return;
        // Only the latest settle may report the drawer as gone. If an opening overtakes a closing,
        // the closing's end leaves the drawer shown, yet its completion is still called.
        if (self->_settleSerial == serial && !open) self->drawerShows(false);
        if (completion) completion(finished);
    };
    if (!animated) {
        _reveal = target;
        layoutPanes();
        finish(true);
        return;
    }
    pf::Animation::animate(
        kSlideDuration,
        [self, serial, target] {
            // A newer settle or pan owns the reveal by now, so an outdated target must not be
            // written over it.
            if (!self || self->_settleSerial != serial) return;
            self->_reveal = target;
            self->layoutPanes();
        },
        std::move(finish));
}

void SideDrawerController::openRightDrawer(bool animated, std::function<void(bool finished)> completion) {
    if (!_right) return;
    settle(true, animated, std::move(completion));
}

void SideDrawerController::closeDrawer(bool animated, std::function<void(bool finished)> completion) {
    settle(false, animated, std::move(completion));
}

void SideDrawerController::toggleRightDrawer(bool animated) {
    if (_open)
        closeDrawer(animated);
    else
        openRightDrawer(animated);
}

void SideDrawerController::pushViewController(pf::ViewController* vc) {
    if (!vc || !_center) return;
    addChildViewController(vc);
    pf::View* centre = _center->view();
    pf::View* shown = vc->view();
    // The new view becomes a subview of the centre's view, so its origin is zero there and it
    // moves along when the drawer slides.
    shown->setFrame(QRectF(QPointF(), centre->frame().size()));
    pf::Animation::transition(centre, pf::Animation::Transition::MoveInFromRight, kSlideDuration,
                              [centre, shown] { centre->addSubview(shown); });
}

#include "moc_SideDrawerController.cpp"
