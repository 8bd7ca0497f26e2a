#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class QObject;

// One XMPP stream of the chat session: the TCP connection, its TLS and the client on it, pumped
// from the Qt event loop. The stream lives in a module of its own (campus_chat_stream, see
// GXChatStreamLoader) that the session loads the first time it connects: the XMPP library and the
// TLS libraries it brings stay out of every start-up and out of a process that never chats.
//
// The stream only speaks XMPP; routing, receipts, stores and reconnection stay with the session.
// Everything here is plain types, so the module links nothing of the application but Qt.
class GXChatStream {
public:
    enum class State { Disconnected, Resolving, Connecting, Connected };

    // Why a stream ended or could not be made.
    enum class Error {
        UserDisconnected,  // disconnectFromHost()
        NotFound,          // the server's name did not resolve
        Refused,           // no TCP connection (or no stream could be made at all)
        Tls,               // the handshake failed or the certificate was refused
        Authentication,    // the server refused the account
        Conflict,          // the server ended the stream: the account logged in elsewhere
        StreamError,       // the server ended the stream for another reason
        Lost,              // the connection broke
        Other,
    };

    // A delivery receipt on a message, by the receipt's meaning.
    enum class Receipt { None, Request, Received };

    // A chat message read off the stream: full addresses, the body without a language, and the
    // receipt it carries (receiptId names the acknowledged message of a Received receipt).
    struct Message {
        QString from;
        QString to;
        bool chat = false;  // of type "chat"
        // Of type "error": the message of this id was refused (not-acceptable: the server's filter,
        // with its words; service-unavailable: nobody to hand it to); never a message to show.
        bool error = false;
        QString errorText;
        QString body;
        QString id;
        Receipt receipt = Receipt::None;
        QString receiptId;
        // The message's number among the stanzas received under stream management, to report it
        // handled by (0: the stream counts it by itself).
        int sequence = 0;
    };

    // What the stream reports, on the main thread: connected and disconnected from the event loop,
    // message, acknowledged, answered and resumeRefused from inside the stream's reading.
    struct Events {
        // Authenticated and bound (or resumed).
        std::function<void()> connected;
        // The connection ended or could not be made.
        std::function<void(Error)> disconnected;
        std::function<void(const Message&)> message;
        // The server acknowledged every stanza up to count (since stream management was enabled).
        std::function<void(int count)> acknowledged;
        // The server answered a request for acknowledgement on this connection: it reads what the
        // stream sends (the count of a resumption proves nothing of the kind).
        std::function<void()> answered;
        // The server did not resume the stream; the stream is of no further use.
        std::function<void()> resumeRefused;
    };

    // The clock the whitespace keep-alive runs on while the session is up: repeat(ms, tick) starts
    // it, stop() ends it. Without one the stream keeps time with a Qt timer.
    struct KeepAliveClock {
        std::function<void(qint64 intervalMs, std::function<void()> tick)> repeat;
        std::function<void()> stop;
    };

    struct Settings {
        // The chat domain: the address's domain, and the name the server's certificate must carry
        // whatever address is connected to.
        QString domain;
        // The CA certificates (PEM files) the server's certificate must verify against; with none,
        // no certificate is trusted.
        QStringList caFiles;
        qint64 keepAliveMs = 180000;
        KeepAliveClock keepAliveClock;
        Events events;
        // A closed connection's socket waits (a few seconds at most) for the server to end the
        // connection, so the server reads the stream's close; it is closed at once when this
        // object goes, or at once at the close without one.
        QObject* closeOwner = nullptr;
    };

    virtual ~GXChatStream() = default;

    // Connects to host:port and logs in as user@domain/resource; TLS is required. Progress and
    // failures arrive as events. Nothing happens unless the stream is disconnected.
    virtual void connectToHost(const QString& host, quint16 port, const QString& user,
                               const QString& resource, const QString& password) = 0;
    // Closes the stream (what the server was sent is acknowledged first); disconnected follows
    // unless nothing was connected.
    virtual void disconnectFromHost() = 0;
    virtual State state() const = 0;
    // The full address of the stream ("" before a login).
    virtual QString jid() const = 0;
    // The user the stream last logged in as.
    virtual QString username() const = 0;

    // Whether stream management runs on the current stream.
    virtual bool streamManaged() const = 0;
    // The stream can be resumed after an accidental loss: the server offered resumption and the
    // counters of the lost stream are intact.
    virtual bool resumable() const = 0;
    // Asks the server to acknowledge what was sent.
    virtual void requestAcknowledgement() = 0;
    // The messages numbered sequences were dealt with: kept (stored, or nothing of them is to be
    // kept) or not (they could not be stored). Under stream management the count of handled stanzas
    // the server learns stops before the first message not reported yet, and for the rest of the
    // stream before the first one not kept: the server holds that message and all after it, and
    // sends them again on the resumed stream or, once the stream ended, at the next login. Reports
    // may come in any order; a number the current stream did not hand out is ignored.
    virtual void handled(const QList<int>& sequences, bool kept) = 0;
    // Stanzas received under stream management that the handled count does not cover: what the
    // server still keeps for this stream (0 without stream management).
    virtual int heldBack() const = 0;

    // Sends a chat message with its id; returns the stanza's number under stream management (the
    // count the server's acknowledgement must reach), 0 without.
    virtual int sendMessage(const QString& to, const QString& body, const QString& id) = 0;
    // The delivery receipt for the message id from to.
    virtual void sendReceipt(const QString& to, const QString& id) = 0;
    // Available: sets the session's presence and sends it (also to every later login).
    // Unavailable: sends it once, the session's presence stays.
    enum class Presence { Available, Unavailable };
    virtual void sendPresence(Presence presence) = 0;

    // Between these, what the stream sends goes out in one write at the release. Without a TLS
    // session the stanzas go out as they come.
    virtual void holdWrites() = 0;
    virtual void releaseWrites() = 0;
};

// The module's entry point: a new stream (the caller owns it).
extern "C" {
using CampusChatStreamCreate = GXChatStream* (*)(const GXChatStream::Settings& settings);
}
