/*
 * Builds the frame that screens share: a full-height view, a status strip, the bar under it, and
 * helpers for going back, reloading and measuring the free area. loadView makes the strip and then
 * the bar, whose position depends on the strip, so the methods that place content or change the
 * bar have an effect only after it has run. viewWillAppear then puts both back on top of whatever
 * a subclass added. Button taps reach the virtual back, backToRoot and reloadButtonClicked through
 * weakly held controllers, so a subclass changes the behaviour by overriding these.
 */
#include "kit/GXController.h"

#include "kit/GXNavigationBar.h"
#include "kit/GXThemeManager.h"
#include "kit/ScreenMetrics.h"
#include "kit/UIViewControllerExtend.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NSStringExtend.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "services/GXSessionRelogin.h"

using namespace ScreenMetrics;

GXController::GXController(QObject* parent) : YouMengController(parent) {}

// Only the pointer is dropped; the tab item is not owned here and is not deleted.
GXController::~GXController() { _tabItem = nullptr; }

pf::Button* GXController::reloadButtonWithFrame(const QRectF& frame, pf::Control::Action action) {
    auto* button = new pf::Button(frame);
    button->setBackgroundColor(GXThemeManager::controllerBackgroundColor());
    button->setTitle(QStringLiteral("点击屏幕 重新加载"));
    button->titleLabel()->setFont(pf::Font::systemFont(kReloadTitleFontSize));
    button->setTitleColor(QColor::fromRgbF(kReloadTitleWhite, kReloadTitleWhite, kReloadTitleWhite, 1.0));
    if (action) button->addAction(pf::Control::TouchUpInside, std::move(action));
    auto* picture = new pf::ImageView(pf::Image::named(QStringLiteral("blank_screen_bg")));
    // The centre is taken in the button's own coordinates, so the frame's origin is left out: a
    // 320 × 400 button at y 64 puts the picture at (160, 200), not at (160, 264).
    picture->setCenter(QRectF(QPointF(), frame.size()).center());
    button->addSubview(picture);
    return button;
}

