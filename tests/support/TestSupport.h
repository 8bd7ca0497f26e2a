#pragma once

#include <QByteArray>
#include <QColor>
#include <QProcess>
#include <QString>

#include <functional>

namespace pf {
class View;
}

namespace testing_support {

// The temporary home the test main made for this process (HOME and the XDG folders live in it).
QString temporaryHome();

// Skips. A test that cannot run here because a tool is missing (prosody, dbus-daemon, the web
// engine) says so with GTEST_SKIP() << why, and ctest lists it as skipped. Where CI=true the test
// main fails every skipped test instead: the CI machine has every tool the tests use. A skip that
// no missing tool causes (a picture written only when asked for, a kernel without mount
// namespaces) starts its message with kSkipAllowedOnCi and stays a skip there.
inline constexpr char kSkipAllowedOnCi[] = "[allowed on CI] ";

// Puts the application clock in manual mode for the lifetime of the guard and clears it after.
class ManualClock final {
public:
    explicit ManualClock(qint64 wallTimeMs = 1700000000000LL);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;
    // Advances the clock, letting posted main-thread work run before and after.
    void advance(qint64 ms);
    // Lets posted main-thread work run, then advances the clock and returns without turning the
    // loop: what the due work started is seen running, since an answer from another thread (a
    // peer's reply) reaches the main thread only when the loop turns. After advance() such an
    // answer may already be in, or not, as the threads happen to run.
    void advanceBeforeAnswers(qint64 ms);
};

// Runs the Qt event loop until done() is true or timeoutMs of real time passed; returns done().
// For waiting on real peers (sockets, threads), never for the application's own delays.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 10000);
// Processes the events that are already queued.
void spin();

// Waits until a campus-peers process started with merged output channels serves (it prints its
// "demo modules:" line once every module is in) or ends, adding what it prints to output; true when
// it serves. The peers draw their demo pictures before they listen: slow on a loaded machine.
bool waitUntilPeersServe(QProcess& peers, QByteArray& output, int timeoutMs = 120000);

// A PNG of the given size filled with one colour.
QByteArray pngOfColour(int width, int height, const QColor& colour);

// How many of the pixels a view draws (its own picture at scale 2, subviews and all) its window's
// picture shows otherwise where the view stands: 0 when the window draws the view whole, cut by
// no view around it. Only the view's opaque pixels count; a view not in a window counts as cut.
int pixelsCutFromView(pf::View* view);

// Whether the bytes hold the text in UTF-8 or in UTF-16 of either byte order (as binary stores
// write it).
bool bytesHoldText(const QByteArray& bytes, const QString& text);

// The process's peak resident memory (the kernel's VmHWM) from a starting point: making one resets
// the peak to the memory in use now; growthBytes() is how far the peak has risen above that since.
// Counts every thread, in-process peers included. available() is false where the kernel does not
// let the peak be reset (then growthBytes() is 0).
class PeakMemory final {
public:
    PeakMemory();
    bool available() const { return _start >= 0; }
    qint64 growthBytes() const;

private:
    qint64 _start = -1;
};

// A loopback port kept for this process while the lease lives, for a server that stops and listens
// on it again later (a restart of the peers, a chat server started anew): no other process of the
// tests leases it, and the system never hands it out as a free port, for it lies outside the
// kernel's range of ephemeral ports. A port only probed free and let go is free for any process
// until the server takes it. Held by an abstract Unix socket named after the port; port() is 0
// when no port could be leased.
class PortLease final {
public:
    PortLease();
    ~PortLease();
    PortLease(const PortLease&) = delete;
    PortLease& operator=(const PortLease&) = delete;
    quint16 port() const { return _port; }

private:
    int _hold = -1;
    quint16 _port = 0;
};

}  // namespace testing_support
