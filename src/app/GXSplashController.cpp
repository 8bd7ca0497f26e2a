#include "app/GXSplashController.h"

#include "app/SplashDelegate.h"
#include "kit/UIImageExtend.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "platform/View.h"

#include <QGuiApplication>

GXSplashController::GXSplashController(QObject* parent) : pf::ViewController(parent) {}

GXSplashController::~GXSplashController() = default;

void GXSplashController::loadView() {
    auto* view = new pf::View(pf::Screen::mainScreen().bounds());
    setView(view);
    _imgView = new pf::ImageView(view->bounds());
    _imgView->setImage(launchPicture());
    view->addSubview(_imgView);
    pf::Clock::shared().schedule(
        kHandOverDelayMs, [this] { hideLanuchAnimation(); }, this);
}

QString GXSplashController::launchPicturePath() {
    // On a display of pixel ratio 1 the plain picture has every pixel the window shows: the
    // retina one would be decoded (four times the pixels, the largest picture of the launch) only
    // to be scaled down for the first frame.
    const QString name = QLatin1String(kPictureName);
    if (qApp && qApp->devicePixelRatio() <= 1) {
        const QString plain = UIImageExtend::pathForResource(name, QStringLiteral("png"));
        if (!plain.isEmpty()) return plain;
    }
    const QString retina =
        UIImageExtend::pathForResource(name + QStringLiteral("@2x"), QStringLiteral("png"));
    return retina.isEmpty() ? UIImageExtend::pathForResource(name, QStringLiteral("png")) : retina;
}

pf::Image GXSplashController::launchPicture() {
    const QString path = launchPicturePath();
    return path.isEmpty() ? pf::Image() : pf::Image::fromFile(path);
}

void GXSplashController::hideLanuchAnimation() {
    // The delegate may replace this screen; keep the pointer for the second call.
    SplashDelegate* delegate = _delegate;
    if (!delegate) return;
    delegate->splashWillFinish(this);
    delegate->splashDidFinish(this);
}

#include "moc_GXSplashController.cpp"
