// campus-peers: the local campus peers for the demo run and manual testing. Serves the community
// service, file server and push host over HTTP, the campus platform's Thrift services, and a chat
// server, all on loopback, until SIGINT, SIGTERM or SIGHUP (a closed terminal).
#include "demo/ChatDemo.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/PersonRules.h"
#include "peers/HttpTestServer.h"
#include "peers/ProsodyServer.h"
#include "peers/ThriftTestServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
}

quint16 portOption(const QCommandLineParser& parser, const QString& name) {
    bool ok = false;
    const uint value = parser.value(name).toUInt(&ok);
    return ok && value <= 65535 ? quint16(value) : 0;
}

// Holds the state file for the life of this process: a lock on a file beside it ("<its name less
// the last suffix>.lock", as its chat folder is named), which the system lets go as the process
// ends, however it ends; the lock's file names the process. Empty when held now; otherwise why not
// (other peers hold it: which process).
QString holdStateFile(const QString& stateFile) {
    const QFileInfo state(stateFile);
    QDir().mkpath(state.absolutePath());
    const QByteArray lock =
        QFile::encodeName(state.absolutePath() + "/" + state.completeBaseName() + ".lock");
    // Not inherited by the chat server: the lock goes with these peers.
    const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return QStringLiteral("the state file %1 cannot be held (%2): the peers stop")
            .arg(stateFile, QString::fromLocal8Bit(std::strerror(errno)));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        char holder[32] = {};
        const ssize_t got = ::pread(fd, holder, sizeof holder - 1, 0);
        ::close(fd);
        if (why != EWOULDBLOCK)
            return QStringLiteral("the state file %1 cannot be held (%2): the peers stop")
                .arg(stateFile, QString::fromLocal8Bit(std::strerror(why)));
        const QByteArray pid = QByteArray(holder, got > 0 ? int(got) : 0).trimmed();
        return QStringLiteral(
                   "the state file %1 is in use by the campus peers of process %2: these stop (end those "
                   "first, or give these another --state-file)")
            .arg(stateFile, pid.isEmpty() ? QStringLiteral("unknown") : QString::fromLatin1(pid));
    }
    const QByteArray pid = QByteArray::number(::getpid()) + '\n';
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.constData(), std::size_t(pid.size()), 0) != pid.size())
        std::fprintf(stderr, "campus-peers: the state file's lock %s does not name this process\n",
                     lock.constData());
    // Held until the process ends.
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    // The demo data draws labelled pictures, which needs a GUI application; the peers never show
    // a window, so they always run on the offscreen platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName("campus-peers");

    QCommandLineParser parser;
    parser.setApplicationDescription("Local campus peers on 127.0.0.1");
    parser.addHelpOption();
    parser.addOption({"http-port", "Community service, file server and push host port.", "port", "18080"});
    parser.addOption({"thrift-port", "Campus platform (Thrift) port.", "port", "18090"});
    parser.addOption({"chat-port", "Chat server client port.", "port", "15222"});
    parser.addOption({"no-chat", "Do not start the chat server."});
    parser.addOption(
        {"no-notices",
         "Leave out the launch notices (system notices, the upgrade offer, the daily-login tip)."});
    parser.addOption({"state-file",
                      "Where the accounts made during a run (registrations, new campus accounts) and the "
                      "campus (favourites, comments, votes, circles, follows, signatures, mentions) are kept "
                      "for the next run; default: accounts.json in the peers' data folder of this home.",
                      "file"});
    parser.addOption({"no-state", "Keep the accounts made and the campus of this run for this run only."});
    parser.addOption({"request-log",
                      "Where every request and its answer are logged, one line each (time, server, method, "
                      "address, status, the answer's state or Thrift outcome); default: requests.log in "
                      "the peers' data folder of this home, started afresh at each run.",
                      "file"});
    parser.addOption({"store-login",
                      "Store a demo student's login (student1, student2) for the campus application of the "
                      "current home, then exit.",
                      "name"});
    parser.process(app);
    if (parser.isSet("store-login")) {
        // The application's own defaults: its data folder follows its name.
        QCoreApplication::setApplicationName("campus");
        const bool stored = peers::demo::storeLoginForApplication(parser.value("store-login").toUtf8());
        std::printf(stored ? "login of %s stored\n" : "no demo student %s\n",
                    qPrintable(parser.value("store-login")));
        return stored ? 0 : 2;
    }

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return 1;
    QSocketNotifier signalNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, [] {
        char byte = 0;
        [[maybe_unused]] const auto got = ::read(g_signalPipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGHUP, onSignal);

    QTemporaryDir data(QDir::tempPath() + "/campus-peers-XXXXXX");
    peers::HttpTestServer http;
    peers::ThriftTestServer thrift;
    peers::ProsodyServer::Options chatOptions;
    chatOptions.clientPort = portOption(parser, "chat-port");
    // The application requires TLS on the chat stream and trusts the CA this run publishes.
    chatOptions.tls = true;

    if (!parser.isSet("no-state")) {
        const QString stateFile =
            parser.isSet("state-file")
                ? parser.value("state-file")
                : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/accounts.json";
        // One campus per state file: other peers that run on it keep it, and their chat server.
        if (const QString held = holdStateFile(stateFile); !held.isEmpty()) {
            std::fprintf(stderr, "campus-peers: %s\n", qPrintable(held));
            return 1;
        }
        const QString notice = peers::demo::useStateFile(stateFile);
        if (!notice.isEmpty()) std::fprintf(stderr, "campus-peers: %s\n", qPrintable(notice));
        std::printf("accounts made and the campus are kept in %s\n", qPrintable(stateFile));
        // The chat server's folder is kept beside the state file: what waits there for a student
        // not logged in yet (a message, a room's line) outlives a stop, and the messages it keeps
        // are read again by the next start (the campus holds each once).
        const QFileInfo state(stateFile);
        chatOptions.folder = state.absolutePath() + "/" + state.completeBaseName() + "-chat";
    }
    peers::ProsodyServer chat(chatOptions);
    const QString requestLog =
        parser.isSet("request-log")
            ? parser.value("request-log")
            : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/requests.log";
    QDir().mkpath(QFileInfo(requestLog).absolutePath());
    QFile::remove(requestLog);
    http.setRequestLog(requestLog, "http");
    thrift.setRequestLog(requestLog);
    std::printf("requests and answers are logged in %s\n", qPrintable(requestLog));
    peers::DemoPeers demoPeers{http, thrift, chat, data.path(), !parser.isSet("no-notices")};
    peers::DemoModule::installAll(demoPeers);

    if (!http.start(portOption(parser, "http-port"))) {
        std::fprintf(stderr, "campus-peers: cannot listen on 127.0.0.1:%s\n",
                     qPrintable(parser.value("http-port")));
        return 1;
    }
    if (!thrift.start(portOption(parser, "thrift-port"))) {
        std::fprintf(stderr, "campus-peers: cannot listen on 127.0.0.1:%s\n",
                     qPrintable(parser.value("thrift-port")));
        return 1;
    }
    peers::DemoModule::serversStarted();
    const bool withChat = !parser.isSet("no-chat");
    if (withChat && !chat.start()) {
        std::fprintf(stderr, "campus-peers: chat server: %s\n", qPrintable(chat.errorString()));
        return 1;
    }

    if (withChat) peers::DemoModule::chatStarted();
    // A chat server without the campus's rules would pass every private message past every black
    // list: a start that cannot give them stops, with its reason.
    if (const QString why = peers::demo::chatRulesFailure(); withChat && !why.isEmpty()) {
        std::fprintf(stderr, "campus-peers: %s: the peers stop\n", qPrintable(why));
        chat.stop();
        return 1;
    }

    std::printf("community service, file server, push host: %s\n", qPrintable(http.baseUrl()));
    std::printf("campus platform (Thrift):                  %s/service/<name>\n",
                qPrintable(thrift.baseUrl()));
    if (withChat)
        std::printf("chat server:                               127.0.0.1:%u domain %s\n",
                    unsigned(chat.clientPort()), qPrintable(chat.host()));
    if (withChat) std::printf("chat server log:                           %s\n", qPrintable(chat.logPath()));
    std::printf("demo modules: %lld; stop with Ctrl-C\n",
                static_cast<long long>(peers::DemoModule::modules().size()));
    std::fflush(stdout);

    const int result = app.exec();
    chat.stop();
    // What the chat server took last is in the campus before it is written.
    peers::demo::foldChatMessages();
    thrift.stop();
    http.stop();
    // What the students did last is written before the process ends; a stop that cannot write it
    // says so and fails.
    if (!peers::demo::flushCampusState()) {
        std::fprintf(stderr, "campus-peers: the campus could not be saved: %s\n",
                     qPrintable(peers::demo::campusStateFailure()));
        return 1;
    }
    std::printf("campus-peers stopped\n");
    return result;
}
