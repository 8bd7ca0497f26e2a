// The application as a real process on a disk that never answers the sync of the student's files
// (the defaults, the keychain): a desktop's logout (SIGTERM) ends it within the end's one deadline,
// not one deadline for each step of the end that flushes them.
#include "MovedResources.h"
#include "ProcessorWait.h"
#include "platform/DurableWriter.h"
#include "support/TestSupport.h"
#include "support/UnansweringServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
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

        _peers.setProcessEnvironment(_env);
        _peers.setProcessChannelMode(QProcess::MergedChannels);
        _peers.start(QStringLiteral(CAMPUS_PEERS_EXE),
                     {"--http-port", "0", "--thrift-port", "0", "--no-chat", "--no-notices", "--no-state"});
        ASSERT_TRUE(_peers.waitForStarted(5000));
        QByteArray peersOutput;
        ASSERT_TRUE(testing_support::waitUntilPeersServe(_peers, peersOutput)) << peersOutput.toStdString();
        const auto port = [&](const char* label) {
            const QRegularExpression line(QString("^") + label + ":\\s*\\S+:(\\d+)",
                                          QRegularExpression::MultilineOption);
            return quint16(line.match(QString::fromUtf8(peersOutput)).captured(1).toUInt());
        };
        const quint16 http = port("community service, file server, push host");
        const quint16 thrift = port("campus platform \\(Thrift\\)");
        ASSERT_TRUE(http && thrift) << peersOutput.toStdString();
        ASSERT_TRUE(_chat.listen());
        ASSERT_TRUE(testing_support::writeMovedResources(path("resources"), http, thrift, _chat.port()));
        _env.insert("CAMPUS_RESOURCES", path("resources"));

        // A student logged in at an earlier run (on a disk that answered then).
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
    _app.setProcessEnvironment(env);
    _app.setProcessChannelMode(QProcess::MergedChannels);
    _app.start(QStringLiteral(CAMPUS_APP_EXE), {});
    ASSERT_TRUE(_app.waitForStarted(5000));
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
