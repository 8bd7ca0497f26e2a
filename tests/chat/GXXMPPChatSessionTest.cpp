#include "chat/GXXMPPChatSession.h"

#include "ChatSessionSupport.h"
#include "RawChatUser.h"

#include "chat/GXChatBody.h"
#include "chat/GXChatInbox.h"
#include "chat/GXChatOutbox.h"
#include "chat/GXChatStore.h"
#include "chat/GXChatStoreSyncer.h"
#include "chat/GXChatStreamLoader.h"
#include "chat/GXGlooxChatStream.h"
#include "peers/ChatRelayBot.h"
#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "services/GXBuildManager.h"
#include "support/PeersFixture.h"
#include "support/ScopedApplicationContext.h"
#include "support/TcpProxy.h"
#include "support/TestCertificates.h"
#include "support/TestSupport.h"

#include <gloox/client.h>
#include <gloox/loghandler.h>
#include <gloox/tag.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <unistd.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::ProsodyServer;
using testing_support::spinUntil;
using testing_support::TcpProxy;
using testing_support::TestCertificates;
using namespace chat_session_testing;

namespace {

void configureChat(quint16 port) {
    GXBuildManager::setSharedManager(
        std::make_unique<GXBuildManager>(chatConfiguration(port), GXBuildManager::Options{}));
}

// A hostile chat server: it offers TLS, says "proceed" and answers the client's first handshake
// record with a fatal TLS alert (handshake_failure), then closes the connection.
class AlertingServer final : public QObject {
public:
    AlertingServer() {
        _server.listen(QHostAddress::LocalHost);
        QObject::connect(&_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = _server.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
    }
    quint16 port() const { return _server.serverPort(); }
    QByteArray clientBytes() const { return _received; }
    bool alerted() const { return _alerted; }

private:
    void answer(QTcpSocket* socket) {
        const QByteArray chunk = socket->readAll();
        _received += chunk;
        if (chunk.startsWith('\x16')) {  // the ClientHello
            socket->write(QByteArray("\x15\x03\x03\x00\x02\x02\x28", 7));
            socket->flush();
            socket->disconnectFromHost();
            _alerted = true;
        } else if (chunk.contains("<starttls")) {
            socket->write("<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>");
        } else if (chunk.contains("<stream:stream")) {
            socket->write(
                "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
                "xmlns:stream='http://etherx.jabber.org/streams' id='s1' from='localhost' version='1.0'>"
                "<stream:features><starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'><required/></starttls>"
                "</stream:features>");
        }
    }
    QTcpServer _server;
    QByteArray _received;
    bool _alerted = false;
};

// One chat server with TLS for the whole binary, its certificate from the test CA.
struct TlsChat {
    QTemporaryDir folder;
    std::unique_ptr<TestCertificates> certificates;
    std::unique_ptr<ProsodyServer> server;
    QString error;
};

TlsChat* sharedTlsChat() {
    static TlsChat* chat = [] {
        auto* made = new TlsChat;
        // Gone with the application: the server stops, and its folder and the certificates' go.
        qAddPostRoutine([] { delete sharedTlsChat(); });
        if (!ProsodyServer::available()) {
            made->error = "prosody is not installed";
            return made;
        }
        made->certificates = std::make_unique<TestCertificates>(made->folder.path(), "localhost");
        if (!made->certificates->make()) {
            made->error = made->certificates->errorString();
            return made;
        }
        ProsodyServer::Options options;
        options.tls = true;
        options.rooms = false;
        options.certificate = made->certificates->certificate(TestCertificates::Kind::Trusted);
        options.key = made->certificates->key();
        made->server = std::make_unique<ProsodyServer>(options);
        if (!made->server->start()) {
            made->error = made->server->errorString();
            made->server.reset();
        }
        return made;
    }();
    return chat;
}

// One application's chat side: its store, inbox and session, logged in as user.
struct App {
    App(const QString& user, const QString& key, const QString& storePath, quint16 port, const QString& ca)
        : store(storePath), inbox(&store), session(&host) {
        inbox.setCurrentUser(user);
        session.setStore(&store);
        session.setInbox(&inbox);
        session.setCaCertificates({ca});
        session.setServer("127.0.0.1", port);
        session.setAccount(user, key);
    }
    void login() {
        session.teardownStream();
        session.setupStream();
        session.connect();
        // The stream is made by the connect; nothing is written before the loop runs.
        session.client()->logInstance().registerLogHandler(gloox::LogLevelDebug, gloox::LogAreaXmlOutgoing,
                                                           &log);
    }
    OutgoingLog log;  // outlives the session, which logs while it closes
    FakeHost host;
    GXChatStore store;
    GXChatInbox inbox;
    GXXMPPChatSession session;
};

class GXXMPPChatSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        chat = sharedTlsChat();
        if (!chat->server) GTEST_SKIP() << chat->error.toStdString();
        proxy = std::make_unique<TcpProxy>(chat->server->clientPort());
        context.emplace(chatConfiguration(proxy->port()));
    }

    std::unique_ptr<App> newApp(const QString& prefix) {
        static int serial = 0;
        const QString user = QString("%1%2").arg(prefix).arg(++serial);
        const QString key = "k-" + user;
        chat->server->addAccount(user, key);
        return std::make_unique<App>(user, key, dir.path() + "/" + user + ".sqlite", proxy->port(),
                                     chat->certificates->caCertificate());
    }

