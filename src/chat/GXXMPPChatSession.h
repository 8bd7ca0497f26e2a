#pragma once

#include "chat/GXChatSession.h"
#include "chat/GXChatStream.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace gloox {
class Client;
}  // namespace gloox
class GXChatStore;
class GXChatInbox;

// The XMPP chat session, pumped from the Qt event loop. Its stream (gloox with TLS, see
// GXChatStream) is made at the first connect() of each login, from the module campus_chat_stream;
// where the module is missing, each connect fails as a refused connection does.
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
// A message counts as sent once the server has it: where the server offers stream management the
// session asks it to acknowledge what was sent, and a message is sent when the acknowledged count
// covers it; without stream management, when the message was written to the TLS stream. The
// continuation gets state 3 when the session could not start or neither came within 5 s; an
// acknowledgement that comes later still marks the stored message sent (sentLate()). A message the
// server answers with an error under its id, from the address it went to, gets state 3 at once, for
// good, whatever the condition: "not-acceptable" (the receiver does not take it from this user,
// whose notice "16" says why), "service-unavailable" (a code without a chat account: nobody will
// ever have it). So does a room line the room relay withholds (its answer "103", "105" or "106"
// names the line by its id). Either also once the message had been counted sent (without stream
// management the bounce follows the write): withheldAfterSent(). An error is never a message: one
// under an id that is not ours, or from elsewhere, changes nothing.
//
// A stream lost by accident is resumed where the server allows it, so nothing the server already
// has is sent again; after a full login the messages the server never acknowledged go again under
// their ids (the receiver keeps one copy per id). A resumed stream must answer the session's first
// request for acknowledgement within 10 s: a server may resume a stream and then read nothing more
// of it (prosody feeds the new connection to the cut one's parser, which a cut in mid-stanza leaves
// inside that stanza), so a silent resumed stream is given up and the session logs in anew. The
// partner's delivery receipts are answered but decide nothing here.
//
// A received message counts as handled (for the server's stream management) once it is stored:
// after the commit of its burst. One that could not be stored stays unacknowledged, with everything
// the server sent after it, and comes again on the resumed stream or at the next login (what was
// stored meanwhile is recognised by its stanza id and kept once). The reminder sounds only for a
// message stored anew, after the commit; the host hears once that messages cannot be saved
// (chatMessagesNotSaved()), and again only after one was stored since.
//
// The session fetches what it could not store by itself: while a message is held back it asks the
// store every 10 s whether it writes again, and once it does it ends the stream and logs in anew;
// the server keeps what it was not told handled (as offline messages) and delivers it at the login.
// A server keeps only so many unacknowledged stanzas for a live stream (prosody 500 by default, and
// it forgets the oldest beyond that), so once 100 received stanzas are held back the session leaves
// the server instead: it closes its stream, everything that comes meanwhile waits in the server's
// offline storage, and it logs in again once the store writes. While it is away for the store,
// connect() logs in only when the store writes (a send fails at once otherwise). The wait doubles
// with each such return (up to 16 times) until a message is stored with nothing held back, so a
// message that can never be stored does not make the session log in every 10 s for ever. This work
// ends with disconnect() and teardownStream(): a session that was told to go never comes back by
// itself.
//
// When the server ends the stream because the same account logged in elsewhere ("conflict"), the
// session stops reconnecting by itself: the next connect() (the application becoming active, a
// send) logs in again.
class GXXMPPChatSession final : public QObject, public GXChatSession {
    Q_OBJECT
public:
    static constexpr qint64 kReconnectIntervalMs = 10000;
    static constexpr qint64 kKeepAliveMs = 180000;
    static constexpr qint64 kReceiptTimeoutMs = 5000;
    static constexpr qint64 kResumeAnswerTimeoutMs = 10000;
    // How often the store is asked whether it writes again while received messages are held back.
    static constexpr qint64 kStoreRetryMs = 10000;
    // Received stanzas held back on one stream before the session leaves the server for its
    // offline storage: well inside what a server keeps unacknowledged for a stream.
    static constexpr int kHeldBackLimit = 100;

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
    // The gloox client of the current stream (tests watch its traffic); null before the first
    // connect() of a login. Defined where the gloox stream is linked into the program.
    gloox::Client* client() const;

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
    bool hasStream() const { return _streamSetUp; }
    bool isOnline() const { return _online; }
    QString jid() const;
    // The resource "iphone_<version>_<product code>".
    static QString resource();
    // Messages the server has not acknowledged yet (their wait may have ended).
    int pendingReceipts() const { return static_cast<int>(_pending.size()); }
    // Whether the current stream runs under stream management; resumptions since creation.
    bool streamManaged() const;
    int resumptions() const { return _resumptions; }
    // Streams that logged in anew (not resumed) since creation.
    int logins() const { return _logins; }
    // Messages this session wrote to a stream (each try counts; gloox's resends on a resumed
    // stream do not).
    int messagesWritten() const { return _messagesWritten; }
    // The stream was ended by a login of the same account elsewhere; no timed reconnection.
    bool isReplaced() const { return _replaced; }
    // The session left the server because its store cannot write; it logs in again once it can.
    bool isAwayForStore() const { return _awayForStore; }
    // Streams made since this object was created (tests: one per login).
    int streamsMade() const { return _streamsMade; }

