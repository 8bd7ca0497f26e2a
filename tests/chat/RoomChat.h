#pragma once

// Circle chat rooms against a real chat server: one prosody with TLS for the test binary, the room
// relay "103" of the local peers, and one application's chat side (store, inbox, session, outbox)
// per user.
#include "QuietChatHost.h"
#include "chat/GXChatInbox.h"
#include "chat/GXChatOutbox.h"
#include "chat/GXChatSession.h"
#include "chat/GXChatStore.h"
#include "chat/GXXMPPChatSession.h"
#include "peers/ChatRelayBot.h"
#include "peers/ProsodyServer.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QString>

#include <memory>

namespace roomchat {

// Why the binary's chat server did not start (empty while it runs or before it was asked for).
inline QString& startError() {
    static QString error;
    return error;
}

// The binary's chat server, or nullptr when it did not start (startError() says why). A loaded
// machine can take a while to bring prosody up, so it gets a minute.
inline peers::ProsodyServer* server() {
    static peers::ProsodyServer* made = []() -> peers::ProsodyServer* {
        if (!peers::ProsodyServer::available()) {
            startError() = QStringLiteral("prosody is not installed");
            return nullptr;
        }
        peers::ProsodyServer::Options options;
        options.tls = true;
        options.rooms = false;
        auto* chat = new peers::ProsodyServer(options);
        if (!chat->start(60000)) {
            startError() = chat->errorString();
            delete chat;
            return nullptr;
        }
        // Stopped with the application, its folder gone.
        qAddPostRoutine([] { delete server(); });
        return chat;
    }();
    return made;
}

// Skips a test where prosody is not installed; a server that is installed but did not start fails
// it.
#define ROOMCHAT_REQUIRE_SERVER()                                                           \
    do {                                                                                    \
        if (!peers::ProsodyServer::available()) GTEST_SKIP() << "prosody is not installed"; \
        ASSERT_TRUE(roomchat::server())                                                     \
            << "the chat server did not start: " << roomchat::startError().toStdString();   \
    } while (false)

inline QString newAccount(const QString& prefix) {
    static int serial = 0;
    const QString user = QStringLiteral("%1%2").arg(prefix).arg(++serial);
    server()->addAccount(user, "k-" + user);
    return user;
}

// One application's chat side, logged in as user.
struct App {
    App(const QString& user, const QString& storePath) : store(storePath), inbox(&store), session(&host) {
        inbox.setCurrentUser(user);
        session.setStore(&store);
        session.setInbox(&inbox);
        session.setCaCertificates({server()->caCertificatePath()});
        session.setServer("127.0.0.1", server()->clientPort());
        session.setAccount(user, "k-" + user);
        session.setupStream();
        session.connect();
        outbox = std::make_unique<GXChatOutbox>(&store, &session, user);
    }
    QString user() const { return inbox.currentUser(); }
    QuietChatHost host;
    GXChatStore store;
    GXChatInbox inbox;
    GXXMPPChatSession session;
    std::unique_ptr<GXChatOutbox> outbox;
};

// The room relay "103", logged in.
inline std::unique_ptr<peers::ChatRelayBot> startRelay() {
    server()->addAccount("103", "relay-103");
    auto relay = std::make_unique<peers::ChatRelayBot>("103", "relay-103", server()->host());
    relay->setCaCertificates({server()->caCertificatePath()});
    relay->start(server()->clientPort());
    return relay;
}

}  // namespace roomchat