    TlsChat* chat = nullptr;
    std::unique_ptr<TcpProxy> proxy;
    QTemporaryDir dir;
    std::optional<testing_support::ScopedApplicationContext> context;
};

TEST(GXXMPPChatSessionOfflineTest, ResourceCarriesVersionAndProductWithAFallbackVersion) {
    testing_support::ScopedApplicationContext context(chatConfiguration(1));
    struct Row {
        const char* version;
        const char* resource;
    };
    for (const Row& row : {Row{"", "iphone_1.0_p42"}, Row{"3.2.1", "iphone_3.2.1_p42"}}) {
        pf::DeviceInfo::shared().setBundleVersion(row.version);
        EXPECT_EQ(GXXMPPChatSession::resource(), row.resource);
    }
    pf::DeviceInfo::resetForTesting();
}

TEST(GXXMPPChatSessionOfflineTest, ConnectBeforeAnyLoginDoesNothingAndSendsFailAtOnce) {
    FakeHost host;
    GXXMPPChatSession session(&host);
    EXPECT_TRUE(session.connect());
    EXPECT_FALSE(session.hasStream());
    // No stream, or no chat key: the message fails from the loop, never stuck in sending.
    QList<int> states;
    session.sendWithReceipt("u1", {{"type", "1"}}, "a", [&](int state) { states << state; });
    EXPECT_TRUE(states.isEmpty());
    testing_support::spin();
    EXPECT_EQ(states, QList<int>{ChatMsg::kSendFailed});

    configureChat(1);
    session.setupStream();
    pf::UserDefaults::standardUserDefaults().removeObjectForKey("chatkey");
    pf::UserDefaults::standardUserDefaults().setObject("someone", "username");
    EXPECT_FALSE(session.connect());
    session.sendWithReceipt("u1", {{"type", "1"}}, "b", [&](int state) { states << state; });
    testing_support::spin();
    EXPECT_EQ(states, (QList<int>{ChatMsg::kSendFailed, ChatMsg::kSendFailed}));
    pf::UserDefaults::standardUserDefaults().removeObjectForKey("username");
    GXBuildManager::setSharedManager(nullptr);
}

TEST_F(GXXMPPChatSessionTest, LoginAnnouncesPresenceAndANewLoginLeavesOneStream) {
    auto app = newApp("pres");
    app->login();
    ASSERT_TRUE(spinUntil([&] { return app->session.isOnline(); }));
    EXPECT_TRUE(app->host.reconnect);
    EXPECT_TRUE(app->session.jid().endsWith("@localhost/" + GXXMPPChatSession::resource()));
    EXPECT_EQ(app->log.count("<presence"), 1) << app->log.lines.join("\n").toStdString();
    EXPECT_EQ(proxy->openConnections(), 1);

    app->login();  // a new login while online
    ASSERT_TRUE(spinUntil([&] { return app->session.isOnline(); }));
    ASSERT_TRUE(spinUntil([&] { return proxy->openConnections() == 1; }));
    EXPECT_EQ(app->session.streamsMade(), 2);
    EXPECT_EQ(proxy->acceptedConnections(), 2);
}

TEST_F(GXXMPPChatSessionTest, ReconnectsAfterACutOnlyWhileAllowed) {
    testing_support::ManualClock clock;
    auto app = newApp("recon");
    app->login();
    ASSERT_TRUE(spinUntil([&] { return app->session.isOnline(); }));

    struct Row {
        const char* name;
        bool allowed;
        bool comesBack;
    };
    for (const Row& row : {Row{"allowed", true, true}, Row{"forbidden", false, false}}) {
        SCOPED_TRACE(row.name);
        const int accepted = proxy->acceptedConnections();
        proxy->cutAll();
        ASSERT_TRUE(spinUntil([&] { return !app->session.isOnline(); }));
        app->host.reconnect = row.allowed;
        clock.advance(GXXMPPChatSession::kReconnectIntervalMs - 1);
        testing_support::spin();
        EXPECT_EQ(proxy->acceptedConnections(), accepted);  // not before 10 s
        clock.advance(1);
        if (row.comesBack) {
            ASSERT_TRUE(spinUntil([&] { return app->session.isOnline(); }));
            EXPECT_EQ(proxy->acceptedConnections(), accepted + 1);
        } else {
            testing_support::spinUntil([] { return false; }, 300);
            clock.advance(GXXMPPChatSession::kReconnectIntervalMs * 3);
            testing_support::spinUntil([] { return false; }, 300);
            EXPECT_FALSE(app->session.isOnline());
            EXPECT_EQ(proxy->acceptedConnections(), accepted);
        }
    }
}

TEST_F(GXXMPPChatSessionTest, BackgroundSaysUnavailableFirstAndForegroundComesBack) {
    testing_support::ManualClock clock;
    auto app = newApp("bg");
    app->login();
    ASSERT_TRUE(spinUntil([&] { return app->session.isOnline(); }));
    app->session.disconnect();  // the application goes to the background
    EXPECT_FALSE(app->session.isOnline());
    const auto lastLine = [&](const QString& needle) {
        for (int i = app->log.lines.size() - 1; i >= 0; --i) {
            if (app->log.lines[i].contains(needle)) return i;
        }
        return -1;
    };
    const int unavailable = lastLine("<presence type='unavailable'");
    ASSERT_GE(unavailable, 0) << app->log.lines.join("\n").toStdString();
    const int closing = lastLine("</stream:stream>");
    if (closing >= 0) {
        EXPECT_LT(unavailable, closing);
    }
    // No automatic reconnection after an explicit disconnect.
    const int accepted = proxy->acceptedConnections();
    clock.advance(GXXMPPChatSession::kReconnectIntervalMs * 2);
    testing_support::spinUntil([] { return false; }, 300);
    EXPECT_EQ(proxy->acceptedConnections(), accepted);
    // Becoming active connects again (the shell calls connect while reconnection is allowed).
    EXPECT_TRUE(app->host.reconnect);
    EXPECT_TRUE(app->session.connect());
    ASSERT_TRUE(spinUntil([&] { return app->session.isOnline(); }));
}

