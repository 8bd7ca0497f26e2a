#pragma once

#include "chat/GXChatStream.h"

#include <memory>

namespace gloox {
class Client;
}
class GlooxQtDriver;
class GXXMPPChatClient;
class GXGlooxChatStreamHandlers;

// The chat stream on gloox: a gloox client with its TLS on OpenSSL and its socket driven from the
// Qt event loop (GlooxQtDriver). What campus_chat_stream makes; test programs that link it make
// theirs directly (GXChatStreamLoader::useLinked).
class GXGlooxChatStream final : public GXChatStream {
public:
    explicit GXGlooxChatStream(const Settings& settings);
    ~GXGlooxChatStream() override;
    // A new stream (the module's entry point makes its streams here).
    static GXChatStream* create(const Settings& settings);

    // The gloox client (tests watch its traffic).
    gloox::Client* client() const;

    void connectToHost(const QString& host, quint16 port, const QString& user, const QString& resource,
                       const QString& password) override;
    void disconnectFromHost() override;
    State state() const override;
    QString jid() const override;
    QString username() const override;
    bool streamManaged() const override;
    bool resumable() const override;
    void requestAcknowledgement() override;
    void handled(const QList<int>& sequences, bool kept) override;
    int heldBack() const override;
    int sendMessage(const QString& to, const QString& body, const QString& id) override;
    void sendReceipt(const QString& to, const QString& id) override;
    void sendPresence(Presence presence) override;
    void holdWrites() override;
    void releaseWrites() override;

private:
    friend class GXGlooxChatStreamHandlers;
    Events _events;
    std::unique_ptr<GXXMPPChatClient> _client;
    std::unique_ptr<GXGlooxChatStreamHandlers> _handlers;
    std::unique_ptr<GlooxQtDriver> _driver;
};
