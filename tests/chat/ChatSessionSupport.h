#pragma once

// What the XMPP session tests share: a shell that records what the session asks of it, the
// configuration of a chat server on a port, and a student's chat side wired as the application
// wires it.
#include "chat/GXChatInbox.h"
#include "chat/GXChatSession.h"
#include "chat/GXChatStore.h"
#include "chat/GXXMPPChatSession.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

class GXIMMessage;

namespace chat_session_testing {

// What the session asks of the shell, recorded.
class FakeHost final : public GXChatSessionHost {
public:
    bool shouldReconnect() const override { return reconnect; }
    void setShouldReconnect(bool value) override { reconnect = value; }
    bool canTip() const override { return tip; }
    void setCanTip(bool value) override { tip = value; }
    void enableTip() override { tip = true; }
    void handleNotice(const std::shared_ptr<GXIMMessage>&) override {}
    void handleNoticeBody(const QVariantMap& body) override { notices << body; }
    void chatSessionReplaced() override { ++replaced; }

    bool reconnect = false;
    int replaced = 0;
    bool tip = true;
    QList<QVariantMap> notices;
};

// The chat settings of a configuration for a server on this port.
inline QVariantMap chatConfiguration(quint16 port) {
    return {{"chatdomain", "localhost"},
            {"chatserver", "127.0.0.1"},
            {"chatport", QString::number(port)},
            {"tarvelproductcode", "p42"}};
}

// A student's chat side as the application wires it: the store on its file, the inbox of that
// student, and a session on the chat server at 127.0.0.1:port that trusts the certificate authority
// in caFile. The caller gives the account and opens the stream.
inline void wireChatSide(const QString& user, const QString& storePath, GXChatSessionHost* host,
                         const QString& caFile, quint16 port, std::unique_ptr<GXChatStore>& store,
                         std::unique_ptr<GXChatInbox>& inbox, std::unique_ptr<GXXMPPChatSession>& session) {
    store = std::make_unique<GXChatStore>(storePath);
    inbox = std::make_unique<GXChatInbox>(store.get());
    inbox->setCurrentUser(user);
    session = std::make_unique<GXXMPPChatSession>(host);
    session->setStore(store.get());
    session->setInbox(inbox.get());
    session->setCaCertificates({caFile});
    session->setServer("127.0.0.1", port);
}

}  // namespace chat_session_testing