// Two running instances of one student log in with the same address: the later login takes the
// stream over once, the other one stops and says why instead of throwing it out again every 10 s.
// Its next activation logs in again, once.
TEST_F(GXXMPPChatSessionTest, ASecondLoginOfTheSameStudentTakesOverOnceWithoutALoop) {
    testing_support::ManualClock clock;
    auto first = newApp("twin");
    const QString user = first->inbox.currentUser();
    App second(user, "k-" + user, dir.path() + "/twin-second.sqlite", proxy->port(),
               chat->certificates->caCertificate());
    first->login();
    ASSERT_TRUE(spinUntil([&] { return first->session.isOnline(); }));
    second.login();
    ASSERT_TRUE(spinUntil([&] { return second.session.isOnline() && first->session.isReplaced(); }));
    EXPECT_FALSE(first->session.isOnline());
    EXPECT_EQ(first->host.replaced, 1);
    EXPECT_TRUE(first->host.reconnect);  // reconnection stays allowed; the clock just does not do it

    const auto runFor60s = [&] {
        for (int tick = 0; tick < 6; ++tick) {
            clock.advance(GXXMPPChatSession::kReconnectIntervalMs);
            testing_support::spinUntil([] { return false; }, 150);
        }
    };
    runFor60s();
    EXPECT_EQ(proxy->acceptedConnections(), 2);  // no takeover after the first
    EXPECT_TRUE(second.session.isOnline());
    EXPECT_FALSE(first->session.isOnline());
    EXPECT_EQ(second.host.replaced, 0);

    // The first instance becomes active again: it logs in, the other one stops in turn, and the
    // minute after that is quiet as well.
    EXPECT_TRUE(first->session.connect());
    ASSERT_TRUE(spinUntil([&] { return first->session.isOnline() && second.session.isReplaced(); }));
    EXPECT_FALSE(first->session.isReplaced());
    runFor60s();
    EXPECT_EQ(proxy->acceptedConnections(), 3);
    EXPECT_TRUE(first->session.isOnline());
    EXPECT_EQ(second.host.replaced, 1);
    EXPECT_EQ(first->host.replaced, 1);
}

// Sent means the server has it: the state follows the server's acknowledgement, not the partner,
// so a message to a partner who is away is sent at once and reaches them when they log in.
TEST_F(GXXMPPChatSessionTest, SentWhenTheServerAcknowledgesItEvenWithThePartnerAway) {
    testing_support::ManualClock clock;
    auto alice = newApp("alice");
    auto bob = newApp("bob");
    const QString bobCode = bob->inbox.currentUser();
    const QString aliceCode = alice->inbox.currentUser();
    alice->login();
    bob->login();
    ASSERT_TRUE(spinUntil([&] { return alice->session.isOnline() && bob->session.isOnline(); }));
    EXPECT_TRUE(alice->session.streamManaged());

    QList<int> states;
    const QString id = GXXMPPChatSession::newStanzaId();
    alice->session.sendWithReceipt(bobCode, GXChatBody::privateMessage("1", "你好 bob", {}, {}), id,
                                   [&](int state) { states << state; });
    EXPECT_TRUE(states.isEmpty());  // the outcome never comes inside the call
    ASSERT_TRUE(spinUntil([&] { return !states.isEmpty(); }));
    EXPECT_EQ(states, QList<int>{ChatMsg::kSent});
    ASSERT_TRUE(spinUntil([&] { return bob->inbox.getSpecificUser(aliceCode) != nullptr; }));
    auto conversation = bob->inbox.getSpecificUser(aliceCode);
    ASSERT_TRUE(spinUntil([&] { return bob->store.privateHistory(*conversation).size() == 1; }));
    EXPECT_EQ(bob->store.privateHistory(*conversation)[0].m_msgContent, "你好 bob");

    // Bob goes away: the server keeps the message for him, so it is sent without any wait.
    bob->session.disconnect();
    ASSERT_TRUE(spinUntil([&] { return proxy->openConnections() == 1; }));
    testing_support::spinUntil([] { return false; }, 300);
    const QString second = GXXMPPChatSession::newStanzaId();
    states.clear();
    alice->session.sendWithReceipt(bobCode, GXChatBody::privateMessage("1", "are you there", {}, {}), second,
                                   [&](int state) { states << state; });
    ASSERT_TRUE(spinUntil([&] { return !states.isEmpty(); }));
    EXPECT_EQ(states, QList<int>{ChatMsg::kSent});
    EXPECT_EQ(alice->session.pendingReceipts(), 0);
    bob->session.connect();  // offline storage hands it over
    ASSERT_TRUE(spinUntil([&] { return bob->store.privateHistory(*conversation).size() == 2; }));
    // A resend under the same id is kept once.
    states.clear();
    alice->session.sendWithReceipt(bobCode, GXChatBody::privateMessage("1", "are you there", {}, {}), second,
                                   [&](int state) { states << state; });
    ASSERT_TRUE(spinUntil([&] { return !states.isEmpty(); }));
    EXPECT_EQ(states, QList<int>{ChatMsg::kSent});
    testing_support::spinUntil([] { return false; }, 300);
    EXPECT_EQ(bob->store.privateHistory(*conversation).size(), 2);
}

