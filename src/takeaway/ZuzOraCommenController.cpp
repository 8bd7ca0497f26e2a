/*
 * Gives the takeaway screens their common shell: a red bar, a loading and failure cover, and a
 * draggable cart button. loadView builds these parts, and viewWillAppear brings the bar and cart
 * button back above whatever was added since. A failed load shows the cover, whose tap leads
 * through reloadData to loadData. The cart button's frame and its last count per user live in the
 * user defaults, which is how the screens share them. addToCart flies an icon to the button, sends
 * the request after a delay, then refreshes the badge and shows a tip.
 */
#include "takeaway/ZuzOraCommenController.h"

#include "kit/GXController.h"
#include "kit/GXTipView.h"
#include "kit/KitWindows.h"
#include "kit/SideDrawerController.h"
#include "kit/UIColorHex.h"
#include "kit/UIImageExtend.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/SwipeGestureRecognizer.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "router/GXObjectJumpController.h"
#include "router/GXScreenRegistry.h"
#include "router/GXWebviewController.h"
#include "services/GXFileManager.h"
#include "services/GXSessionState.h"
#include "takeaway/TakeawayMetrics.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/ZuzOraLoadingView.h"
#include "takeaway/shop/GoodsRecommendController.h"
#include "takeaway/shop/GoodsRecommendSideController.h"

#include <QGraphicsDropShadowEffect>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcTakeaway, "campus.takeaway")

using namespace TakeawayMetrics;

namespace {

QColor baseColor(const char* text) { return UIColorHex::hexChangeFloat(QString::fromLatin1(text)); }

// Rounded, so a product that falls just short of a whole millisecond is not cut down by one.
qint64 delayMs(double seconds) { return qRound64(seconds * 1000); }

// The numbers of a text form, in order.
QList<double> numbersOfForm(const QString& text) {
    // Braces, commas and blanks are simply skipped: "{{240, 360.5}, {60, 60}}" yields 240, 360.5,
    // 60 and 60. Exponents are accepted because formNumber can write them for very small or very
    // large values.
    static const QRegularExpression number(QStringLiteral("[-+]?[0-9]*\\.?[0-9]+(?:[eE][-+]?[0-9]+)?"));
    QList<double> out;
    for (auto it = number.globalMatch(text); it.hasNext();) out << it.next().captured(0).toDouble();
    return out;
}

QString formNumber(double value) { return QString::number(value, 'g', 10); }

// The count the cart's last successful read gave for the signed-in student (empty: none yet).
QString lastCartCount() {
    const QVariantMap counts =
        pf::UserDefaults::standardUserDefaults().dictionaryForKey(QString::fromLatin1(kCartCountKey));
    // A user without an entry gives an empty string, which showCartView takes as no count known.
    return counts.value(GXSessionState::userCode()).toString();
}

void rememberCartCount(const QString& count) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    QVariantMap counts = defaults.dictionaryForKey(QString::fromLatin1(kCartCountKey));
    const QString user = GXSessionState::userCode();
    // An unchanged count is not written again. The entry's presence is tested as well, because a
    // missing one would read as an empty string.
    if (counts.contains(user) && counts.value(user).toString() == count) return;
    counts.insert(user, count);
    defaults.setObject(counts, QString::fromLatin1(kCartCountKey));
}

}  // namespace

ZuzOraCommenController::ZuzOraCommenController(QObject* parent) : YouMengController(parent) {
    setHidesBottomBarWhenPushed(true);
}

ZuzOraCommenController::~ZuzOraCommenController() {
    // The button calls its delegate on a tap; clearing it keeps a button that outlives the screen
    // from calling a destroyed one.
    if (_cartView) _cartView->setDelegate(nullptr);
}