    // The router, for messages from the stream (and tests): from is the full sender address;
    // sequence is the stream's number of the message, reported handled once it is kept (0: none).
    void routeMessage(const QString& from, const QString& to, const QString& type, const QString& body,
                      const QString& stanzaId, bool wantsReceipt, int sequence = 0);

signals:
    void online();
    void offline(int error);
    // The server acknowledged a message whose wait had already ended.
    void sentLate(const QString& stanzaId);
    // A partner's delivery receipt for one of ours (it decides no state).
    void partnerReceipt(const QString& stanzaId);
    // A message of ours that had been counted sent failed after all: the room relay withheld a line
    // (its answer "103", "105" or "106" named it; by: the relay's code), or the server bounced a
    // private message (by: the code it went to, whose address the error came from).
    void withheldAfterSent(const QString& stanzaId, const QString& by);
    // The server ended the stream because the account logged in elsewhere.
    void replaced();

private:
    struct Pending {
        QString to;
        QString bodyText;
        SendDone done;
        QPointer<const QObject> context;  // the caller's owner, when it gave one
        bool hasContext = false;
        bool written = false;
        bool reported = false;  // the continuation ran (state 3); an acknowledgement comes late
        int sequence = 0;       // the stanza's number under stream management, 0 without
        quint64 serial = 0;     // send order
        quint64 timer = 0;
    };