// A server without stream management: a message counts as sent once it was written to the TLS
// stream, without any wait; with no session at all it fails at once.
TEST(GXXMPPChatSessionUnmanagedTest, WithoutStreamManagementSentMeansWrittenToTheStream) {
    if (!ProsodyServer::available()) GTEST_SKIP() << "prosody is not installed";
    testing_support::ManualClock clock;
    QTemporaryDir folder;
    TestCertificates certificates(folder.path(), "localhost");
    ASSERT_TRUE(certificates.make()) << certificates.errorString().toStdString();
    ProsodyServer::Options options;
    options.tls = true;
    options.rooms = false;
    options.streamManagement = false;
    options.certificate = certificates.certificate(TestCertificates::Kind::Trusted);
    options.key = certificates.key();
    ProsodyServer server(options);
    server.addAccount("plain1", "k-plain1");
    server.addAccount("plain2", "k-plain2");
    ASSERT_TRUE(server.start()) << server.errorString().toStdString();
    testing_support::ScopedApplicationContext context(chatConfiguration(server.clientPort()));
    App a("plain1", "k-plain1", folder.path() + "/a.sqlite", server.clientPort(),
          certificates.caCertificate());
    App b("plain2", "k-plain2", folder.path() + "/b.sqlite", server.clientPort(),
          certificates.caCertificate());
    a.login();
    b.login();
    ASSERT_TRUE(spinUntil([&] { return a.session.isOnline() && b.session.isOnline(); }));
    EXPECT_FALSE(a.session.streamManaged());
    QList<int> states;
    a.session.sendWithReceipt("plain2", GXChatBody::privateMessage("1", "plain", {}, {}),
                              GXXMPPChatSession::newStanzaId(), [&](int state) { states << state; });
    EXPECT_TRUE(states.isEmpty());
    ASSERT_TRUE(spinUntil([&] { return !states.isEmpty(); }));  // no clock moved: no 5 s wait
    EXPECT_EQ(states, QList<int>{ChatMsg::kSent});
    ASSERT_TRUE(spinUntil([&] { return b.inbox.getSpecificUser("plain1") != nullptr; }));
    EXPECT_EQ(b.store.privateHistory(*b.inbox.getSpecificUser("plain1")).size(), 1);
}

// A failed text sent again from its bubble carries the screen's location like a first send, under
// its own id.
TEST_F(GXXMPPChatSessionTest, AResendCarriesTheBubblesLocation) {
    auto alice = newApp("loc");
    auto bob = newApp("loc");
    const QString bobCode = bob->inbox.currentUser();
    alice->login();
    bob->login();
    ASSERT_TRUE(spinUntil([&] { return alice->session.isOnline() && bob->session.isOnline(); }));
    GXChatOutbox outbox(&alice->store, &alice->session, alice->inbox.currentUser());
    auto partner = alice->store.newChatter();
    partner->f_id = bobCode;
    partner->f_receiverId = alice->inbox.currentUser();
    alice->store.saveChatter(*partner);
    ChatMsg failed;
    failed.chatter = partner->rowId;
    failed.m_msgType = "1";
    failed.m_msgContent = "again";
    failed.m_senderId = alice->inbox.currentUser();
    failed.m_needUpload = ChatMsg::kSendFailed;
    failed.m_stanzaId = GXXMPPChatSession::newStanzaId();
    ASSERT_TRUE(alice->store.insertMessage(failed));
    QVariantMap body;
    const auto token = pf::NotificationCenter::defaultCenter().addObserver(
        &body, "chatMsg", [&](const pf::Notification& note) {
            if (note.userInfo.value("receiverId").toString() == bobCode)
                body = GXChatBody::parse(note.userInfo.value("msgBody").toString()).value_or(QVariantMap());
        });
    outbox.resend(failed.rowId, 31.2, 121.5);
    ASSERT_TRUE(spinUntil([&] { return !body.isEmpty(); }));
    pf::NotificationCenter::defaultCenter().removeObserverToken(token);
    EXPECT_EQ(body.value("latitude").toString(), "31.200000");
    EXPECT_EQ(body.value("longitude").toString(), "121.500000");
    EXPECT_EQ(body.value("message").toString(), "again");
    ASSERT_TRUE(
        spinUntil([&] { return alice->store.message(failed.rowId)->m_needUpload == ChatMsg::kSent; }));
}