void ZuzOraCommenController::loadView() {
    const bool newStyle = GXController::isIOS7();
    const QRectF app = pf::Screen::mainScreen().applicationFrame();
    // With an application frame 460 high at y 20, the new style gives a root 480 high that reaches
    // under the status bar, the old style one of 460.
    const QRectF frame(app.x(), 0, app.width(), app.height() + (newStyle ? app.y() : 0));
    auto* root = new pf::View(frame);
    root->setBackgroundColor(baseColor(kRootBackground));
    setView(root);

    auto* strip = new pf::View(QRectF(0, 0, frame.width(), newStyle ? kStatusStripHeight : 0));
    strip->setBackgroundColor(baseColor(kStatusStripColor));
    // In the old style the strip is hidden and has no height but is still created, because the bar
    // is placed at its bottom edge.
    strip->setHidden(!newStyle);
    root->addSubview(strip);
    _vStatusBarBG = strip;

    QPointer<ZuzOraCommenController> self(this);
    _navbar = GXNavigationBar::navBarWithTitleRedBack(QString(), [self](pf::Control* sender) {
        if (self) self->back(sender);
    });
    _navbar->setFrame(QRectF(0, strip->frame().bottom(), kScreenWidth, kNavBarHeight));
    // The takeaway's bar is red like its strip.
    _navbar->setBackgroundColor(baseColor(kStatusStripColor));
    // The bar's picture is emptied so that the plain colour shows instead.
    _navbar->imgView()->setImage(pf::Image());
    _navbar->imgView()->setBackgroundColor(baseColor(kStatusStripColor));
    root->addSubview(_navbar);

    const double barBottom = _navbar->frame().bottom();
    // The cover starts a little above the bar's lower edge, and the same overlap is added to its
    // height, so its foot still meets the bottom of the root.
    _loadingView = new ZuzOraLoadingView(
        QRectF(0, barBottom - kLoadingOverlap, kScreenWidth, frame.height() - barBottom + kLoadingOverlap));
    // A new screen starts in the loading state, and the cover stays until hideLoadingView is
    // called.
    _loadingView->showLoadingView();
    root->addSubview(_loadingView);

    _cartView = new KQDragView(QPointF(kCartViewX, frame.height() - kCartViewBottomGap));
    _cartView->setDelegate(this);
    // The button stays hidden until a screen calls showCartView(true).
    _cartView->setHidden(true);
    root->addSubview(_cartView);
}

QRectF ZuzOraCommenController::contentRect() {
    // Asking for the view comes first, as it can run loadView, which creates the bar read on the
    // next line.
    pf::View* root = view();
    const double barBottom = _navbar ? _navbar->frame().bottom() : kStatusStripHeight + kNavBarHeight;
    return QRectF(0, barBottom - kContentOverlap, kScreenWidth,
                  root->frame().height() - barBottom + kContentOverlap);
}

void ZuzOraCommenController::viewWillAppear(bool animated) {
    YouMengController::viewWillAppear(animated);
    // A container may tell its screens before it has asked for their views: a screen about to
    // appear has its view (and its cart button) from here on.
    pf::View* root = view();
    // Views added after loadView lie above the bar and the cart button, so both are raised on each
    // appearance, the cart last so that it ends on top.
    if (_navbar) root->bringSubviewToFront(_navbar);
    if (_cartView) {
        root->bringSubviewToFront(_cartView);
        const QString stored =
            pf::UserDefaults::standardUserDefaults().stringForKey(QString::fromLatin1(kCartFrameKey));
        // All screens use one key, so a button dragged on one of them is found in the same place
        // on the next. With nothing stored it keeps the position from loadView.
        if (!stored.isEmpty()) _cartView->setFrame(rectFromString(stored));
    }
    // This method runs on every return to the screen; the flag keeps a second recogniser from
    // being added, which would pop twice for one swipe.
    if (!_swipeInstalled) {
        _swipeInstalled = true;
        QPointer<ZuzOraCommenController> self(this);
        auto* swipe = new pf::SwipeGestureRecognizer([self](pf::GestureRecognizer*) {
            if (!self) return;
            if (pf::NavigationController* nav = self->navigationController()) nav->popViewController(true);
        });
        swipe->setDirection(pf::SwipeGestureRecognizer::Right);
        root->addGestureRecognizer(swipe);
    }
}

void ZuzOraCommenController::viewWillDisappear(bool animated) {
    YouMengController::viewWillDisappear(animated);
    if (!_cartView) return;
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    // Saved as text in the form rectFromString reads back in viewWillAppear.
    defaults.setObject(stringFromRect(_cartView->frame()), QString::fromLatin1(kCartFrameKey));
    defaults.synchronize();
}

void ZuzOraCommenController::back(pf::Control*) {
    if (pf::NavigationController* nav = navigationController()) nav->popViewController(true);
}

void ZuzOraCommenController::backToRoot(pf::Control*) {
    if (pf::NavigationController* nav = navigationController()) nav->popToRootViewController(true);
}

// ---- loading view

void ZuzOraCommenController::showLoadingView() {
    if (!_loadingView) return;
    // The cover is raised each time, since content or the bar may have been put above it since the
    // last load.
    view()->bringSubviewToFront(_loadingView);
    _loadingView->showLoadingView();
    _loadingView->setHidden(false);
}

void ZuzOraCommenController::hideLoadingView() {
    if (_loadingView) _loadingView->setHidden(true);
}

