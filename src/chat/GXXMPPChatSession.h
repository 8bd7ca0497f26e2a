#pragma once

#include "chat/GXChatSession.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace gloox {
class Client;
class Message;
}  // namespace gloox
class GlooxQtDriver;
class GXChatStore;
class GXChatInbox;
class GXXMPPChatSessionHandlers;

// The XMPP chat session on gloox, pumped from the Qt event loop.
//
// The stream requires TLS and accepts only a certificate that verifies against the session's CA
// certificates and names the chat domain; without TLS nothing is authenticated. The session's
// address is "<username>@<chat domain>/iphone_<version>_<product code>". After authentication it
// announces itself available and allows reconnection; after an accidental loss it connects again
// every 10 s while the host allows it. disconnect() (background, logout) sends "unavailable"
// first and is never followed by an automatic reconnection.
//
// Every received chat message passes the receive router: "102" at the chat domain carries
// notices for the host, "103" at the chat domain carries chat-room traffic (stored here), every
// other sender is a private message stored by the inbox. The relay and system users are
// recognised only by their bare address at the chat domain.
//
// Sending waits for the peer's delivery receipt: the continuation gets state 0 once the peer
// confirmed the message, or 3 when the session could not start or no receipt came within 5 s. A
// receipt that comes later still marks the stored message sent (lateReceipt()).
class GXXMPPChatSession final : public QObject, public GXChatSession {
    Q_OBJECT
public:
    static constexpr qint64 kReconnectIntervalMs = 10000;
    static constexpr qint64 kKeepAliveMs = 180000;
    static constexpr qint64 kReceiptTimeoutMs = 5000;

    explicit GXXMPPChatSession(GXChatSessionHost* host, QObject* parent = nullptr);
    ~GXXMPPChatSession() override;

    // Where room traffic is stored and private messages are handed (not owned).
    void setStore(GXChatStore* store) { _store = store; }
    void setInbox(GXChatInbox* inbox) { _inbox = inbox; }
    // The CA certificates (PEM files) the server certificate must verify against; by default the
    // system's bundle. Takes effect at the next setupStream().
    void setCaCertificates(const QStringList& pemFiles) { _caFiles = pemFiles; }
    // The server to connect to instead of the build configuration's (tests, demo).
    void setServer(const QString& host, quint16 port);
    // The account to log in with instead of the stored "username" and "chatkey" (a second
    // session in one process: tests and benchmarks).
    void setAccount(const QString& user, const QString& chatKey);
    // The gloox client of the current stream (tests watch its traffic); null without a stream.
    gloox::Client* client() const { return _client.get(); }

    // GXChatSession
    void setupStream() override;
    void teardownStream() override;
    bool connect() override;
    void disconnect() override;
    void goOnline() override;
    void goOffline() override;

    // Sends body to the user code (or relay) at the chat domain; done(state) follows once, from
    // the event loop, never from inside this call. stanzaId names the message for its receipt and
    // for the receiver's duplicate check; a resend uses the same id.
    using SendDone = std::function<void(int state)>;
    void sendWithReceipt(const QString& toCode, const QVariantMap& body, const QString& stanzaId,
                         SendDone done, const QObject* context = nullptr);
    // A new stanza id.
    static QString newStanzaId();

    // The session's state, for the shell and tests.
    bool hasStream() const { return _client != nullptr; }
    bool isOnline() const { return _online; }
    QString jid() const;
    // The resource "iphone_<version>_<product code>".
    static QString resource();
    int pendingReceipts() const { return static_cast<int>(_pending.size()); }
    // Streams made since this object was created (tests: one per login).
    int streamsMade() const { return _streamsMade; }

    // The router, for messages from the stream (and tests): from is the full sender address.
    void routeMessage(const QString& from, const QString& to, const QString& type, const QString& body,
                      const QString& stanzaId, bool wantsReceipt);

signals:
    void online();
    void offline(int error);
    // A receipt arrived for a message whose wait had already ended.
    void lateReceipt(const QString& stanzaId);

private:
    friend class GXXMPPChatSessionHandlers;
    struct Pending {
        QString to;
        QString bodyText;
        SendDone done;
        const QObject* context = nullptr;
        bool hasContext = false;
        bool written = false;
        quint64 timer = 0;
    };

    void onConnected();
    void onDisconnected(int error);
    void scheduleReconnect();
    void flushQueued();
    void write(const QString& stanzaId, Pending& pending);
    void finishSend(const QString& stanzaId, int state);
    void receiptArrived(const QString& stanzaId);
    void sendReceipt(const QString& to, const QString& stanzaId);
    void processChatroomMsg(const QString& from, const QString& to, const QVariantMap& body,
                            const QString& text, const QString& stanzaId, bool wantsReceipt);
    void processPlaneReply(const QString& from, const QString& to, const QString& text,
                           const std::optional<QVariantMap>& body, const QString& stanzaId,
                           bool wantsReceipt);
    void remind();
    // Incoming messages of one burst are stored in one transaction; their receipts go out after
    // it was committed.
    void openBatch();
    void commitBatch();
    // Stanzas sent in one turn of the loop leave in one write at its end (or at a release).
    void gatherWrites();
    void releaseWrites();

    GXChatSessionHost* _host;
    GXChatStore* _store = nullptr;
    GXChatInbox* _inbox = nullptr;
    QStringList _caFiles;
    QString _serverOverride;
    quint16 _portOverride = 0;
    QString _userOverride;
    QString _keyOverride;
    QString _domain;
    std::unique_ptr<gloox::Client> _client;
    std::unique_ptr<GlooxQtDriver> _driver;
    std::unique_ptr<GXXMPPChatSessionHandlers> _handlers;
    bool _online = false;
    bool _userDisconnect = false;
    quint64 _reconnectTimer = 0;
    int _streamsMade = 0;
    QHash<QString, Pending> _pending;
    QStringList _queue;  // stanza ids waiting for the stream to come up, oldest first
    bool _batchOpen = false;
    bool _writesHeld = false;
    QList<std::pair<QString, QString>> _receiptsAfterCommit;  // (to, stanza id)

protected:
    bool isStreamConnected() const override { return _online; }
};
