// The chat stream is a module the session loads at its first connect: a process that never chats
// never maps gloox or GnuTLS, and where the module is missing a connect fails as a refused one.
#include "chat/ChatMsg.h"
#include "chat/GXChatStreamLoader.h"
#include "chat/GXXMPPChatSession.h"

#include "QuietChatHost.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLibrary>
#include <QTcpServer>

namespace {
namespace CAMPUS_TEST_FILE {

bool mapped(const char* library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

quint16 closedPort() {
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) return 0;
    return server.serverPort();  // closed when the server goes
}

// A session logged in against a port nobody listens on.
struct RefusedSession {
    RefusedSession()
        : port(closedPort()),
          context(QVariantMap{
              {"chatdomain", "localhost"}, {"chatserver", "127.0.0.1"}, {"chatport", QString::number(port)}}),
          session(&host) {
        session.setAccount(QStringLiteral("u1"), QStringLiteral("k1"));
        session.setServer(QStringLiteral("127.0.0.1"), port);
        QObject::connect(&session, &GXXMPPChatSession::offline, [this](int error) { errors << error; });
        session.setupStream();
    }
    quint16 port;
    testing_support::ScopedApplicationContext context;
    QuietChatHost host{true};
    GXXMPPChatSession session;
    QList<int> errors;
};

const int kRefused = static_cast<int>(GXChatStream::Error::Refused);

TEST(ChatStreamModule, GlooxIsMappedOnlyOnceTheSessionConnects) {
    EXPECT_FALSE(mapped("libgloox"));
    RefusedSession refused;
    EXPECT_FALSE(mapped("libgloox")) << "a login alone loads no stream";
    EXPECT_FALSE(mapped("libgnutls"));
    ASSERT_TRUE(refused.session.connect());
    EXPECT_TRUE(mapped("libgloox"));
    ASSERT_TRUE(testing_support::spinUntil([&] { return !refused.errors.isEmpty(); }));
    EXPECT_EQ(refused.errors, QList<int>{kRefused});

    // The module gives a stream of its own.
    QLibrary module(QStringLiteral(CAMPUS_TEST_CHAT_STREAM_MODULE));
    ASSERT_TRUE(module.load()) << qPrintable(module.errorString());
    const auto create = reinterpret_cast<CampusChatStreamCreate>(module.resolve("campus_chat_stream_create"));
    ASSERT_NE(create, nullptr);
    GXChatStream::Settings settings;
    settings.domain = QStringLiteral("localhost");
    std::unique_ptr<GXChatStream> stream(create(settings));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->state(), GXChatStream::State::Disconnected);
}

TEST(ChatStreamModule, WithoutTheModuleAConnectFailsAsARefusedOneAndSendsFail) {
    testing_support::ManualClock clock;
    GXChatStreamLoader::setModuleForTesting(QStringLiteral("/nonexistent/campus_chat_stream"));
    {
        RefusedSession refused;
        QList<int> states;
        refused.session.sendWithReceipt("u2", {{"type", "1"}}, "a", [&](int state) { states << state; });
        EXPECT_TRUE(refused.session.connect());
        EXPECT_TRUE(refused.errors.isEmpty()) << "reported from the loop";
        testing_support::spin();
        EXPECT_EQ(refused.errors, QList<int>{kRefused});
        clock.advance(GXXMPPChatSession::kReceiptTimeoutMs);
        EXPECT_EQ(states, QList<int>{ChatMsg::kSendFailed});
        // The reconnection tries again, and fails the same way.
        clock.advance(GXXMPPChatSession::kReconnectIntervalMs);
        testing_support::spin();
        EXPECT_EQ(refused.errors, (QList<int>{kRefused, kRefused}));
        EXPECT_FALSE(refused.session.isOnline());
    }
    GXChatStreamLoader::setModuleForTesting({});
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