// The TLS table: only a certificate from the trusted CA naming the chat domain connects, and no
// row but that one ever shows the server a password. A refused row is tried a second time: a
// refusal leaves nothing behind that lets the next attempt through, and a server that aborts the
// handshake with an alert is refused without harm to the client.
TEST(GXXMPPChatSessionTlsTest, OnlyAVerifiedCertificateConnectsAndNoPasswordLeavesOtherwise) {
    if (!ProsodyServer::available()) GTEST_SKIP() << "prosody is not installed";
    QTemporaryDir folder;
    TestCertificates certificates(folder.path(), "localhost");
    ASSERT_TRUE(certificates.make()) << certificates.errorString().toStdString();
    using Kind = TestCertificates::Kind;
    struct Row {
        const char* name;
        bool tls;
        Kind kind;
        bool connects;
        bool alert = false;    // our hostile server instead of prosody
        bool clientCa = true;  // the session is given the test CA
    };
    const Row rows[] = {
        {"trusted", true, Kind::Trusted, true},
        {"unknown CA", true, Kind::UnknownCa, false},
        {"wrong host name", true, Kind::WrongHost, false},
        {"expired", true, Kind::Expired, false},
        {"not yet valid", true, Kind::NotYetValid, false},
        {"self-signed", true, Kind::SelfSigned, false},
        {"no TLS offered", false, Kind::Trusted, false},
        {"handshake aborted with an alert", true, Kind::Trusted, false, true},
        {"no CA certificate to verify with", true, Kind::Trusted, false, false, false},
    };
    const QString password = "pw-Secret-42";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<ProsodyServer> server;
        std::unique_ptr<TcpProxy> proxy;
        std::unique_ptr<AlertingServer> alerting;
        quint16 port = 0;
        if (row.alert) {
            alerting = std::make_unique<AlertingServer>();
            port = alerting->port();
        } else {
            ProsodyServer::Options options;
            options.tls = row.tls;
            options.rooms = false;
            if (row.tls) {
                options.certificate = certificates.certificate(row.kind);
                options.key = certificates.key();
            }
            server = std::make_unique<ProsodyServer>(options);
            server->addAccount("erin", password);
            ASSERT_TRUE(server->start()) << server->errorString().toStdString();
            proxy = std::make_unique<TcpProxy>(server->clientPort());
            port = proxy->port();
        }
        configureChat(port);
        FakeHost host;
        GXXMPPChatSession session(&host);
        session.setCaCertificates(row.clientCa ? QStringList{certificates.caCertificate()} : QStringList{});
        session.setServer("127.0.0.1", port);
        session.setAccount("erin", password);
        int offline = 0;
        QObject::connect(&session, &GXXMPPChatSession::offline, [&](int) { ++offline; });
        session.setupStream();
        for (int attempt = 1; attempt <= (row.connects ? 1 : 2); ++attempt) {
            SCOPED_TRACE(attempt);
            ASSERT_TRUE(session.connect());
            ASSERT_TRUE(spinUntil([&] { return session.isOnline() || offline >= attempt; }));
            EXPECT_EQ(session.isOnline(), row.connects);
        }
        if (row.alert) {
            EXPECT_TRUE(alerting->alerted());
        }
        if (!row.connects) {
            const QByteArray sent = row.alert ? alerting->clientBytes() : proxy->clientBytes();
            EXPECT_FALSE(sent.contains("<auth")) << sent.toStdString();
            EXPECT_FALSE(sent.contains(password.toUtf8()));
            EXPECT_FALSE(sent.contains(QByteArray("\0erin\0", 6).append(password.toUtf8()).toBase64()));
            if (server) {
                QFile log(server->logPath());
                ASSERT_TRUE(log.open(QIODevice::ReadOnly));
                EXPECT_FALSE(log.readAll().contains("Authenticated as")) << row.name;
            }
        }
        session.teardownStream();
        GXBuildManager::setSharedManager(nullptr);
    }
}

}  // namespace

namespace {

// Circle rooms through the relay user "103" of the local peers: join, a room message fanned out to
// the other member and stored there as unread, quit.
TEST_F(GXXMPPChatSessionTest, RoomTrafficGoesThroughTheRelayAndIsStoredByTheRouter) {
    chat->server->addAccount("103", "relay-103");
    peers::ChatRelayBot relay("103", "relay-103", chat->server->host());
    relay.setCaCertificates({chat->certificates->caCertificate()});
    relay.setNames({});
    relay.start(chat->server->clientPort());
    // Before the applications: a send still waiting when a session ends fails into it then.
    QList<int> states;
    const auto record = [&](int state) { states << state; };
    auto alice = newApp("rooma");
    auto bob = newApp("roomb");
    alice->login();
    bob->login();
    ASSERT_TRUE(
        spinUntil([&] { return relay.isOnline() && alice->session.isOnline() && bob->session.isOnline(); }));
    alice->session.sendWithReceipt("103", GXChatBody::roomJoin("c9"), GXXMPPChatSession::newStanzaId(),
                                   record);
    bob->session.sendWithReceipt("103", GXChatBody::roomJoin("c9"), GXXMPPChatSession::newStanzaId(), record);
    ASSERT_TRUE(spinUntil([&] { return states.size() == 2; }));
    // Sent means the server has the joins; the relay reads them a moment later.
    ASSERT_TRUE(spinUntil([&] { return relay.members("c9").size() == 2; }));

    QStringList posted;
    pf::NotificationCenter::defaultCenter().addObserver(&posted, "chatroomMsgc9",
                                                        [&](const pf::Notification& n) { posted << n.name; });
    alice->session.sendWithReceipt("103", GXChatBody::roomMessage("1", "大家好", {}, "c9", {}),
                                   GXXMPPChatSession::newStanzaId(), record);
    ASSERT_TRUE(spinUntil([&] { return bob->store.roomHistory("c9").size() == 1 && states.size() == 3; }));
    // The room's screens hear of it once its burst is committed, a turn of the loop after the row
    // is in the store.
    ASSERT_TRUE(spinUntil([&] { return !posted.isEmpty(); }));
    testing_support::spin();
    EXPECT_EQ(states.last(), ChatMsg::kSent);
    const ChatMsg stored = bob->store.roomHistory("c9").first();
    EXPECT_EQ(stored.m_msgContent, "大家好");
    EXPECT_EQ(stored.m_senderId, alice->inbox.currentUser());
    EXPECT_EQ(bob->store.countUnreadCircleMessages("c9"), 1);
    EXPECT_TRUE(alice->store.roomHistory("c9").isEmpty());  // the relay does not echo
    EXPECT_EQ(posted.size(), 1);
    pf::NotificationCenter::defaultCenter().removeObserver(&posted);

    bob->session.sendWithReceipt("103", GXChatBody::roomQuit("c9"), GXXMPPChatSession::newStanzaId(), record);
    // The relay may read the quit before bob hears that the server has it: both are waited for.
    ASSERT_TRUE(spinUntil([&] { return relay.members("c9").size() == 1 && states.size() == 4; }));
    EXPECT_EQ(states.last(), ChatMsg::kSent);
}

}  // namespace

