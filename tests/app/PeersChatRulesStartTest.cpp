// The demo peers as a process with their chat server, on a state file whose black lists the chat
// server enforces from the rules the peers write it: a start that cannot write them does not serve.
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <string>

namespace {
namespace CAMPUS_TEST_FILE {

// The chat server's rules cannot be written (a file stands where their versions go, as a full or
// lost disk leaves a folder that cannot be made): the peers stop with their reason on the error
// output, naming the rules, and fail, before they say they serve. Failed before: the peers served
// (every private message past every black list in the state file), with one line on the error
// output.
TEST(PeersChatRules, AStartThatCannotWriteTheChatServersRulesStopsWithItsReason) {
    if (QStandardPaths::findExecutable(QStringLiteral("prosody")).isEmpty())
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    QTemporaryDir folder(testing_support::temporaryHome() + "/peers-rules-XXXXXX");
    ASSERT_TRUE(folder.isValid());
    // The chat server's folder is beside the state file ("<state>-chat").
    const QString chat = folder.filePath("state/state-chat");
    ASSERT_TRUE(QDir().mkpath(chat));
    QFile blocker(chat + "/private-rules.json.versions");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QProcess peers;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", folder.filePath("home"));
    env.insert("XDG_DATA_HOME", folder.filePath("home/data"));
    env.insert("TMPDIR", folder.path());
    peers.setProcessEnvironment(env);
    peers.start(QStringLiteral(CAMPUS_PEERS_EXE),
                {"--http-port", "0", "--thrift-port", "0", "--chat-port", "0", "--no-notices", "--state-file",
                 folder.filePath("state/state.json"), "--request-log", folder.filePath("requests.log")});
    ASSERT_TRUE(peers.waitForStarted(5000));
    QByteArray output, errors;
    const bool ended = testing_support::spinUntil(
        [&] {
            output += peers.readAllStandardOutput();
            errors += peers.readAllStandardError();
            return peers.state() == QProcess::NotRunning || output.contains("demo modules:");
        },
        120000);
    output += peers.readAllStandardOutput();
    errors += peers.readAllStandardError();
    const bool served = output.contains("demo modules:");
    if (peers.state() != QProcess::NotRunning) {
        peers.kill();
        peers.waitForFinished(10000);
    }
    ASSERT_TRUE(ended) << "the peers neither served nor ended: " << output.toStdString();
    EXPECT_FALSE(served) << "the peers served without the chat server's rules; they said:\n"
                         << errors.toStdString();
    EXPECT_EQ(peers.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(peers.exitCode(), 0);
    int reasons = 0;
    for (const QByteArray& line : errors.split('\n'))
        if (line.startsWith("campus-peers:") && line.contains("private-rules.json") && line.contains("stop"))
            ++reasons;
    EXPECT_EQ(reasons, 1) << "the stop does not say it was the rules, once:\n" << errors.toStdString();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
