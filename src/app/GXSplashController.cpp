#include "app/GXSplashController.h"

#include "app/SplashDelegate.h"
#include "kit/UIImageExtend.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "platform/View.h"

GXSplashController::GXSplashController(QObject* parent) : pf::ViewController(parent) {}

GXSplashController::~GXSplashController() = default;

void GXSplashController::loadView() {
    auto* view = new pf::View(pf::Screen::mainScreen().bounds());
    setView(view);
    _imgView = new pf::ImageView(view->bounds());
    _imgView->setImage(UIImageExtend::imageNamedWithNoCache(kPictureName, "png"));
    view->addSubview(_imgView);
    pf::Clock::shared().schedule(
        kHandOverDelayMs, [this] { hideLanuchAnimation(); }, this);
}

void GXSplashController::hideLanuchAnimation() {
    // The delegate may replace this screen; keep the pointer for the second call.
    SplashDelegate* delegate = _delegate;
    if (!delegate) return;
    delegate->splashWillFinish(this);
    delegate->splashDidFinish(this);
}

#include "moc_GXSplashController.cpp"