namespace {

// Everything a client reads, as text.
class IncomingLog final : public gloox::LogHandler {
public:
    void handleLog(gloox::LogLevel, gloox::LogArea area, const std::string& message) override {
        if (area == gloox::LogAreaXmlIncoming) seen << QString::fromStdString(message);
    }
    QStringList seen;
};

// A peer offering a SOCKS5 bytestream names a host to connect to: the offer is refused with an
// error and the session never opens a connection to the named host.
TEST_F(GXXMPPChatSessionTest, BytestreamOffersAreRefusedWithoutConnecting) {
    QTcpServer streamhost;
    ASSERT_TRUE(streamhost.listen(QHostAddress::LocalHost, 0));
    int connections = 0;
    QObject::connect(&streamhost, &QTcpServer::newConnection, [&] { ++connections; });
    auto target = newApp("bstarget");
    auto offerer = newApp("bsoffer");
    target->login();
    offerer->login();
    ASSERT_TRUE(spinUntil([&] { return target->session.isOnline() && offerer->session.isOnline(); }));
    IncomingLog watcher;
    offerer->session.client()->logInstance().registerLogHandler(gloox::LogLevelDebug,
                                                                gloox::LogAreaXmlIncoming, &watcher);
    auto* iq = new gloox::Tag("iq");
    iq->addAttribute("type", "set");
    iq->addAttribute("id", "offer-1");
    iq->addAttribute("to", target->session.jid().toStdString());
    auto* query = new gloox::Tag(iq, "query");
    query->setXmlns("http://jabber.org/protocol/bytestreams");
    query->addAttribute("sid", "s1");
    auto* host = new gloox::Tag(query, "streamhost");
    host->addAttribute("jid", offerer->session.jid().toStdString());
    host->addAttribute("host", "127.0.0.1");
    host->addAttribute("port", std::to_string(streamhost.serverPort()));
    offerer->session.client()->send(iq);  // the client owns the tag
    ASSERT_TRUE(spinUntil([&] {
        for (const QString& line : watcher.seen) {
            if (line.contains("offer-1")) return true;
        }
        return false;
    }));
    bool refused = false;
    for (const QString& line : watcher.seen) {
        if (line.contains("offer-1")) refused = line.contains("type='error'");
    }
    EXPECT_TRUE(refused) << watcher.seen.join("\n").toStdString();
    testing_support::spinUntil([] { return false; }, 300);
    EXPECT_EQ(connections, 0);
    offerer->session.client()->logInstance().removeLogHandler(&watcher);
}

// This process's TCP sockets whose far end is the port on loopback: the descriptors in
// /proc/self/fd matched with the kernel's connection tables.
int socketsConnectedTo(quint16 port) {
    QSet<QByteArray> inodes;
    for (const QString& name : QDir("/proc/self/fd").entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const QByteArray path = QFile::encodeName("/proc/self/fd/" + name);
        const ssize_t size = ::readlink(path.constData(), target, sizeof target - 1);
        const QByteArray link(target, size > 0 ? size : 0);
        if (link.startsWith("socket:[")) inodes.insert(link.mid(8, link.size() - 9));
    }
    const QByteArray farEnd = ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    int found = 0;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(table);
        if (!file.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() > 9 && fields[2].endsWith(farEnd) && inodes.contains(fields[9])) ++found;
        }
    }
    return found;
}

// A session leaves no connection behind it: its socket is closed before its destructor returns,
// whether it was still online or had just logged out, and the server sees the connection end at
// once. The server here reads nothing more, so it never ends a connection itself.
TEST_F(GXXMPPChatSessionTest, ADestroyedSessionClosesItsConnectionAtOnce) {
    for (const bool loggedOut : {false, true}) {
        SCOPED_TRACE(loggedOut ? "logged out first" : "destroyed online");
        auto app = newApp("gone");
        app->login();
        ASSERT_TRUE(spinUntil([&] { return app->session.isOnline(); }));
        ASSERT_EQ(socketsConnectedTo(proxy->port()), 1);
        proxy->stopReadingOpenConnections();
        if (loggedOut) {
            app->session.disconnect();
            app->session.teardownStream();
            testing_support::spin();
            // Logged out, the closed stream waits for the server's close (which never comes).
            EXPECT_EQ(socketsConnectedTo(proxy->port()), 1);
            EXPECT_EQ(proxy->openConnections(), 1);
        }
        app.reset();
        EXPECT_EQ(socketsConnectedTo(proxy->port()), 0);
        EXPECT_TRUE(spinUntil([&] { return proxy->openConnections() == 0; }));
    }
}