    // The stream of this login, made at its first connect(); false where none can be made.
    bool makeStream();
    void dropClient();
    void onConnected();
    void onMessage(const GXChatStream::Message& message);
    void acknowledged(int count);
    void resumeRefused();
    // A resumed stream did not answer in time: it is given up for a new login.
    void resumeUnanswered();
    void cancelResumeCheck();
    void onDisconnected(GXChatStream::Error error);
    void scheduleReconnect();
    void flushQueued();
    void write(const QString& stanzaId, Pending& pending);
    void finishSend(const QString& stanzaId, int state);
    void receiptArrived(const QString& stanzaId);
    // An error under the id of a message, from that address: the answer to one of ours sent there
    // fails it, now or after it was counted sent; any other changes nothing.
    void bounced(const QString& stanzaId, const QString& from, const QString& why);
    // The server refused our message of that id (why: its words): the send failed.
    void sendRefused(const QString& stanzaId, const QString& why);
    // The room relay withheld our line of that id: failed, now or after it was counted sent.
    void sendWithheld(const QString& stanzaId);
    void sendReceipt(const QString& to, const QString& stanzaId);
    // What became of a received message: nothing of it is to be kept, it was stored anew or had
    // been stored before (inside a batch: once the batch is committed), or it could not be stored.
    enum class Kept { Nothing, Stored, StoredBefore, Failed };
    Kept route(const QString& from, const QString& to, const QString& type, const QString& body,
               const QString& stanzaId, bool wantsReceipt);
    // Reports the message numbered sequence handled: at once, or at the commit of the batch that
    // stored it.
    void settle(int sequence, Kept kept);
    // Messages could not be stored: the host hears it once until one is stored again, and the
    // session waits for the store to write (holdForStore()).
    void notSaved();
    // What the current stream holds back stays with the server: the store is asked again from the
    // clock, and the session leaves the server once too much is held back.
    void holdForStore();
    void checkHeldBack();
    void scheduleStoreRetry();
    void cancelStoreRetry();
    void storeRetryDue();
    bool storeWrites();
    // Closes the stream so the server keeps what follows offline, until the store writes.
    void leaveForStore();
    // Closes the stream and logs in anew at once: the server delivers what it kept.
    void loginAgain();
    Kept processChatroomMsg(const QString& from, const QString& to, const QVariantMap& body,
                            const QString& text, const QString& stanzaId, bool wantsReceipt);
    Kept processPlaneReply(const QString& from, const QString& to, const QString& text,
                           const std::optional<QVariantMap>& body, const QString& stanzaId,
                           bool wantsReceipt);
    // The new-message reminder: sound, vibration and a notification outside the window titled with
    // the sender's name, at most one every 2 s. Called once a new message was stored (committed).
    void remind(const QString& senderCode, const std::optional<QVariantMap>& body);
    // Incoming messages of one burst are stored in one transaction; their receipts go out after
    // it was committed.
    void openBatch();
    void commitBatch();
    // Routes the messages that waited while the store wrote its log into its file, once it has.
    void routeWaiting();
    // The same at once, whatever the store is doing (its writes never wait for a checkpoint).
    void routeWaitingNow();
    // Reports the stanzas handled and sends the receipts once the store's commits so far are on the
    // disk (on the stream that received them).
    void whenKept(const QList<int>& handled, const QList<std::pair<QString, QString>>& receipts);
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
    bool _streamSetUp = false;  // between setupStream() and teardownStream()
    std::unique_ptr<GXChatStream> _stream;
    bool _connectFailing = false;  // no stream could be made; the failure is reported from the loop
    char _keepAliveTarget = 0;     // groups the stream's keep-alive on the clock
    bool _online = false;
    bool _userDisconnect = false;
    quint64 _reconnectTimer = 0;
    int _streamsMade = 0;
    // Counts the streams made: an answer for one that has gone reaches nothing.
    quint64 _streamSerial = 0;
    int _resumptions = 0;
    int _logins = 0;
    quint64 _resumeCheckTimer = 0;  // a resumed stream's first answer is due
    int _messagesWritten = 0;
    bool _replaced = false;
    bool _resuming = false;
    bool _ackDue = false;
    quint64 _serial = 0;
    QHash<QString, Pending> _pending;
    QStringList _queue;  // stanza ids waiting for the stream to come up, oldest first
    bool _batchOpen = false;
    // Received messages that wait while the store writes its log into its file on its syncing
    // thread, oldest first, with the stream they came on.
    struct Waiting {
        QString from, to, type, body, stanzaId;
        bool wantsReceipt = false;
        int sequence = 0;
        quint64 stream = 0;
    };
    std::vector<Waiting> _waitingForLog;
    bool _writesHeld = false;
    QList<std::pair<QString, QString>> _receiptsAfterCommit;  // (to, stanza id)
    QList<int> _handledAfterCommit;  // the stream's numbers of the messages the batch stored
    bool _newInBatch = false;        // the batch stored a message anew
    // The reminder of the batch's first new private message (sender code, body).
    std::optional<std::pair<QString, std::optional<QVariantMap>>> _remindAfterCommit;
    bool _notSavedTold = false;   // the host heard that messages cannot be saved; none stored since
    bool _savesHeld = false;      // the current stream holds back a message the store refused
    bool _awayForStore = false;   // the stream was closed until the store writes
    bool _leaveDue = false;       // leaveForStore() is queued
    bool _loginAgainDue = false;  // the stream being closed is followed by a new login at once
    quint64 _storeRetryTimer = 0;
    int _storeReturns = 0;  // returns for held messages since one was stored with nothing held back

protected:
    bool isStreamConnected() const override { return _online; }
};
