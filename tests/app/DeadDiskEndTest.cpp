// The application as a real process on a disk that never answers the sync of the student's files
// (the defaults, the keychain): a desktop's logout (SIGTERM) ends it within the end's one deadline,
// not one deadline for each step of the end that flushes them.
#include "EndTestRun.h"
#include "ProcessorWait.h"
#include "platform/DurableWriter.h"
#include "support/TestSupport.h"
#include "support/UnansweringServer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>
#include <csignal>

#include <algorithm>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::waitedForAProcessor;

class DeadDiskEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_folder.isValid());
        ASSERT_TRUE(testing_support::makeRunFolders(_folder.path()));
        _env = testing_support::runEnvironment(_folder.path());

        QByteArray peersOutput;
        ASSERT_TRUE(testing_support::startRunPeers(_peers, _env, {"--no-chat"}, peersOutput))
            << peersOutput.toStdString();
        const quint16 http =
            testing_support::peersPort(peersOutput, "community service, file server, push host");
        const quint16 thrift = testing_support::peersPort(peersOutput, "campus platform (Thrift)");
        ASSERT_TRUE(http && thrift) << peersOutput.toStdString();
        ASSERT_TRUE(_chat.listen());
        ASSERT_TRUE(testing_support::writeRunResources(_folder.path(), _env, http, thrift, _chat.port()));

        // A student logged in at an earlier run (on a disk that answered then).
        ASSERT_TRUE(testing_support::storeEarlierLogin(_env, "student1"));
    }

    void TearDown() override {
        for (QProcess* process : {&_app, &_peers}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->kill();
            process->waitForFinished(5000);
        }
    }

    QTemporaryDir _folder;
    QProcessEnvironment _env;
    QProcess _peers;
    testing_support::UnansweringServer _chat{testing_support::UnansweringServer::Mode::Silent};
    QProcess _app;
};

TEST_F(DeadDiskEndTest, SigtermEndsWithinTheEndsOneDeadlineWhenTheDiskNeverAnswers) {
    QProcessEnvironment env = _env;
    env.insert("LD_PRELOAD", QStringLiteral(CAMPUS_DEAD_DISK));
    env.insert("CAMPUS_DEAD_DISK_FILES", "userdefaults.bin,keychain.bin");
    ASSERT_TRUE(testing_support::launchApp(_app, env));
    QByteArray output;
    // The launch's automatic login changed the stored login: its write waits on the disk for good.
    const bool held = testing_support::spinUntil(
        [&] {
            output += _app.readAll();
            return output.contains("dead disk: holding the sync of") || _app.state() == QProcess::NotRunning;
        },
        60000);
    ASSERT_TRUE(held && _app.state() == QProcess::Running) << output.toStdString();

    // Measured from here: what the machine kept the program's window thread waiting for a
    // processor is not the program's (a loaded machine), the rest is.
    const pid_t pid = pid_t(_app.processId());
    const qint64 appWaitedBefore = waitedForAProcessor(pid, pid);
    qint64 appWaited = appWaitedBefore;
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    const bool ended = testing_support::spinUntil(
        [&] {
            if (_app.state() == QProcess::NotRunning) return true;
            appWaited = std::max(appWaited, waitedForAProcessor(pid, pid));
            return false;
        },
        60000);
    const qint64 elapsed = sinceSignal.elapsed();
    const qint64 machine = appWaited - appWaitedBefore;
    output += _app.readAll();
    ASSERT_TRUE(ended) << output.toStdString();
    RecordProperty("msFromSignalToEnd", int(elapsed));
    // The end's one deadline, and three seconds for all else the end does: well below a deadline
    // for each of its three flushes.
    EXPECT_LT(elapsed - machine, pf::DurableWriter::kEndFlushMs + 3000)
        << elapsed << " ms, of which " << machine << " ms waiting for a processor\n"
        << output.toStdString();
    EXPECT_EQ(_app.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(_app.exitCode(), 0) << output.toStdString();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
