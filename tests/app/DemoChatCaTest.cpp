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
    const bool appeared = testing_support::spinUntil(
        [&] { return QFileInfo(published).size() > 0 || peers.state() == QProcess::NotRunning; }, 30000);
    peers.terminate();
    peers.waitForFinished(5000);
    ASSERT_TRUE(appeared && QFileInfo(published).size() > 0) << peers.readAll().toStdString();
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