pf::Label* GXController::blankLabelWithFrame(const QRectF& frame, const QString& title) {
    auto* label = new pf::Label(frame);
    label->setBackgroundColor(Qt::transparent);
    label->setFont(pf::Font::systemFont(kBlankLabelFontSize));
    label->setTextColor(QColor::fromRgbF(1.0 / 3, 1.0 / 3, 1.0 / 3));  // the platform's dark grey
    label->setTextAlignment(pf::TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setText(title);
    label->setUserInteractionEnabled(false);
    return label;
}

bool GXController::isIOS7() {
    // The major version decides ("7.0.1" reads 7).
    return NSStringExtend::intValue(pf::Screen::mainScreen().systemVersion()) >=
           kMinimumNewStyleSystemVersion;
}

// An override calls this first and adds its own views afterwards, because contentRect() reads the
// bar made here.
void GXController::loadView() {
    const bool newStyle = isIOS7();
    const QRectF app = pf::Screen::mainScreen().applicationFrame();
    // The view starts at y 0 in both styles. With an application frame of (0, 20, 320, 460) the
    // new style adds the 20 points above it and gets a height of 480; the old style keeps 460.
    const QRectF frame(app.x(), 0, app.width(), app.height() + (newStyle ? app.y() : 0));
    auto* view = new pf::View(frame);
    view->setBackgroundColor(GXThemeManager::controllerBackgroundColor());
    setView(view);

    // In the old style the strip is still created, with height 0, so its bottom edge is 0 and the
    // same expression places the bar in both styles.
    auto* strip = new pf::View(QRectF(0, 0, frame.width(), newStyle ? kStatusStripHeight : 0));
    strip->setBackgroundColor(GXThemeManager::themeColor());
    strip->setHidden(!newStyle);
    view->addSubview(strip);
    _vStatusBarBG = strip;

    // The closure is handed to the bar and must not keep a bare pointer to the controller: the
    // QPointer reads null once the controller is destroyed, and a late tap then does nothing.
    QPointer<GXController> self(this);
    _navbar = GXNavigationBar::navBarWithTitle(QString(), [self](pf::Control* sender) {
        if (self) self->back(sender);
    });
    _navbar->setFrame(QRectF(0, strip->frame().bottom(), kScreenWidth, kNavBarHeight));
    _navbar->setBackgroundColor(GXThemeManager::themeColor());
    _navbar->imgView()->setBackgroundColor(GXThemeManager::themeColor());
    view->addSubview(_navbar);
}

// Views added after loadView lie above the strip and the bar. The strip is raised first and the
// bar second, so the bar ends up topmost. A view not yet loaded is left alone.
void GXController::viewWillAppear(bool animated) {
    YouMengController::viewWillAppear(animated);
    pf::View* v = viewIfLoaded();
    if (!v) return;
    if (_vStatusBarBG) v->bringSubviewToFront(_vStatusBarBG);
    if (_navbar) v->bringSubviewToFront(_navbar);
}

void GXController::back(pf::Control*) {
    if (pf::NavigationController* nav = navigationController()) nav->popViewController(true);
}

void GXController::backToRoot(pf::Control*) {
    if (pf::NavigationController* nav = navigationController()) nav->popToRootViewController(true);
}

// With showBack true the left slot stays as it is; a back button removed earlier is not put back.
void GXController::setTabRootTitle(const QString& title, bool showBack) {
    if (!navbar()) return;
    navbar()->setTitle(title);
    if (!showBack) navbar()->setLeftView(nullptr);
}

// Needs the screen to be on its stack already, since it counts the stack's screens. With two
// screens the back button already leads to the root, so the home button appears from three on.
void GXController::showBackToRootButton() {
    pf::NavigationController* nav = navigationController();
    if (!nav || nav->viewControllers().size() <= 2 || !navbar()) return;
    QPointer<GXController> self(this);
    navbar()->setRighView(GXNavigationBar::backToRootButtonTarget([self](pf::Control* sender) {
        if (self) self->backToRoot(sender);
    }));
}

void GXController::showReloadButtonWithFrame(const QRectF& frame) {
    QPointer<GXController> self(this);
    // The login is released before reloadButtonClicked runs, because overrides start their load in
    // there and that load may need it.
    pf::Button* button = reloadButtonWithFrame(frame, [self](pf::Control* sender) {
        // The student asked for fresh data: a paused automatic login may run again.
        GXSessionRelogin::studentAskedForFreshData();
        if (self) self->reloadButtonClicked(static_cast<pf::Button*>(sender));
    });
    // The button can go below the bar only when both share the same parent; otherwise it is simply
    // added on top.
    if (_navbar && _navbar->superview() == view())
        view()->insertSubviewBelow(button, _navbar);
    else
        view()->addSubview(button);
}

void GXController::showReloadButton() {
    const QRectF b = view()->bounds();
    // The top moves down and the height shrinks by the same amount, so the bottom edge stays on
    // the view's bottom.
    showReloadButtonWithFrame(QRectF(b.x(), b.y() + kNavBarHeight, b.width(), b.height() - kNavBarHeight));
}

// Runs inside the button's own tap action, so the button is taken off the screen at once but
// deleted later, from the event loop; deleting it here would destroy the closure being executed.
void GXController::reloadButtonClicked(pf::Button* button) {
    if (!button) return;
    button->removeFromSuperview();
    button->deleteLater();
}

// Measured from the bar's bottom edge, which already includes the strip. In a 320 × 568 view with
// that edge at 64, the result is (0, 64, 320, 504), and 454 high at the root of a tab.
QRectF GXController::contentRect() {
    const QRectF b = view()->bounds();
    const double barBottom = navbar() ? navbar()->frame().bottom() : 0;
    QRectF rect(b.x(), b.y() + barBottom, b.width(), b.height() - barBottom);
    if (isRootOfNavigation()) rect.setHeight(rect.height() - kTabBarHeight);
    return rect;
}

bool GXController::isRootOfNavigation() const { return UIViewControllerExtend::isRootOfNavigation(this); }

#include "moc_GXController.cpp"
