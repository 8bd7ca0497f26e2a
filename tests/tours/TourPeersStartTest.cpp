// The tours' peers when the chat server does not start: the tour fails cleanly (its body never runs
// without peers, nothing crashes), and the next start installs the demo on peers of its own, whose
// work runs against them and not against the peers that failed.
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "peers/ProsodyServer.h"
#include "services/GXBuildManager.h"
#include "support/TestSupport.h"
#include "support/TourFixture.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourPeers;
using testing_support::tourPeers;

// A folder holding a "prosody" that exits at once, to put first on the PATH.
class BrokenChatServer final {
public:
    BrokenChatServer() {
        QFile script(_bin.path() + QStringLiteral("/prosody"));
        if (!script.open(QIODevice::WriteOnly)) return;
        script.write("#!/bin/sh\nexit 3\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QByteArray path() const { return _bin.path().toLocal8Bit() + ':' + qgetenv("PATH"); }

private:
    QTemporaryDir _bin;
};

QByteArray fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Run by TheTourFailsWithoutItsBody in a process of its own, with the broken server first on the
// PATH (disabled otherwise).
class BrokenPeersTour : public testing_support::TourTest {};

TEST_F(BrokenPeersTour, DISABLED_RunsOnlyWithItsPeers) {
    std::printf("[ tour body ran ]\n");
    driver().settle();
}

TEST(TourPeersStart, TheTourFailsWithoutItsBody) {
    if (!peers::ProsodyServer::available()) GTEST_SKIP() << "prosody is not installed";
    const BrokenChatServer broken;
    QProcess tour;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), QString::fromLocal8Bit(broken.path()));
    tour.setProcessEnvironment(environment);
    tour.setProcessChannelMode(QProcess::MergedChannels);
    tour.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=BrokenPeersTour.*"),
                                                         QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(tour.waitForFinished(120000));
    const QByteArray output = tour.readAll();
    EXPECT_EQ(tour.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(tour.exitCode(), 1) << output.toStdString();
    EXPECT_TRUE(output.contains("the chat server did not start: prosody exited with code 3"))
        << output.toStdString();
    EXPECT_FALSE(output.contains("[ tour body ran ]")) << output.toStdString();
}

TEST(TourPeersStart, AfterAFailedStartTheNextPeersServeWithTheirOwnWork) {
    if (!peers::ProsodyServer::available()) GTEST_SKIP() << "prosody is not installed";
    {
        const BrokenChatServer broken;
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", broken.path());
        static TourPeers* failed = nullptr;
        EXPECT_NONFATAL_FAILURE(failed = tourPeers(), "the chat server did not start");
        EXPECT_EQ(failed, nullptr);
        qputenv("PATH", path);
    }
    TourPeers* running = tourPeers();
    ASSERT_TRUE(running);
    // The chat's work of the install ran for this chat server: the CA the application trusts is its.
    const QByteArray ca = fileText(running->chat.caCertificatePath());
    ASSERT_FALSE(ca.isEmpty());
    EXPECT_EQ(fileText(GXBuildManager::temporaryFile(QStringLiteral("campus-peers-chat-ca.crt"))), ca);
}

TEST(DemoModuleInstall, DropsTheWorkOfAnEarlierInstall) {
    peers::HttpTestServer http;
    peers::ThriftTestServer thrift;
    peers::ProsodyServer chat;
    QTemporaryDir data;
    peers::DemoPeers demo{http, thrift, chat, data.path(), false};
    int earlier = 0;
    peers::DemoModule::whenServersStarted([&earlier] { ++earlier; });
    peers::DemoModule::whenChatStarted([&earlier] { ++earlier; });
    peers::DemoModule::installAll(demo);
    int own = 0;
    peers::DemoModule::whenServersStarted([&own] { ++own; });
    peers::DemoModule::serversStarted();
    EXPECT_EQ(earlier, 0);
    EXPECT_EQ(own, 1);
    peers::demo::forgetChatServer(chat);
}

// The daily-login tip greets a launch with the launch notices: the peers without them (for
// screenshots) answer the score with no tip, which the messages tab then leaves unshown.
TEST(DemoModuleInstall, TheDailyLoginTipComesOnlyWithTheLaunchNotices) {
    for (const bool notices : {true, false}) {
        SCOPED_TRACE(notices ? "with the launch notices" : "without them");
        peers::HttpTestServer http;
        peers::ThriftTestServer thrift;
        peers::ProsodyServer chat;
        QTemporaryDir data;
        peers::DemoPeers demo{http, thrift, chat, data.path(), notices};
        peers::DemoModule::installAll(demo);
        ASSERT_TRUE(http.start());
        QNetworkAccessManager network;
        // The score is a student's own: asked with 小明's session.
        QNetworkRequest request(http.url(QStringLiteral("/sid/feedService/vid/score/")));
        request.setRawHeader("Cookie", "idSession=" + QByteArray(peers::demo::kSessionPrefix) + "10001");
        std::unique_ptr<QNetworkReply> reply(network.post(request, QByteArray()));
        ASSERT_TRUE(testing_support::spinUntil([&] { return reply->isFinished(); }));
        const QJsonObject envelope =
            QJsonDocument::fromJson(reply->readAll()).object().value("json").toObject();
        EXPECT_TRUE(envelope.value("state").toBool() || envelope.value("state").toInt() == 1);
        EXPECT_EQ(envelope.value("data").toObject().value("pointState").toString(),
                  notices ? QStringLiteral("每日登录 积分+5") : QString());
        peers::demo::forgetChatServer(chat);
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
