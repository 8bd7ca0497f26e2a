// The application as a real process on the demo peers, logged in and on the chat server: a
// desktop's logout (SIGTERM), Ctrl-C (SIGINT) or a closed terminal (SIGHUP) end it as closing the
// window does. The chat server's log shows the stream closed by the client, not cut: the end waits
// for the server's answer to the stream's closing element within its one deadline, however long
// the end's other work took and however loaded the machine.
#include "EndTestRun.h"
#include "peers/ProsodyServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>

namespace {
namespace CAMPUS_TEST_FILE {

class EndSignalRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!peers::ProsodyServer::available()) GTEST_SKIP() << "prosody is not installed";
        ASSERT_TRUE(_folder.isValid());
        ASSERT_TRUE(testing_support::makeRunFolders(_folder.path()));
        _env = testing_support::runEnvironment(_folder.path());
        // The chat session says when its stream is online.
        _env.insert("QT_LOGGING_RULES", "campus.chat.xmpp.debug=true");

        ASSERT_TRUE(testing_support::startRunPeers(_peers, _env, {"--chat-port", "0"}, _peersOutput))
            << _peersOutput.toStdString();
        _chatLog = testing_support::peersLine(_peersOutput, "chat server log");
        const quint16 http =
            testing_support::peersPort(_peersOutput, "community service, file server, push host");
        const quint16 thrift = testing_support::peersPort(_peersOutput, "campus platform (Thrift)");
        const quint16 chat = testing_support::peersPort(_peersOutput, "chat server");
        ASSERT_TRUE(!_chatLog.isEmpty() && http && thrift && chat) << _peersOutput.toStdString();
        ASSERT_TRUE(testing_support::writeRunResources(_folder.path(), _env, http, thrift, chat));

        ASSERT_TRUE(testing_support::storeEarlierLogin(_env, "student1"));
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
        ASSERT_TRUE(testing_support::launchApp(_app, _env));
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
