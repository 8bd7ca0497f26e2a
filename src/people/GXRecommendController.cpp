#include "people/GXRecommendController.h"

#include "kit/GXNavigationBar.h"
#include "kit/NSBundleGXExtend.h"
#include "kit/UIImageExtend.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "router/GXScreenRegistry.h"

GXRecommendController::GXRecommendController(QObject* parent) : GXController(parent) {}

void GXRecommendController::loadView() {
    GXController::loadView();
    const QRectF content = contentRect();
    _btnEnter = new pf::Button(QRectF(40, content.bottom() - 60, content.width() - 80, 40));
    _btnEnter->setTitle(QStringLiteral("进入%1").arg(NSBundleGXExtend::appName()));
    _btnEnter->setTitleColor(Qt::white);
    _btnEnter->titleLabel()->setFont(pf::Font::boldSystemFont(16));
    const pf::EdgeInsets caps(11, 10, 11, 10);
    _btnEnter->setBackgroundImage(
        UIImageExtend::imageNamedWithNoCache(QStringLiteral("com_bt_a1_normal")).resizable(caps));
    _btnEnter->addAction(pf::Control::TouchUpInside, [this](pf::Control* sender) { back(sender); });
    view()->addSubview(_btnEnter);
}

void GXRecommendController::viewDidLoad() {
    GXController::viewDidLoad();
    if (navbar()) {
        navbar()->setTitle(QStringLiteral("推荐关注"));
        navbar()->setLeftView(nullptr);
    }
}

void GXRecommendController::back(pf::Control*) {
    GXScreenRegistry::performAction(QString::fromLatin1(kFinishLoginAction), this);
}
