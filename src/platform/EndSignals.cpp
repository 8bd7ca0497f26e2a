/*
 * Carries SIGTERM, SIGINT and SIGHUP out of signal context into the Qt event loop. The handler
 * writes the signal's number as one byte into a socket pair; a notifier on the other end wakes the
 * loop, which reads the byte and calls the callback. The pair and the replaced handlers are
 * file-level state, since a plain signal handler gets no object pointer, and g_pipe[0] >= 0 marks
 * them as taken.
 */
#include "platform/EndSignals.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <array>
#include <csignal>

Q_LOGGING_CATEGORY(lcEndSignals, "campus.platform.signals")

namespace pf {

namespace {

constexpr std::array<int, 3> kEndSignals{SIGTERM, SIGINT, SIGHUP};

// The socket pair of the one watcher: [0] is read on the loop, [1] written by the handler.
int g_pipe[2] = {-1, -1};
struct sigaction g_previous[kEndSignals.size()];

void onSignal(int signal) {
    // write() may change errno while the interrupted code is about to read it.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

EndSignals::EndSignals(std::function<void(int)> onEnd, QObject* parent)
    : QObject(parent), _onEnd(std::move(onEnd)) {
    if (g_pipe[0] >= 0) {
        qCWarning(lcEndSignals) << "the end signals are watched already";
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) {
        qCWarning(lcEndSignals) << "no socket pair for the end signals";
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    // A burst of signals never blocks the handler.
    ::fcntl(g_pipe[1], F_SETFL, ::fcntl(g_pipe[1], F_GETFL) | O_NONBLOCK);
    _notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    connect(_notifier.get(), &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        if (::read(g_pipe[0], &byte, 1) != 1) return;
        qCInfo(lcEndSignals) << "signal" << int(byte) << "received: the program ends";
        if (_onEnd) _onEnd(int(byte));
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    _watching = true;
    // The call stands before && so that one failure doesn't keep the later handlers from being
    // installed.
    for (std::size_t i = 0; i < kEndSignals.size(); ++i)
        _watching = ::sigaction(kEndSignals[i], &action, &g_previous[i]) == 0 && _watching;
}

EndSignals::~EndSignals() {
    // An instance without a notifier owns neither sockets nor handlers, and must leave those of
    // the active one alone.
    if (!_notifier) return;
    for (std::size_t i = 0; i < kEndSignals.size(); ++i) ::sigaction(kEndSignals[i], &g_previous[i], nullptr);
    _notifier.reset();
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

}  // namespace pf

#include "moc_EndSignals.cpp"
