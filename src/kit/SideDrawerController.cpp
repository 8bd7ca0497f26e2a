#include "kit/SideDrawerController.h"

#include "platform/Animation.h"
#include "platform/ContainerView.h"
#include "platform/Screen.h"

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
    if (_right) root->addSubview(_right->view());
    if (_center) root->addSubview(_center->view());
    layoutPanes();
}

void SideDrawerController::layoutPanes() {
    pf::View* root = viewIfLoaded();
    if (!root) return;
    const QRectF b(QPointF(), root->frame().size());
    if (_right && _right->isViewLoaded())
        _right->view()->setFrame(QRectF(b.width() - _maximumRightWidth, 0, _maximumRightWidth, b.height()));
    if (_center && _center->isViewLoaded())
        _center->view()->setFrame(b.translated(_open ? -_maximumRightWidth : 0, 0));
}

void SideDrawerController::setMaximumRightDrawerWidth(double width) {
    _maximumRightWidth = width;
    layoutPanes();
}

void SideDrawerController::openRightDrawer(bool animated) {
    if (!_right) return;
    _open = true;
    pf::Animation::animate(animated ? kSlideDuration : 0, [this] { layoutPanes(); });
}

void SideDrawerController::closeDrawer(bool animated) {
    _open = false;
    pf::Animation::animate(animated ? kSlideDuration : 0, [this] { layoutPanes(); });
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
    shown->setFrame(QRectF(QPointF(), centre->frame().size()));
    pf::Animation::transition(centre, pf::Animation::Transition::MoveInFromRight, kSlideDuration,
                              [centre, shown] { centre->addSubview(shown); });
}