// Chat messages are read straight off the stream: the text of a message's one body counts (one with
// a body in another language beside it shows nothing, as the chat server reads it), a receipt asked
// for goes back once the message is kept, and a message of another type is not stored.
TEST_F(GXXMPPChatSessionTest, ChatStanzasReadOffTheStreamKeepTheirOneBodyAndAnswerReceipts) {
    auto target = newApp("rdtarget");
    auto sender = newApp("rdsender");
    target->login();
    sender->login();
    ASSERT_TRUE(spinUntil([&] { return target->session.isOnline() && sender->session.isOnline(); }));
    QStringList receipts;
    QObject::connect(&sender->session, &GXXMPPChatSession::partnerReceipt,
                     [&](const QString& id) { receipts << id; });
    auto send = [&](const char* type, const char* id, bool withLanguageBody) {
        auto* message = new gloox::Tag("message");
        message->addAttribute("type", type);
        message->addAttribute("id", id);
        message->addAttribute("to", target->session.jid().toStdString());
        if (withLanguageBody) {
            auto* other = new gloox::Tag(
                message, "body",
                GXChatBody::toText(GXChatBody::privateMessage("1", "in English", {}, {})).toStdString());
            other->addAttribute("xml:lang", "en");
        }
        new gloox::Tag(message, "body",
                       GXChatBody::toText(GXChatBody::privateMessage("1", QString::fromLatin1(id), {}, {}))
                           .toStdString());
        new gloox::Tag(message, "request", "xmlns", gloox::XMLNS_RECEIPTS);
        sender->session.client()->send(message);  // the client owns the tag
    };
    send("normal", "not-a-chat", false);
    send("chat", "with-languages", true);
    send("chat", "one-body", false);
    ASSERT_TRUE(spinUntil([&] { return receipts.contains("one-body"); }));
    const auto conversation = target->inbox.getSpecificUser(sender->inbox.currentUser());
    ASSERT_TRUE(conversation);
    const auto history = target->store.privateHistory(*conversation);
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].m_msgContent, "one-body");
    EXPECT_EQ(receipts, QStringList{"one-body"});
}

// Requests the client has no answer for get none, not an error; pings and service discovery are
// answered.
TEST_F(GXXMPPChatSessionTest, UnknownRequestsAreTakenAsHandledWithoutAnErrorReply) {
    auto target = newApp("iqtarget");
    auto asker = newApp("iqasker");
    target->login();
    asker->login();
    ASSERT_TRUE(spinUntil([&] { return target->session.isOnline() && asker->session.isOnline(); }));
    IncomingLog watcher;
    asker->session.client()->logInstance().registerLogHandler(gloox::LogLevelDebug, gloox::LogAreaXmlIncoming,
                                                              &watcher);
    struct Row {
        const char* id;
        const char* type;
        const std::string* xmlns;
        const char* element;
        const char* reply;  // the reply's type, or nullptr for none
    };
    const std::string unknown = "urn:example:nothing";
    const std::string roster = "jabber:iq:roster";
    const Row rows[] = {
        {"q-unknown", "get", &unknown, "query", nullptr},
        {"q-roster-push", "set", &roster, "query", nullptr},
        {"q-ping", "get", &gloox::XMLNS_XMPP_PING, "ping", "result"},
        {"q-disco", "get", &gloox::XMLNS_DISCO_INFO, "query", "result"},
    };
    for (const Row& row : rows) {
        auto* iq = new gloox::Tag("iq");
        iq->addAttribute("type", row.type);
        iq->addAttribute("id", row.id);
        iq->addAttribute("to", target->session.jid().toStdString());
        new gloox::Tag(iq, row.element, "xmlns", *row.xmlns);
        asker->session.client()->send(iq);  // the client owns the tag
    }
    ASSERT_TRUE(spinUntil([&] { return watcher.seen.join("\n").contains("q-disco"); }));
    testing_support::spinUntil([] { return false; }, 300);
    for (const Row& row : rows) {
        QString reply;
        for (const QString& line : watcher.seen) {
            if (line.contains(row.id)) reply = line;
        }
        if (row.reply) {
            EXPECT_TRUE(reply.contains(QStringLiteral("type='%1'").arg(row.reply))) << row.id;
        } else {
            EXPECT_TRUE(reply.isEmpty()) << row.id << ": " << reply.toStdString();
        }
    }
    asker->session.client()->logInstance().removeLogHandler(&watcher);
}

}  // namespace

// Told of every acknowledgement a watched stream is to give the server (handled: how many messages it
// covers, receipt empty) and every receipt, at the moment it is asked to send it.
std::function<void(const QString& receipt, int handled)> streamWatch;

