#include "support/TestSupport.h"

#include "platform/Clock.h"
#include "platform/Render.h"
#include "platform/View.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace testing_support {

ManualClock::ManualClock(qint64 wallTimeMs) {
    auto& clock = pf::Clock::shared();
    clock.reset();
    clock.setManual(true);
    clock.setWallTime(wallTimeMs);
}

ManualClock::~ManualClock() {
    auto& clock = pf::Clock::shared();
    clock.reset();
    clock.setManual(false);
}

void ManualClock::advance(qint64 ms) {
    spin();
    pf::Clock::shared().advance(ms);
    spin();
}

void ManualClock::advanceBeforeAnswers(qint64 ms) {
    spin();
    pf::Clock::shared().advance(ms);
}

void spin() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

}  // namespace testing_support

namespace testing_support {
namespace {

// One "<name>:   <n> kB" line of /proc/self/status, in bytes; -1 when missing.
qint64 statusBytes(const char* name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QByteArray prefix = QByteArray(name) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith(prefix)) continue;
        const QList<QByteArray> parts = line.mid(prefix.size()).simplified().split(' ');
        bool ok = false;
        const qint64 kb = parts.value(0).toLongLong(&ok);
        return ok ? kb * 1024 : -1;
    }
    return -1;
}

}  // namespace

QByteArray pngOfColour(int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool bytesHoldText(const QByteArray& bytes, const QString& text) {
    QByteArray be, le;
    for (QChar c : text) {
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
        le.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    }
    return bytes.contains(text.toUtf8()) || bytes.contains(be) || bytes.contains(le);
}

PeakMemory::PeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) return;
    clear.close();
    _start = statusBytes("VmRSS");
}

qint64 PeakMemory::growthBytes() const {
    if (_start < 0) return 0;
    const qint64 peak = statusBytes("VmHWM");
    return peak < 0 ? 0 : std::max<qint64>(0, peak - _start);
}

}  // namespace testing_support

namespace testing_support {

int pixelsCutFromView(pf::View* view) {
    QWidget* const window = view ? view->window() : nullptr;
    if (!window || window == view) return view ? 0 : 1;
    const QImage own = pf::Render::toImage(view).convertToFormat(QImage::Format_ARGB32);
    const QImage shown = pf::Render::toImage(window).convertToFormat(QImage::Format_ARGB32);
    if (own.isNull() || shown.isNull()) return own.width() * own.height() + 1;
    // The view's picture starts at the whole point that holds its frame's corner.
    const QPointF corner = view->drawingOffset();
    const QPoint at =
        view->mapTo(window, QPoint(int(std::floor(corner.x())), int(std::floor(corner.y())))) * 2;
    int cut = 0;
    for (int y = 0; y < own.height(); ++y) {
        for (int x = 0; x < own.width(); ++x) {
            const QColor mine = own.pixelColor(x, y);
            // A pixel of the view nearly opaque looks the same over whatever lies beneath it.
            if (mine.alpha() < 240) continue;
            const QPoint p(at.x() + x, at.y() + y);
            if (!shown.rect().contains(p)) {
                ++cut;
                continue;
            }
            const QColor there = shown.pixelColor(p);
            const int off =
                std::max({std::abs(mine.red() - there.red()), std::abs(mine.green() - there.green()),
                          std::abs(mine.blue() - there.blue())});
            cut += off > 24 ? 1 : 0;
        }
    }
    return cut;
}

}  // namespace testing_support