void ZuzOraCommenController::showErrorView() {
    if (!_loadingView) return;
    view()->bringSubviewToFront(_loadingView);
    _loadingView->showFailView();
    _loadingView->setHidden(false);
    // The recogniser stays on the cover for good, so it is added at the first failure only;
    // repeated failures would otherwise start several reloads per tap.
    if (!_retryInstalled) {
        _retryInstalled = true;
        QPointer<ZuzOraCommenController> self(this);
        _loadingView->addGestureRecognizer(new pf::TapGestureRecognizer([self](pf::GestureRecognizer*) {
            if (self) self->reloadData();
        }));
    }
}

void ZuzOraCommenController::reloadData() {
    // The tap also arrives while the cover shows an ordinary load. Only the failed state starts
    // loading again, which keeps requests from piling up.
    if (_loadingView && _loadingView->isErrorState()) loadData(true);
}

// ---- home button

void ZuzOraCommenController::initHomeButton() {
    // Screens call this after each finished load: the bar keeps one button.
    if (!_navbar || _homeButton) return;
    auto* button = new pf::Button(QRectF(kBarButtonX, kBarButtonY, kBarButtonWidth, kBarButtonHeight));
    button->setImage(UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(kPicHomeNormal)));
    button->setImage(UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(kPicHomePressed)),
                     pf::Control::Highlighted);
    QPointer<ZuzOraCommenController> self(this);
    button->addAction(pf::Control::TouchUpInside, [self](pf::Control*) {
        if (self) self->homeButtonClick();
    });
    _navbar->addSubview(button);
    _homeButton = button;
}

void ZuzOraCommenController::homeButtonClick() {
    pf::NavigationController* nav = navigationController();
    if (!nav) return;
    const QList<pf::ViewController*> stack = nav->viewControllers();
    // The stack is searched from its root, so the lowest drawer container wins and everything
    // above it is popped.
    for (pf::ViewController* screen : stack)
        if (qobject_cast<SideDrawerController*>(screen)) {
            nav->popToViewController(screen, true);
            return;
        }
    if (stack.isEmpty()) return;
    // Without a drawer on the stack a new takeaway home is put right above the root: A, B, C
    // becomes A and the new home.
    nav->setViewControllers({stack.first(), newTakeawayHome()}, true);
}

SideDrawerController* ZuzOraCommenController::takeawayDrawer(pf::ViewController* centre,
                                                             pf::ViewController* drawer) {
    auto* container = new SideDrawerController(centre, drawer);
    // Width and gesture masks come from GXObjectJumpController, so a drawer built here matches
    // that class's values.
    container->setMaximumRightDrawerWidth(GXObjectJumpController::kTakeawayDrawerWidth);
    container->setOpenDrawerGestureMask(
        SideDrawerController::GestureMask::fromInt(GXObjectJumpController::kTakeawayOpenDrawerGestureMask));
    container->setCloseDrawerGestureMask(
        SideDrawerController::GestureMask::fromInt(GXObjectJumpController::kTakeawayCloseDrawerGestureMask));
    return container;
}

SideDrawerController* ZuzOraCommenController::newTakeawayHome() {
    auto* home = new GoodsRecommendController();
    auto* categories = new GoodsRecommendSideController();
    SideDrawerController* container = takeawayDrawer(home, categories);
    // The container takes both screens when it is made, so they can learn of it only afterwards.
    // The category screen also needs the main one directly.
    home->setDrawerController(container);
    categories->setDrawerController(container);
    categories->setMainController(home);
    return container;
}

// ---- cart button

void ZuzOraCommenController::showCartView(bool show, bool delay) {
    if (!_cartView) return;
    if (!show) {
        _cartView->setHidden(true);
        return;
    }
    // The button appears at once, with the badge it has; the count follows when the answer comes.
    _cartView->setHidden(false);
    if (pf::View* root = viewIfLoaded()) root->bringSubviewToFront(_cartView);
    // The answer changes only the button, so the button is what the callback watches.
    QPointer<KQDragView> cart(_cartView);
    TakeawayService::cartBadge(this, [cart, delay](qint32 count, const ServiceFailure& failure) {
        if (!cart) return;
        if (failure) {
            // A read that failed says nothing of the cart: the badge keeps the count last read, at
            // once, or what it shows when none was read yet.
            const QString known = lastCartCount();
            if (!known.isEmpty()) cart->setCartNum(known);
            return;
        }
        const QString text = QString::number(count);
        // Stored before the optional delay, so the count is kept even if the button is gone when
        // the delay ends.
        rememberCartCount(text);
        if (!delay) {
            cart->setCartNum(text);
            return;
        }
        // Not tied to the screen: a button that is gone by then is skipped.
        pf::Clock::shared().schedule(delayMs(kBadgeDelay), [cart, text] {
            if (cart) cart->setCartNum(text);
        });
    });
}

