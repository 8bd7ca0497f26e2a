/*
 * Connects real gloox clients to a Prosody server through the Qt driver and checks login,
 * messages, keep-alive, failures and TLS. A ChatPeer turns the driver's signals and gloox's
 * message callback into plain counters and lists; a test starts an action, runs the loop with
 * spinUntil until those records change, then compares them. Fixture tests share one running server
 * and keep apart by taking new accounts, while the port and TLS tests set up servers of their own.
 */
#include "chat/GlooxQtDriver.h"

#include "chat/GXChatStreamLoader.h"

#include "peers/ProsodyServer.h"
#include "support/PeersFixture.h"
#include "support/TestSupport.h"

#include "platform/Clock.h"

#include <gloox/client.h>
#include <gloox/message.h>
#include <gloox/messagehandler.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::ProsodyServer;
using testing_support::spinUntil;

namespace {

// One chat user: a gloox client on the shared chat server, pumped by the Qt loop through the driver.
class ChatPeer final : public gloox::MessageHandler {
public:
    ChatPeer(const QString& user, const QString& password, const QString& domain)
        : client(gloox::JID(QString("%1@%2/test").arg(user, domain).toStdString()), password.toStdString()),
          driver(client) {
        driver.setKeepAliveClock(GXChatStreamLoader::applicationClock(&driver));
        // Just a default: the TLS test replaces it with TLSRequired after construction, which
        // works because nothing connects before connectToHost.
        client.setTls(gloox::TLSDisabled);
        client.setPresence(gloox::Presence::Available, 0);
        client.registerMessageHandler(this);
        QObject::connect(&driver, &GlooxQtDriver::connected, [this] { ++connects; });
        QObject::connect(&driver, &GlooxQtDriver::disconnected, [this](int error) { errors.append(error); });
    }
    // gloox keeps a bare pointer to the handler, so it is taken back while the client member is
    // still alive.
    ~ChatPeer() override { client.removeMessageHandler(this); }

    void handleMessage(const gloox::Message& message, gloox::MessageSession*) override {
        // Stanzas without a body are left out, because the tests wait for exact sizes of this
        // list.
        if (!message.body().empty()) received.append({message.from().username(), message.body()});
    }
    // Addresses the receiver's own JID as its client holds it, so both peers should be connected
    // before this is called.
    void say(ChatPeer& to, const std::string& body) {
        client.send(gloox::Message(gloox::Message::Chat, to.client.jid(), body));
    }

    // Must stay declared before the driver, which is constructed on it; members are destroyed in
    // reverse order, so the client also outlives the driver.
    gloox::Client client;
    GlooxQtDriver driver;
    int connects = 0;
    QList<int> errors;
    // Sender's user name and body, in order of arrival.
    QList<std::pair<std::string, std::string>> received;
};

class GlooxQtDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = testing_support::sharedProsody();
        // A skip in SetUp keeps the test body from running, so the tests use the server pointer
        // without a null check.
        if (!server) GTEST_SKIP() << "no chat server here";
    }
    // Registers a new account per call, so peers of different tests on the shared server do not
    // receive each other's messages. The peer is returned unconnected.
    std::unique_ptr<ChatPeer> newPeer(const QString& prefix) {
        QString password;
        const QString user = testing_support::newChatAccount(prefix, &password);
        return std::make_unique<ChatPeer>(user, password, server->host());
    }
    ProsodyServer* server = nullptr;
};

TEST_F(GlooxQtDriverTest, TwoClientsExchangeMessagesOnTheQtLoop) {
    auto alice = newPeer("alice");
    auto bob = newPeer("bob");
    // One peer gets an address and the other a host name, so both forms of host are exercised.
    alice->driver.connectToHost("127.0.0.1", server->clientPort());
    bob->driver.connectToHost("localhost", server->clientPort());
    // connectToHost never blocks: nothing is up before the loop runs.
    EXPECT_EQ(alice->driver.state(), GlooxQtDriver::State::Resolving);
    ASSERT_TRUE(spinUntil([&] { return alice->connects == 1 && bob->connects == 1; }))
        << "alice errors " << alice->errors.size() << ", bob errors " << bob->errors.size();

    alice->say(*bob, "你好, bob");
    bob->say(*alice, "hi alice");
    bob->say(*alice, std::string(40000, 'x'));  // well over the packaged 10 kB/s limit
    // Both of alice's messages come from bob over one stream, so their order is fixed and the
    // indexes below can be relied on.
    ASSERT_TRUE(spinUntil([&] { return bob->received.size() == 1 && alice->received.size() == 2; }, 5000));
    EXPECT_EQ(bob->received[0].first, alice->client.jid().username());
    EXPECT_EQ(bob->received[0].second, "你好, bob");
    EXPECT_EQ(alice->received[0].second, "hi alice");
    EXPECT_EQ(alice->received[1].second.size(), 40000u);

    alice->driver.disconnectFromHost();
    // No loop runs between the call and these checks: the state change and the signal have to
    // happen inside disconnectFromHost.
    EXPECT_EQ(alice->driver.state(), GlooxQtDriver::State::Disconnected);
    // A close the user asked for is reported through the same signal as a failure, once, with its
    // own error code.
    EXPECT_EQ(alice->errors, QList<int>{gloox::ConnUserDisconnected});
}

