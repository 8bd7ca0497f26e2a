/*
 * Helpers for tests that run on the Qt event loop: a hand-driven clock, waits that process events
 * until a condition holds, checks on bytes, memory and drawn pixels, and leases on loopback ports.
 * spin() and spinUntil() do the event processing for the clock's steps and the wait for the peers
 * process. ManualClock and PortLease hold something shared from construction to destruction, so
 * their lifetimes matter.
 */
#include "support/TestSupport.h"

#include "platform/Clock.h"
#include "platform/Render.h"
#include "platform/View.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QImage>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testing_support {

// The clock is shared by the whole process, so only one of these should live at a time: the first
// to end would set it running again for the other.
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
    // Work already queued runs at the old time first; the spin after the step delivers what the
    // step made due.
    spin();
    pf::Clock::shared().advance(ms);
    spin();
}

void ManualClock::advanceBeforeAnswers(qint64 ms) {
    spin();
    pf::Clock::shared().advance(ms);
}

void spin() {
    // Handling an event can post further ones, so a few passes let short chains finish. Deferred
    // deletions get the explicit call, as processEvents() can leave them when no event loop is
    // running.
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

bool waitUntilPeersServe(QProcess& peers, QByteArray& output, int timeoutMs) {
    spinUntil(
        [&] {
            // Output is gathered across reads, so the marker is found even when it arrives in two
            // pieces. A process that has ended also stops the wait, and the return line tells the
            // two apart.
            output += peers.readAll();
            return output.contains("demo modules:") || peers.state() == QProcess::NotRunning;
        },
        timeoutMs);
    return output.contains("demo modules:") && peers.state() == QProcess::Running;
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
        // A rest of "   2048 kB" becomes the parts "2048" and "kB", giving 2097152 bytes.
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
    // Adds each UTF-16 unit in both byte orders: "A" becomes 00 41 in one and 41 00 in the other.
    for (QChar c : text) {
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
        le.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    }
    return bytes.contains(text.toUtf8()) || bytes.contains(be) || bytes.contains(le);
}

PeakMemory::PeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // This write resets the kernel's peak resident size, so VmHWM no longer holds a peak from
    // before this object.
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
    // A picture that could not be drawn gives more than zero, so it does not read as nothing cut.
    if (own.isNull() || shown.isNull()) return own.width() * own.height() + 1;
    // The view's picture starts at the whole point that holds its frame's corner.
    const QPointF corner = view->drawingOffset();
    // The pictures have two pixels to a point. A drawing offset of (-0.5, 3) floors to (-1, 3),
    // which for a view at the window's origin is pixel (-2, 6).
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
            // At alpha 240 what lies beneath can shift a channel by at most 15, which the
            // tolerance of 24 absorbs; a difference of 25 counts as cut.
            cut += off > 24 ? 1 : 0;
        }
    }
    return cut;
}

}  // namespace testing_support

namespace testing_support {
namespace {

// The ports a lease may take: those the kernel never gives to a listen on port 0 or to an outgoing
// connection, below its ephemeral range and above it.
QList<std::pair<int, int>> leasablePortRanges() {
    int low = 32768;
    int high = 60999;
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (range.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> bounds = range.readAll().simplified().split(' ');
        if (bounds.size() == 2) {
            bool lowOk = false;
            bool highOk = false;
            const int readLow = bounds[0].toInt(&lowOk);
            const int readHigh = bounds[1].toInt(&highOk);
            if (lowOk && highOk && readLow <= readHigh) {
                low = readLow;
                high = readHigh;
            }
        }
    }
    QList<std::pair<int, int>> ranges;
    // Well above the ports of system services.
    constexpr int kFirst = 10000;
    // With the range 32768 to 60999 the leases come from 10000 to 32767 and from 61000 to 65535.
    if (low - 1 >= kFirst) ranges.append({kFirst, low - 1});
    if (high + 1 <= 65535) ranges.append({high + 1, 65535});
    return ranges;
}

bool loopbackPortFree(quint16 port) {
    QTcpServer probe;
    // The probe stops listening on return, so the port is free for the lease's user to bind.
    return probe.listen(QHostAddress::LocalHost, port);
}

}  // namespace

PortLease::PortLease() {
    QList<int> candidates;
    for (const auto& [first, last] : leasablePortRanges()) {
        for (int port = first; port <= last; ++port) candidates.append(port);
    }
    if (candidates.isEmpty()) return;
    // Processes of the tests start at different places of the list, so that they seldom meet.
    const qsizetype start = QRandomGenerator::global()->bounded(candidates.size());
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const auto port = static_cast<quint16>(candidates[(start + i) % candidates.size()]);
        const int hold = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (hold < 0) return;
        sockaddr_un name{};
        name.sun_family = AF_UNIX;
        // An abstract name: it goes with the process, and leaves no file behind.
        const QByteArray tag = "campus-tests-port-" + QByteArray::number(port);
        // The first byte of sun_path stays zero, which marks the name as abstract. The length
        // below takes in that byte and the tag but no padding, since trailing zeros would be part
        // of such a name.
        std::memcpy(name.sun_path + 1, tag.constData(), static_cast<size_t>(tag.size()));
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + tag.size());
        // The name keeps other leases off the port, and the probe finds ports already taken by
        // another program. The socket stays open after success, as closing it gives the name up.
        if (::bind(hold, reinterpret_cast<sockaddr*>(&name), length) == 0 && loopbackPortFree(port)) {
            _hold = hold;
            _port = port;
            return;
        }
        ::close(hold);
    }
}

PortLease::~PortLease() {
    if (_hold >= 0) ::close(_hold);
}

}  // namespace testing_support