void ZuzOraCommenController::didClickOnCartView() {
    if (pf::NavigationController* nav = navigationController())
        GXScreenRegistry::pushScreen(nav, QStringLiteral("CartController"));
}

// ---- adding to the cart

void ZuzOraCommenController::addCartAnimation(const QPointF& point, const pf::Image& icon) {
    pf::View* root = view();
    auto* flying = new pf::ImageView(QRectF(0, 0, kFlyingIconSize, kFlyingIconSize));
    flying->setImage(icon);
    flying->setBorder(kFlyingIconBorder, Qt::white);
    flying->setCornerRadius(kFlyingIconRadius);
    flying->setClipsToBounds(true);
    flying->setCenter(point);
    // The tag is the only link to the icon afterwards; animationDidStop finds the view by it.
    flying->setTag(kFlyingIconTag);
    root->addSubview(flying);

    // Without a cart button the icon flies from its start to a point beside it, so the animation
    // still has an end.
    const QPointF cartCentre = _cartView ? _cartView->center() : point;
    pf::Animation::Keyframes frames;
    frames.start = point;
    frames.end = QPointF(cartCentre.x() + kFlyEndOffsetX, cartCentre.y());
    // The control point is the midpoint raised by the arc height, as y grows downwards. From (100,
    // 400) to (300, 200) the midpoint is (200, 300), and the path bows above it.
    frames.control = QPointF((frames.start.x() + frames.end.x()) / 2,
                             (frames.start.y() + frames.end.y()) / 2 - kFlyArcHeight);
    // The icon starts at half size, swells to 1.2 on the way and shrinks to a fifth as it reaches
    // the cart.
    frames.scales = {0.5, 0.8, 1.2, 0.2};
    frames.fromAlpha = kFlyStartAlpha;
    frames.toAlpha = kFlyEndAlpha;
    QPointer<ZuzOraCommenController> self(this);
    pf::Animation::animateKeyframes(flying, kFlyDuration, frames, [self](bool finished) {
        if (self) self->animationDidStop(finished);
    });
}

void ZuzOraCommenController::animationDidStop(bool finished) {
    if (!finished) return;
    pf::View* root = viewIfLoaded();
    // viewIfLoaded is used so that a late callback does not build a view just to clean it up.
    if (!root) return;
    if (pf::View* flying = root->viewWithTag(kFlyingIconTag)) {
        flying->removeFromSuperview();
        flying->deleteLater();
    }
}

void ZuzOraCommenController::storeCartButtonCenter(const QPointF& point) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    // addToCart starts the flight at this point, so it has to be stored before that call, in the
    // coordinates of the root view.
    defaults.setObject(stringFromPoint(point), QString::fromLatin1(kCartButtonCenterKey));
    defaults.synchronize();
}

QPointF ZuzOraCommenController::storedCartButtonCenter() {
    // With nothing stored the result is (0, 0), the top left corner of the root.
    return pointFromString(
        pf::UserDefaults::standardUserDefaults().stringForKey(QString::fromLatin1(kCartButtonCenterKey)));
}

void ZuzOraCommenController::addToCart(qint64 productId, qint64 iconId) {
    // A null image means the picture is not at hand; the placeholder flies instead, so the
    // animation starts without waiting for it.
    const QImage cached = GXFileManager::imageWithURL(
        QUrl(TakeawayService::pictureAddress(TakeawayService::kGoodsIcon, iconId)));
    const pf::Image icon =
        cached.isNull() ? UIImageExtend::imageNamedWithNoCache(QString::fromLatin1(kPicGoodsPlaceholder))
                        : pf::Image(cached);
    addCartAnimation(storedCartButtonCenter(), icon);
    // The add goes out whatever becomes of the screen meanwhile; only its answer looks for it.
    QPointer<ZuzOraCommenController> self(this);
    pf::Clock::shared().schedule(delayMs(kAddToCartDelay), [self, productId] {
        TakeawayService::addItem(nullptr, productId, [self](std::monostate, const ServiceFailure& failure) {
            if (self) self->showCartView(true);
            // Told either way, as every cart change is.
            GXTipView::showWithTitle(QString::fromUtf8(failure ? kAddToCartFailed : kAddedToCart));
        });
    });
}

// ---- links