TEST_F(GlooxQtDriverTest, KeepAliveRunsOnTheClockOnlyWhileConnected) {
    testing_support::ManualClock clock;
    auto peer = newPeer("carl");
    peer->driver.connectToHost("127.0.0.1", server->clientPort());
    ASSERT_TRUE(spinUntil([&] { return peer->connects == 1; }));
    // The driver's address is the key of its pending callbacks, so other users of the shared clock
    // do not disturb the count.
    EXPECT_EQ(pf::Clock::shared().pendingCount(&peer->driver), 1);
    clock.advance(GlooxQtDriver::kDefaultKeepAliveMs * 2);  // two whitespace pings on a live stream
    testing_support::spin();
    EXPECT_EQ(peer->driver.state(), GlooxQtDriver::State::Connected);
    peer->driver.disconnectFromHost();
    // A callback left here could still fire for a closed connection.
    EXPECT_EQ(pf::Clock::shared().pendingCount(&peer->driver), 0);
}

TEST_F(GlooxQtDriverTest, FailuresEndInOneDisconnect) {
    // Listening on port 0 lets the system pick a free port; once closed, nobody listens there and
    // a connection to it is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = closed.serverPort();
    closed.close();

    struct Row {
        const char* name;
        bool wrongPassword;
        quint16 port;
        int error;
    };
    const Row rows[] = {
        {"refused port", false, closedPort, gloox::ConnConnectionRefused},
        {"wrong password", true, server->clientPort(), gloox::ConnAuthenticationFailed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString password;
        const QString user = testing_support::newChatAccount("dave", &password);
        ChatPeer peer(user, row.wrongPassword ? password + "-wrong" : password, server->host());
        peer.driver.connectToHost("127.0.0.1", row.port);
        ASSERT_TRUE(spinUntil([&] { return !peer.errors.isEmpty(); }));
        // One more turn of the loop gives a second disconnect the chance to be recorded; the
        // comparison with a one-element list would then fail.
        testing_support::spin();
        EXPECT_EQ(peer.errors, QList<int>{row.error});
        // With the wrong password the server is reached, yet connected must not be emitted: it
        // stands for a finished login, not for an open socket.
        EXPECT_EQ(peer.connects, 0);
        EXPECT_EQ(peer.driver.state(), GlooxQtDriver::State::Disconnected);
    }
}

// A client port another program listens on: the server says so at once instead of waiting out its
// start's deadline against that other program (before, 60 s and "did not come up").
TEST(ProsodyServerStart, APortAnotherProgramHoldsIsToldAtOnce) {
    if (!peers::ProsodyServer::available()) GTEST_SKIP() << "prosody is not installed";
    QTcpServer holder;
    // The holder keeps listening until the test ends, so the port stays taken during the whole
    // start.
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    peers::ProsodyServer::Options options;
    options.clientPort = holder.serverPort();
    peers::ProsodyServer server(options);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(server.start(60000));
    // Half of the deadline passed to start: a start that waits it out takes 60000 ms and fails
    // here, while a slow machine still has room.
    EXPECT_LT(timer.elapsed(), 30000);
    EXPECT_TRUE(server.errorString().contains(QStringLiteral("could not listen on port")))
        << server.errorString().toStdString();
}

TEST(GlooxQtDriverTlsTest, AcceptsOnlyACertificateThatVerifies) {
    if (!ProsodyServer::available()) GTEST_SKIP() << "prosody is not installed";
    ProsodyServer::Options options;
    options.tls = true;
    options.rooms = false;
    auto server = std::make_unique<ProsodyServer>(options);
    server->addAccount("erin", "secret-e");
    ASSERT_TRUE(server->start()) << server->errorString().toStdString();
    // Copied now, because the server object is gone when the folder is checked at the end.
    const QString folder = server->folder();

    struct Row {
        const char* name;
        bool withCa;
        bool connects;
    };
    const Row rows[] = {{"trusted CA", true, true}, {"unknown CA", false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ChatPeer peer("erin", "secret-e", server->host());
        peer.client.setTls(gloox::TLSRequired);
        // Has to come before connectToHost so the handshake can use it. The second row leaves it
        // out and meets the same certificate without its CA.
        if (row.withCa) peer.driver.setCaCertificates({server->caCertificatePath()});
        peer.driver.connectToHost("127.0.0.1", server->clientPort());
        // Waits for either outcome, so a wrong one shows up in the checks below rather than as a
        // timeout.
        ASSERT_TRUE(spinUntil([&] { return peer.connects > 0 || !peer.errors.isEmpty(); }));
        EXPECT_EQ(peer.connects, row.connects ? 1 : 0);
        if (!row.connects) {
            // Checked before the disconnect below, so the list holds what the handshake alone
            // reported.
            EXPECT_EQ(peer.errors, QList<int>{gloox::ConnTlsFailed});
        }
        peer.driver.disconnectFromHost();
    }

    server.reset();  // stops prosody and removes its folder
    EXPECT_FALSE(QDir(folder).exists());
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
