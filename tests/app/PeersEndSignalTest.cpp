// The demo peers as a process, on a state file: the changes the students made last are written a
// moment after they were made, off the threads that answer; an end signal (a desktop's logout, a
// service manager's stop) right after a burst of them ends the peers at once, normally, with every
// one of them in the file.
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace {
namespace CAMPUS_TEST_FILE {

TEST(PeersEndSignal, ATerminatedRunWritesEveryChangeItAnsweredToTheStateFile) {
    QTemporaryDir folder(testing_support::temporaryHome() + "/peers-end-XXXXXX");
    ASSERT_TRUE(folder.isValid());
    const QString state = folder.path() + "/state.json";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", folder.path() + "/home");
    env.insert("XDG_DATA_HOME", folder.path() + "/home/data");
    env.insert("TMPDIR", folder.path());
    QProcess peers;
    peers.setProcessEnvironment(env);
    peers.setProcessChannelMode(QProcess::MergedChannels);
    peers.start(QStringLiteral(CAMPUS_PEERS_EXE),
                {"--http-port", "0", "--thrift-port", "0", "--no-chat", "--no-notices", "--state-file", state,
                 "--request-log", folder.path() + "/requests.log"});
    ASSERT_TRUE(peers.waitForStarted(5000));
    QByteArray output;
    // The peers draw their demo pictures before they listen: slow on a loaded machine.
    testing_support::spinUntil(
        [&] {
            output += peers.readAll();
            return output.contains("demo modules:") || peers.state() == QProcess::NotRunning;
        },
        120000);
    ASSERT_EQ(peers.state(), QProcess::Running) << output.toStdString();
    const QString base =
        QRegularExpression("push host:\\s*(\\S+)").match(QString::fromUtf8(output)).captured(1);
    ASSERT_FALSE(base.isEmpty()) << output.toStdString();

    // A burst of comments, each answered before the next is asked.
    QNetworkAccessManager manager;
    constexpr int kComments = 30;
    for (int i = 0; i < kComments; ++i) {
        QNetworkRequest request(QUrl(base + "/sid/postService/vid/commentPost"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        request.setRawHeader("Cookie", "idSession=demo-session-10001");
        QUrlQuery fields{{"idPost", "p0"}, {"comments", QStringLiteral("收工前的第%1句").arg(i)}};
        QNetworkReply* reply = manager.post(request, fields.toString(QUrl::FullyEncoded).toUtf8());
        ASSERT_TRUE(testing_support::spinUntil([&] { return reply->isFinished(); }, 30000));
        ASSERT_TRUE(reply->readAll().contains("\"state\":1")) << i;
        reply->deleteLater();
    }
    peers.terminate();
    QElapsedTimer ending;
    ending.start();
    ASSERT_TRUE(peers.waitForFinished(30000)) << "the peers did not end at the signal";
    output += peers.readAll();
    EXPECT_EQ(peers.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(peers.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("campus-peers stopped")) << output.toStdString();

    QFile file(state);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    EXPECT_TRUE(QJsonDocument::fromJson(saved).isObject());
    int missing = 0;
    for (int i = 0; i < kComments; ++i)
        missing += saved.contains(QStringLiteral("收工前的第%1句").arg(i).toUtf8()) ? 0 : 1;
    EXPECT_EQ(missing, 0) << "comments answered and not in the state file";
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