pf::ViewController* ZuzOraCommenController::controllerForURL(const QString& link) {
    if (link.isNull()) return new GXWebviewController();
    const QStringList parts = link.split(QLatin1Char('/'));
    // Split at its slashes, a full link gives the scheme, a blank, the host, the module and the
    // id. For shop 42, parts[3] is "shop" and parts[4] is "42"; an id that is no number becomes 0.
    if (parts.size() == 5) {
        const QString& module = parts[3];
        // Ids stay 64-bit from the link to the screen: cutting them to 32 bits would open another
        // record.
        const qint64 id = parts[4].toLongLong();
        if (module == QLatin1String("product"))
            return GXScreenRegistry::createScreen(QStringLiteral("GoodsDetaillController"),
                                                  {{"productId", id}});
        if (module == QLatin1String("shop"))
            return GXScreenRegistry::createScreen(QStringLiteral("ShopDetailController"), {{"shopId", id}});
        // A five-part link of any other module ends here and is not tried as a web page. Callers
        // have to expect null.
        return nullptr;
    }
    if (link.contains(QLatin1String("http://")) || link.contains(QLatin1String("www."))) {
        auto* web = new GXWebviewController();
        web->setUrl(link);
        return web;
    }
    return nullptr;
}

void ZuzOraCommenController::showAlertMessage(const QString& text) {
    // The box is put in the window rather than in the screen's view, so it stays visible when the
    // screen is left.
    pf::Window* window = KitWindows::firstWindow();
    if (!window) return;
    const QFont font = pf::Font::systemFont(kMessageFontSize);
    // Only the width is capped. Longer text wraps and grows in height, which is why the label
    // below allows any number of lines.
    const QSizeF size = pf::Font::sizeOfText(text, font, QSizeF(kMessageMaxWidth, pf::Font::kUnbounded));
    const QSizeF boxSize(size.width() + 2 * kMessagePadding, size.height() + 2 * kMessagePadding);
    // The top edge is fixed, so a taller message grows downwards.
    const double top = pf::Screen::mainScreen().applicationFrame().height() - kMessageBottomGap;
    auto* box =
        new pf::View(QRectF((kScreenWidth - boxSize.width()) / 2, top, boxSize.width(), boxSize.height()));
    box->setBackgroundColor(QColor(Qt::darkGray));
    box->setCornerRadius(kMessageRadius);
    // A black shadow 2 below the box, at 0.8 opacity.
    auto* shadow = new QGraphicsDropShadowEffect(box);
    shadow->setColor(QColor(0, 0, 0, qRound(255 * kMessageShadowOpacity)));
    shadow->setOffset(0, kMessageShadowOffsetY);
    shadow->setBlurRadius(kMessageShadowBlur);
    box->setGraphicsEffect(shadow);
    auto* label = new pf::Label(QRectF(kMessagePadding, kMessagePadding, size.width(), size.height()));
    label->setBackgroundColor(Qt::transparent);
    label->setFont(font);
    label->setTextColor(Qt::white);
    label->setTextAlignment(pf::TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setText(text);
    box->addSubview(label);
    window->addSubview(box);
    // The window can drop the box while the animation runs, so both callbacks check it first.
    QPointer<pf::View> shown(box);
    pf::Animation::animate(
        kMessageFadeSeconds, kMessageShownSeconds, pf::Animation::None,
        [shown] {
            if (shown) shown->setAlpha(0);
        },
        [shown](bool) {
            if (!shown) return;
            shown->removeFromSuperview();
            shown->deleteLater();
        });
}

// ---- text forms

QString ZuzOraCommenController::stringFromRect(const QRectF& r) {
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(formNumber(r.x()), formNumber(r.y()), formNumber(r.width()), formNumber(r.height()));
}

QRectF ZuzOraCommenController::rectFromString(const QString& text) {
    const QList<double> n = numbersOfForm(text);
    // Text with too few numbers, such as an empty string, gives a null rectangle; numbers past the
    // fourth are ignored.
    if (n.size() < 4) return QRectF();
    return QRectF(n[0], n[1], n[2], n[3]);
}

QString ZuzOraCommenController::stringFromPoint(const QPointF& p) {
    // A point at 12.5 and 40 is written as "{12.5, 40}", the form pointFromString reads.
    return QStringLiteral("{%1, %2}").arg(formNumber(p.x()), formNumber(p.y()));
}

QPointF ZuzOraCommenController::pointFromString(const QString& text) {
    const QList<double> n = numbersOfForm(text);
    // Fewer than two numbers give (0, 0), which callers cannot tell from a stored origin.
    if (n.size() < 2) return QPointF();
    return QPointF(n[0], n[1]);
}

#include "moc_ZuzOraCommenController.cpp"
