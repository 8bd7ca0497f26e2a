// The application as a real process whose servers accept its calls and never answer them (or answer
// a byte now and then): a desktop's logout (SIGTERM), Ctrl-C (SIGINT) or a closed terminal (SIGHUP)
// end it within a second of its own (what a loaded machine keeps it waiting for a processor aside),
// with its Thrift calls, its community requests and its chat connection
// still waiting on the network.
#include "EndTestRun.h"
#include "ProcessorWait.h"
#include "support/TestSupport.h"
#include "support/UnansweringServer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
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
        ASSERT_TRUE(testing_support::makeRunFolders(_folder.path()));
        _env = testing_support::runEnvironment(_folder.path());

        // The demo community service answers the login and whatever is not held.
        QByteArray peersOutput;
        ASSERT_TRUE(testing_support::startRunPeers(_peers, _env, {"--no-chat"}, peersOutput))
            << peersOutput.toStdString();
        const quint16 http =
            testing_support::peersPort(peersOutput, "community service, file server, push host");
        ASSERT_TRUE(http) << peersOutput.toStdString();

        _community = std::make_unique<UnansweringServer>(GetParam().mode);
        // Only the login is answered: every other community request (the splash picture, the
        // version check, the notices, the pages after the login) waits.
        _community->forwardTo(http, [](const QString& path) { return path != "/sns/login"; });
        _thrift = std::make_unique<UnansweringServer>(GetParam().mode);
        _chat = std::make_unique<UnansweringServer>(UnansweringServer::Mode::Silent);
        ASSERT_TRUE(_community->listen() && _thrift->listen() && _chat->listen());
        ASSERT_TRUE(testing_support::writeRunResources(_folder.path(), _env, _community->port(),
                                                       _thrift->port(), _chat->port()));

        // A student logged in at an earlier run: the launch logs in again and loads the student's
        // pages, on the platform and the community service both.
        ASSERT_TRUE(testing_support::storeEarlierLogin(_env, "student1"));
    }

    void TearDown() override {
        for (QProcess* process : {&_app, &_peers}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->kill();
            process->waitForFinished(5000);
        }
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
    ASSERT_TRUE(testing_support::launchApp(_app, _env));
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
