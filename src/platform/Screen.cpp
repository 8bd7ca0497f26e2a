/*
 * Gives the screen's geometry and system version by asking DeviceInfo at each call, so a change
 * there shows at once; the brightness alone is kept here.
 */
#include "platform/Screen.h"

#include "platform/DeviceInfo.h"

#include <QtGlobal>

namespace pf {

Screen& Screen::mainScreen() {
    static Screen screen;
    return screen;
}

QRectF Screen::bounds() const { return QRectF(QPointF(0, 0), DeviceInfo::shared().screenSize()); }

QRectF Screen::applicationFrame() const {
    const QRectF b = bounds();
    // A screen 568 high gives a frame from y 20 with height 548.
    return QRectF(0, kStatusBarHeight, b.width(), b.height() - kStatusBarHeight);
}

void Screen::setHeight(double height) {
    // The floor keeps applicationFrame() from getting a negative height.
    DeviceInfo::shared().setScreenHeight(qMax(kStatusBarHeight, height));
}

QString Screen::systemVersion() const { return DeviceInfo::shared().systemVersion(); }

void Screen::setSystemVersion(const QString& version) { DeviceInfo::shared().setSystemVersion(version); }

namespace {
double gBrightness = 0.5;
}

double Screen::brightness() const { return gBrightness; }

void Screen::setBrightness(double brightness) { gBrightness = qBound(0.0, brightness, 1.0); }

}  // namespace pf
