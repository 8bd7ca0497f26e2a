// The application as a real process whose servers accept its calls and never answer them (or answer
// a byte now and then): a desktop's logout (SIGTERM), Ctrl-C (SIGINT) or a closed terminal (SIGHUP)
// end it within a second of its own (what a loaded machine keeps it waiting for a processor aside),
// with its Thrift calls, its community requests and its chat connection
// still waiting on the network.
#include "MovedResources.h"
#include "ProcessorWait.h"
#include "support/TestSupport.h"
#include "support/UnansweringServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::UnansweringServer;
using testing_support::waitedForAProcessor;

struct Case {
    const char* name;
    int signal;
    UnansweringServer::Mode mode;
};

class UnansweredEndTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_TRUE(_folder.isValid());
        for (const char* sub : {"home", "tmp", "resources"}) ASSERT_TRUE(QDir().mkpath(path(sub)));
        _env = QProcessEnvironment::systemEnvironment();
        _env.insert("HOME", path("home"));
        _env.insert("XDG_DATA_HOME", path("home/data"));
        _env.insert("XDG_CONFIG_HOME", path("home/config"));
        _env.insert("XDG_CACHE_HOME", path("home/cache"));
        _env.insert("TMPDIR", path("tmp"));
        _env.insert("QT_QPA_PLATFORM", "offscreen");
        _env.insert("CAMPUS_NO_SOUND", "1");
        _env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
        _env.remove("CAMPUS_OPEN_SCREEN");
        _env.remove("CAMPUS_SCREENSHOT");
        _env.remove("QT_LOGGING_RULES");

        // The demo community service answers the login and whatever is not held.
        _peers.setProcessEnvironment(_env);
        _peers.setProcessChannelMode(QProcess::MergedChannels);
        _peers.start(QStringLiteral(CAMPUS_PEERS_EXE),
                     {"--http-port", "0", "--thrift-port", "0", "--no-chat", "--no-notices", "--no-state"});
        ASSERT_TRUE(_peers.waitForStarted(5000));
        QByteArray peersOutput;
        ASSERT_TRUE(testing_support::waitUntilPeersServe(_peers, peersOutput)) << peersOutput.toStdString();
        const QRegularExpression httpLine("^community service, file server, push host:\\s*\\S+:(\\d+)",
                                          QRegularExpression::MultilineOption);
        const quint16 http = quint16(httpLine.match(QString::fromUtf8(peersOutput)).captured(1).toUInt());
        ASSERT_TRUE(http) << peersOutput.toStdString();

        _community = std::make_unique<UnansweringServer>(GetParam().mode);
        // Only the login is answered: every other community request (the splash picture, the
        // version check, the notices, the pages after the login) waits.
        _community->forwardTo(http, [](const QString& path) { return path != "/sns/login"; });
        _thrift = std::make_unique<UnansweringServer>(GetParam().mode);
        _chat = std::make_unique<UnansweringServer>(UnansweringServer::Mode::Silent);
        ASSERT_TRUE(_community->listen() && _thrift->listen() && _chat->listen());
        ASSERT_TRUE(writeResources(_community->port(), _thrift->port(), _chat->port()));

        // A student logged in at an earlier run: the launch logs in again and loads the student's
        // pages, on the platform and the community service both.
        QProcess store;
        store.setProcessEnvironment(_env);
        store.start(QStringLiteral(CAMPUS_PEERS_EXE), {"--store-login", "student1"});
        ASSERT_TRUE(store.waitForFinished(30000));
        ASSERT_EQ(store.exitCode(), 0);
    }

    void TearDown() override {
        for (QProcess* process : {&_app, &_peers}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->kill();
            process->waitForFinished(5000);
        }
    }

    QString path(const QString& sub) const { return _folder.path() + "/" + sub; }

    // The checked-in resources, with the developer hosts moved to this run's servers.
    bool writeResources(quint16 http, quint16 thrift, quint16 chat) {
        if (!testing_support::writeMovedResources(path("resources"), http, thrift, chat)) return false;
        _env.insert("CAMPUS_RESOURCES", path("resources"));
        return true;
    }

    QString heard() const {
        return "community: " + _community->held().join(" | ") + "\nplatform: " + _thrift->held().join(" | ") +
               "\nchat connections: " + QString::number(_chat->connections());
    }

    QTemporaryDir _folder;
    QProcessEnvironment _env;
    std::unique_ptr<UnansweringServer> _community;
    std::unique_ptr<UnansweringServer> _thrift;
    std::unique_ptr<UnansweringServer> _chat;
    QProcess _peers;
    QProcess _app;
};

