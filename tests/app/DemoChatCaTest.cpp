// The demo peers publish their chat server's test CA in the temporary folder, and the developer
// build finds it there: with TMPDIR set both sides use the same folder.
#include "peers/ProsodyServer.h"
#include "services/GXBuildManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {
namespace CAMPUS_TEST_FILE {

TEST(DemoChatCaTest, ThePeersPublishTheCaWhereTheDeveloperBuildLooksWithTmpdirSet) {
    if (!peers::ProsodyServer::available()) GTEST_SKIP() << "prosody is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString tmpdir = folder.path() + "/tmp";
    ASSERT_TRUE(QDir().mkpath(tmpdir));

    QProcess peers;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", tmpdir);
    env.insert("HOME", folder.path());
    peers.setProcessEnvironment(env);
    peers.setProcessChannelMode(QProcess::MergedChannels);
    // Ports the system picks: a port probed free beforehand may be taken by a parallel test.
    peers.start(QStringLiteral(CAMPUS_PEERS_EXE),
                {"--http-port", "0", "--thrift-port", "0", "--chat-port", "0", "--no-state"});
    ASSERT_TRUE(peers.waitForStarted(5000));
    const QString published = tmpdir + "/campus-peers-chat-ca.crt";
    // The peers say they serve once the chat server is up and its CA published. They draw their
    // demo pictures and make the chat accounts first: slow on a loaded machine.
    QByteArray output;
    const bool serving = testing_support::waitUntilPeersServe(peers, output);
    peers.terminate();
    peers.waitForFinished(5000);
    output += peers.readAll();
    ASSERT_TRUE(serving) << output.toStdString();
    ASSERT_GT(QFileInfo(published).size(), 0) << output.toStdString();
    // Readable by all, writable by its owner alone.
    EXPECT_EQ(QFileInfo(published).permissions() & (QFile::WriteGroup | QFile::WriteOther), 0);

    // The application, with the same TMPDIR and the shipped configuration, trusts that file.
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmpdir.toUtf8());
    GXBuildManager::setSharedManager(
        GXBuildManager::fromFile(QStringLiteral(CAMPUS_SOURCE_RESOURCES) + "/configurations.json"));
    const QString found = GXBuildManager::chatCaFile();
    GXBuildManager::setSharedManager(nullptr);
    if (saved.isNull()) {
        qunsetenv("TMPDIR");
    } else {
        qputenv("TMPDIR", saved);
    }
    EXPECT_EQ(found, published);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