// The gloox stream, with what it is asked to acknowledge or receipt told to streamWatch first.
class WatchedStream final : public GXChatStream {
public:
    explicit WatchedStream(GXChatStream* inner) : _inner(inner) {}
    void connectToHost(const QString& host, quint16 port, const QString& user, const QString& resource,
                       const QString& password) override {
        _inner->connectToHost(host, port, user, resource, password);
    }
    void disconnectFromHost() override { _inner->disconnectFromHost(); }
    State state() const override { return _inner->state(); }
    QString jid() const override { return _inner->jid(); }
    QString username() const override { return _inner->username(); }
    bool streamManaged() const override { return _inner->streamManaged(); }
    bool resumable() const override { return _inner->resumable(); }
    void requestAcknowledgement() override { _inner->requestAcknowledgement(); }
    void handled(const QList<int>& sequences, bool kept) override {
        if (kept && !sequences.isEmpty() && streamWatch) streamWatch(QString(), int(sequences.size()));
        _inner->handled(sequences, kept);
    }
    int heldBack() const override { return _inner->heldBack(); }
    int sendMessage(const QString& to, const QString& body, const QString& id) override {
        return _inner->sendMessage(to, body, id);
    }
    void sendReceipt(const QString& to, const QString& id) override {
        if (streamWatch) streamWatch(id, 0);
        _inner->sendReceipt(to, id);
    }
    void sendPresence(Presence presence) override { _inner->sendPresence(presence); }
    void holdWrites() override { _inner->holdWrites(); }
    void releaseWrites() override { _inner->releaseWrites(); }

private:
    std::unique_ptr<GXChatStream> _inner;
};

GXChatStream* makeWatchedStream(const GXChatStream::Settings& settings) {
    return new WatchedStream(GXGlooxChatStream::create(settings));
}

// A message counts as stored for its sender (its receipt) and for the server (the handled count it
// is acknowledged by) only once the commit that keeps it has reached the disk (the store's syncing
// thread has synced it): while the store's syncs are held back, the messages are in the file and
// neither goes out; once they go through, every one does, in order, each for a stored message.
TEST_F(GXXMPPChatSessionTest, AcknowledgementsAndReceiptsGoOutOnlyOnceTheCommitIsOnTheDisk) {
    constexpr int kMessages = 40;
    struct Out {
        QString receipt;  // empty: an acknowledgement
        int handled;      // the messages it covers
        bool inBatch;
        bool stored;
    };
    QList<Out> out;
    auto target = newApp("durable");
    auto sender = newApp("durable");
    const QString senderCode = sender->inbox.currentUser();
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool open = true;
        int held = 0;
    };
    auto gate = std::make_shared<Gate>();
    const auto setOpen = [gate](bool open) {
        std::lock_guard lock(gate->mutex);
        gate->open = open;
        gate->changed.notify_all();
    };
    // The watch and the gate end before the apps go (their sessions' last commits are not looked at).
    const std::unique_ptr<void, std::function<void(void*)>> endWatch(&out, [setOpen](void*) {
        streamWatch = nullptr;
        setOpen(true);
        GXChatStoreSyncer::setBeforeSyncForTesting({});
    });
    streamWatch = [&](const QString& receipt, int handled) {
        out.append({receipt, handled, target->store.inBatch(),
                    receipt.isEmpty() || target->store.messageByStanzaId(receipt, senderCode).has_value()});
    };
    GXChatStoreSyncer::setBeforeSyncForTesting([gate](const QString&) {
        std::unique_lock lock(gate->mutex);
        ++gate->held;
        gate->changed.wait(lock, [&] { return gate->open; });
        --gate->held;
        return true;
    });
    GXChatStreamLoader::useLinked(&makeWatchedStream);
    target->session.setupStream();
    target->session.connect();
    GXChatStreamLoader::useLinked(&GXGlooxChatStream::create);
    sender->login();
    ASSERT_TRUE(spinUntil([&] { return target->session.isOnline() && sender->session.isOnline(); }));
    ASSERT_TRUE(target->session.streamManaged());

    setOpen(false);
    // Each asks for a receipt, as the other chat clients' messages do.
    QStringList ids;
    for (int i = 0; i < kMessages; ++i) {
        ids << QString("durable-%1").arg(i);
        auto* message = new gloox::Tag("message");
        message->addAttribute("type", "chat");
        message->addAttribute("id", ids.last().toStdString());
        message->addAttribute("to", target->session.jid().toStdString());
        new gloox::Tag(message, "body",
                       GXChatBody::toText(GXChatBody::privateMessage("1", ids.last(), {}, {})).toStdString());
        new gloox::Tag(message, "request", "xmlns", gloox::XMLNS_RECEIPTS);
        sender->session.client()->send(message);  // the client owns the tag
        // Bursts of a few messages a loop turn: some batches keep one message, some several.
        if (i % 7 == 6) QCoreApplication::processEvents();
    }
    const auto receipts = [&] {
        QStringList seen;
        for (const Out& o : out) {
            if (!o.receipt.isEmpty()) seen << o.receipt;
        }
        return seen;
    };
    ASSERT_TRUE(spinUntil(
        [&] {
            for (const QString& id : ids) {
                if (!target->store.messageByStanzaId(id, senderCode)) return false;
            }
            return true;
        },
        20000));
    testing_support::spin();
    EXPECT_EQ(out.size(), 0) << "told before the commit reached the disk";
    setOpen(true);
    ASSERT_TRUE(spinUntil([&] { return receipts().size() == kMessages; }, 20000)) << receipts().size();
    EXPECT_EQ(receipts(), ids);
    int acknowledged = 0;
    for (const Out& o : out) {
        SCOPED_TRACE(o.receipt.isEmpty() ? QString("an acknowledgement").toStdString()
                                         : ("the receipt of " + o.receipt).toStdString());
        acknowledged += o.handled;
        EXPECT_FALSE(o.inBatch);
        EXPECT_TRUE(o.stored);
    }
    EXPECT_EQ(acknowledged, kMessages);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
