// The chat server of the peers: its starts, its folder and its message log's presence lines, against
// a real prosody.
#include "chat/GXChatStreamLoader.h"
#include "chat/GlooxQtDriver.h"
#include "peers/ProsodyServer.h"
#include "support/TestSupport.h"

#include <gloox/client.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::ProsodyServer;
using testing_support::spinUntil;

// The working folder of the test program is this one while it lives.
class WorkingFolder final {
public:
    explicit WorkingFolder(const QString& folder) { QDir::setCurrent(folder); }
    ~WorkingFolder() { QDir::setCurrent(_before); }

private:
    QString _before = QDir::currentPath();
};

// A start whose port another program took before the server listened tries again on another port,
// in the same folder: what the folder held before the start is there (an account), the server runs
// on the second port, and the working folder is left as it was. Failed before: the failed try let
// the temporary folder go, and the next wrote its configuration to "/prosody.cfg.lua" and made
// "plugins/" in the working folder.
TEST(ProsodyServerStart, ATryOnATakenPortIsFollowedByOneInTheSameFolder) {
    if (!ProsodyServer::available()) GTEST_SKIP() << "prosody is not installed";
    QTemporaryDir working;
    const WorkingFolder inWorking(working.path());
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    int tries = 0;
    quint16 second = 0;
    ProsodyServer::Options options;
    options.choosePort = [&]() -> quint16 {
        if (++tries == 1) return holder.serverPort();
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, 0)) second = probe.serverPort();
        return second;
    };
    ProsodyServer server(options);
    server.keepMessageLog();
    server.filterPrivateMessages();
    ASSERT_TRUE(server.addAccount("ann", "pw-ann"));
    const QString folder = server.folder();
    ASSERT_FALSE(folder.isEmpty());

    ASSERT_TRUE(server.start()) << server.errorString().toStdString();
    EXPECT_EQ(tries, 2);
    EXPECT_EQ(server.clientPort(), second);
    EXPECT_EQ(server.folder(), folder);
    EXPECT_TRUE(server.acceptsPassword("ann", "pw-ann"));
    for (const char* written : {"prosody.cfg.lua", "plugins/mod_campus_private_rules.lua",
                                "plugins/mod_campus_message_log.lua", "plugins/campus_reading.lib.lua"})
        EXPECT_TRUE(QFile::exists(folder + '/' + written)) << written;
    EXPECT_EQ(QDir(working.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{});
    server.stop();
    EXPECT_FALSE(QFile::exists(folder)) << "the temporary folder outlived the stop";
}

// The program that took the port may be another chat server, which answers the probe like ours
// before ours logged that it could not listen: the start still sees the port is not its server's
// and tries another. Failed before: the start counted the other server's answer as its own and
// said it served on a port where only the other one listened.
TEST(ProsodyServerStart, APortAnotherChatServerListensOnIsNotTakenForOurs) {
    if (!ProsodyServer::available()) GTEST_SKIP() << "prosody is not installed";
    ProsodyServer other;
    ASSERT_TRUE(other.start()) << other.errorString().toStdString();
    int tries = 0;
    ProsodyServer::Options options;
    options.choosePort = [&]() -> quint16 {
        if (++tries == 1) return other.clientPort();
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
    };
    ProsodyServer server(options);
    ASSERT_TRUE(server.start()) << server.errorString().toStdString();
    EXPECT_EQ(tries, 2);
    EXPECT_NE(server.clientPort(), other.clientPort());
}

// A user's client connection, without TLS, pumped by the Qt loop.
struct Connection {
    Connection(const ProsodyServer& server, const QString& user, const QString& resource)
        : client(gloox::JID(QStringLiteral("%1@%2/%3").arg(user, server.host(), resource).toStdString()),
                 "pw-" + user.toStdString()),
          driver(client) {
        driver.setKeepAliveClock(GXChatStreamLoader::applicationClock(&driver));
        client.setTls(gloox::TLSDisabled);
        // Stream management off: a closed connection ends its session at once.
        client.setStreamManagement(false, false);
        QObject::connect(&driver, &GlooxQtDriver::connected, [this] { online = true; });
        driver.connectToHost(QStringLiteral("127.0.0.1"), server.clientPort());
    }
    ~Connection() { driver.disconnectFromHost(); }
    gloox::Client client;
    GlooxQtDriver driver;
    bool online = false;
};

// The presence lines of the message log follow each user's own connections: on with the first,
// off with the last, whatever the other users' connections do.
TEST(ProsodyServerLog, PresenceFollowsEachUsersOwnConnections) {
    if (!ProsodyServer::available()) GTEST_SKIP() << "prosody is not installed";
    ProsodyServer server;
    server.keepMessageLog();
    for (const char* user : {"ann", "ben"})
        ASSERT_TRUE(server.addAccount(user, QStringLiteral("pw-") + user));
    ASSERT_TRUE(server.start()) << server.errorString().toStdString();
    const auto lines = [&] {
        QStringList out;
        QFile log(server.messageLogPath());
        if (!log.open(QIODevice::ReadOnly)) return out;
        for (const QByteArray& line : log.readAll().split('\n')) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry.contains("presence"))
                out << (entry.value("user").toString() + ' ' + entry.value("presence").toString()).trimmed();
        }
        return out;
    };
    const auto logs = [&](const QStringList& expected) {
        return spinUntil([&] { return lines() == expected; }, 10000);
    };
    auto ann1 = std::make_unique<Connection>(server, "ann", "one");
    ASSERT_TRUE(spinUntil([&] { return ann1->online; }, 10000));
    EXPECT_TRUE(logs({"start", "ann on"})) << lines().join(", ").toStdString();
    auto ann2 = std::make_unique<Connection>(server, "ann", "two");
    auto ben = std::make_unique<Connection>(server, "ben", "one");
    ASSERT_TRUE(spinUntil([&] { return ann2->online && ben->online; }, 10000));
    EXPECT_TRUE(logs({"start", "ann on", "ben on"})) << lines().join(", ").toStdString();
    ann1.reset();
    ben.reset();
    EXPECT_TRUE(logs({"start", "ann on", "ben on", "ben off"})) << lines().join(", ").toStdString();
    ann2.reset();
    EXPECT_TRUE(logs({"start", "ann on", "ben on", "ben off", "ann off"}))
        << lines().join(", ").toStdString();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