TEST_P(UnansweredEndTest, AnEndSignalEndsTheProgramWithinASecondWhateverTheNetworkDoes) {
    _app.setProcessEnvironment(_env);
    _app.setProcessChannelMode(QProcess::MergedChannels);
    _app.start(QStringLiteral(CAMPUS_APP_EXE), {});
    ASSERT_TRUE(_app.waitForStarted(5000));
    QByteArray output;
    // Calls of both kinds are waiting on the servers, and the chat stream on its connection.
    const bool waiting = testing_support::spinUntil(
        [&] {
            output += _app.readAll();
            return (!_thrift->held().isEmpty() && !_community->held().isEmpty() &&
                    _chat->connections() > 0) ||
                   _app.state() == QProcess::NotRunning;
        },
        60000);
    ASSERT_TRUE(waiting && _app.state() == QProcess::Running) << heard().toStdString() << "\n"
                                                              << output.toStdString();
    // Whatever else the launch asks for is asked by now.
    testing_support::spinUntil([] { return false; }, 1000);
    const QString asked = heard();

    // A second of the program's own: the time the machine kept its window's thread, or this test's,
    // waiting for a processor (a loaded machine) is not the program's. Sampled until the end; what
    // the last sample misses counts against the program.
    const pid_t pid = pid_t(_app.processId());
    const qint64 appWaitedBefore = waitedForAProcessor(pid, pid);
    const qint64 testWaitedBefore = waitedForAProcessor(::getpid(), ::gettid());
    qint64 appWaited = appWaitedBefore;
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    ASSERT_EQ(::kill(pid, GetParam().signal), 0);
    const bool ended = testing_support::spinUntil(
        [&] {
            if (_app.state() == QProcess::NotRunning) return true;
            appWaited = std::max(appWaited, waitedForAProcessor(pid, pid));
            return false;
        },
        90000);
    const qint64 elapsed = sinceSignal.elapsed();
    const qint64 machine =
        (appWaited - appWaitedBefore) + (waitedForAProcessor(::getpid(), ::gettid()) - testWaitedBefore);
    output += _app.readAll();
    ASSERT_TRUE(ended) << output.toStdString();
    RecordProperty("msFromSignalToEnd", int(elapsed));
    RecordProperty("msWaitingForAProcessor", int(machine));
    EXPECT_LT(elapsed - machine, 1000)
        << elapsed << " ms, of which " << machine << " ms waiting for a processor\n"
        << asked.toStdString() << "\n"
        << output.toStdString();
    EXPECT_EQ(_app.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(_app.exitCode(), 0) << output.toStdString();
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(EndSignal, UnansweredEndTest,
                         ::testing::Values(Case{"SigtermSilent", SIGTERM, UnansweringServer::Mode::Silent},
                                           Case{"SigintSilent", SIGINT, UnansweringServer::Mode::Silent},
                                           Case{"SighupSilent", SIGHUP, UnansweringServer::Mode::Silent},
                                           Case{"SigtermDrip", SIGTERM, UnansweringServer::Mode::Drip},
                                           Case{"SigintDrip", SIGINT, UnansweringServer::Mode::Drip},
                                           Case{"SighupDrip", SIGHUP, UnansweringServer::Mode::Drip}),
                         caseName);

}  // namespace CAMPUS_TEST_FILE
}  // namespace
