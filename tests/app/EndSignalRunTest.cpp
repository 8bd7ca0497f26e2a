// The application as a real process on the demo peers, logged in and on the chat server: a
// desktop's logout (SIGTERM), Ctrl-C (SIGINT) or a closed terminal (SIGHUP) end it as closing the
// window does. The chat server's log shows the stream closed by the client, not cut: the end waits
// for the server's answer to the stream's closing element within its one deadline, however long
// the end's other work took and however loaded the machine.
#include "MovedResources.h"
#include "peers/ProsodyServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>

namespace {
namespace CAMPUS_TEST_FILE {

// The line the peers print for one of their addresses, e.g. "chat server log:   <path>".
QString peersLine(const QByteArray& output, const QString& label) {
    const QRegularExpression line("^" + QRegularExpression::escape(label) + ":\\s*(\\S+)",
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(output)).captured(1);
}

quint16 portOf(const QString& address) {
    return quint16(QRegularExpression(":(\\d+)").match(address).captured(1).toUInt());
}

class EndSignalRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!peers::ProsodyServer::available()) GTEST_SKIP() << "prosody is not installed";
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
        // The chat session says when its stream is online.
        _env.insert("QT_LOGGING_RULES", "campus.chat.xmpp.debug=true");

        _peers.setProcessEnvironment(_env);
        _peers.setProcessChannelMode(QProcess::MergedChannels);
        _peers.start(QStringLiteral(CAMPUS_PEERS_EXE), {"--http-port", "0", "--thrift-port", "0",
                                                        "--chat-port", "0", "--no-notices", "--no-state"});
        ASSERT_TRUE(_peers.waitForStarted(5000));
        ASSERT_TRUE(testing_support::waitUntilPeersServe(_peers, _peersOutput)) << _peersOutput.toStdString();
        _chatLog = peersLine(_peersOutput, "chat server log");
        const quint16 http = portOf(peersLine(_peersOutput, "community service, file server, push host"));
        const quint16 thrift = portOf(peersLine(_peersOutput, "campus platform (Thrift)"));
        const quint16 chat = portOf(peersLine(_peersOutput, "chat server"));
        ASSERT_TRUE(!_chatLog.isEmpty() && http && thrift && chat) << _peersOutput.toStdString();
        ASSERT_TRUE(writeResources(http, thrift, chat));

        QProcess store;
        store.setProcessEnvironment(_env);
        store.start(QStringLiteral(CAMPUS_PEERS_EXE), {"--store-login", "student1"});
        ASSERT_TRUE(store.waitForFinished(30000));
        ASSERT_EQ(store.exitCode(), 0);
    }

    void TearDown() override {
        for (QProcess* process : {&_app, &_peers}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(10000)) {
                process->kill();
                process->waitForFinished(2000);
            }
        }
    }

    QString path(const QString& sub) const { return _folder.path() + "/" + sub; }

    // The checked-in resources, with the developer hosts moved to this run's ports.
    bool writeResources(quint16 http, quint16 thrift, quint16 chat) {
        if (!testing_support::writeMovedResources(path("resources"), http, thrift, chat)) return false;
        _env.insert("CAMPUS_RESOURCES", path("resources"));
        return true;
    }

    QString chatLog() const {
        QFile file(_chatLog);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir _folder;
    QProcessEnvironment _env;
    QProcess _peers;
    QByteArray _peersOutput;
    QString _chatLog;
    QProcess _app;
};

TEST_F(EndSignalRunTest, EachEndSignalClosesTheChatStreamAndEndsTheProgramNormally) {
    const struct {
        const char* name;
        int signal;
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    // The demo student's stream: authenticated (the session online), then how it ended.
    const QRegularExpression session("^\\S+ \\S+ \\S+ (c2s\\S+)\\s+info\\s+Authenticated as 10001@",
                                     QRegularExpression::MultilineOption);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int sessionsBefore = int(chatLog().count(session));
        _app.setProcessEnvironment(_env);
        _app.setProcessChannelMode(QProcess::MergedChannels);
        _app.start(QStringLiteral(CAMPUS_APP_EXE), {});
        ASSERT_TRUE(_app.waitForStarted(5000));
        QByteArray output;
        const bool onChat = testing_support::spinUntil(
            [&] {
                output += _app.readAll();
                return (chatLog().count(session) > sessionsBefore && output.contains("chat stream online")) ||
                       _app.state() == QProcess::NotRunning;
            },
            120000);
        ASSERT_TRUE(onChat && _app.state() == QProcess::Running) << output.toStdString();
        // The newest stream of the student, and where the log stood then (a stream's name may come
        // back for a later connection).
        QString stream;
        qsizetype from = 0;
        for (auto match = session.globalMatch(chatLog()); match.hasNext();) {
            const auto next = match.next();
            stream = next.captured(1);
            from = next.capturedEnd();
        }

        ASSERT_EQ(::kill(pid_t(_app.processId()), c.signal), 0);
        ASSERT_TRUE(_app.waitForFinished(15000));
        output += _app.readAll();
        EXPECT_EQ(_app.exitStatus(), QProcess::NormalExit) << output.toStdString();
        EXPECT_EQ(_app.exitCode(), 0) << output.toStdString();
        const QRegularExpression ended(
            QRegularExpression::escape(stream) + "\\s+info\\s+Client disconnected: (.*)$",
            QRegularExpression::MultilineOption);
        QString reason;
        ASSERT_TRUE(testing_support::spinUntil(
            [&] { return !(reason = ended.match(chatLog(), from).captured(1)).isEmpty(); }, 10000))
            << chatLog().toStdString();
        EXPECT_EQ(reason.toStdString(), "connection closed")
            << chatLog().toStdString() << output.toStdString();
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
