#include "chat/GXXMPPChatSession.h"

#include "chat/GXChatBody.h"
#include "chat/GXChatInbox.h"
#include "chat/GXChatStore.h"
#include "chat/GXChatStreamLoader.h"
#include "platform/Clock.h"
#include "platform/LocalNotification.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemSound.h"
#include "platform/UserDefaults.h"
#include "services/GXBuildManager.h"

#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QUuid>

#include <algorithm>
#include <csignal>
#include <limits>
#include <utility>

Q_LOGGING_CATEGORY(lcXmpp, "campus.chat.xmpp")

namespace {

// What the desktop shows of a new private message: who sent it and its text, or what kind of
// message it is.
pf::LocalNotification newMessageNotification(const QString& senderName, const QVariantMap& body) {
    const QString type = GXChatBody::text(body, QStringLiteral("type"));
    QString text;
    if (type == QLatin1String("1")) {
        text = GXChatBody::text(body, QStringLiteral("message"));
    } else if (type == QLatin1String("2")) {
        text = QStringLiteral("[图片]");
    } else if (type == QLatin1String("3")) {
        text = QStringLiteral("[语音]");
    }
    if (text.trimmed().isEmpty()) text = QStringLiteral("你收到了一条新消息");
    return {.alertTitle = senderName.isEmpty() ? QStringLiteral("新消息") : senderName,
            .alertBody = text,
            .thread = {}};
}

QString localPart(const QString& address) {
    const int at = address.indexOf(QLatin1Char('@'));
    const int slash = address.indexOf(QLatin1Char('/'));
    if (at < 0 || (slash >= 0 && slash < at)) return {};
    return address.left(at);
}

QString domainPart(const QString& address) {
    const int at = address.indexOf(QLatin1Char('@'));
    QString rest = at < 0 ? address : address.mid(at + 1);
    const int slash = rest.indexOf(QLatin1Char('/'));
    if (slash >= 0) rest.truncate(slash);
    return rest.toLower();
}

QStringList systemCaFiles() {
    for (const char* path : {"/etc/ssl/certs/ca-certificates.crt", "/etc/pki/tls/certs/ca-bundle.crt"}) {
        if (QFile::exists(QString::fromLatin1(path))) return {QString::fromLatin1(path)};
    }
    return {};
}

}  // namespace

GXXMPPChatSession::GXXMPPChatSession(GXChatSessionHost* host, QObject* parent)
    : QObject(parent), _host(host), _caFiles(systemCaFiles()) {
    // A write to a connection the peer closed must fail, not end the process.
    std::signal(SIGPIPE, SIG_IGN);
}

GXXMPPChatSession::~GXXMPPChatSession() {
    commitBatch();
    pf::Clock::shared().cancelTarget(this);
    teardownStream();
}

void GXXMPPChatSession::setServer(const QString& host, quint16 port) {
    _serverOverride = host;
    _portOverride = port;
}

void GXXMPPChatSession::setAccount(const QString& user, const QString& chatKey) {
    _userOverride = user;
    _keyOverride = chatKey;
}

QString GXXMPPChatSession::resource() {
    return QStringLiteral("iphone_%1_%2")
        .arg(GXChatBody::bundleVersion(), GXBuildManager::tarvelProductCode());
}

QString GXXMPPChatSession::newStanzaId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString GXXMPPChatSession::jid() const { return _stream ? _stream->jid() : QString(); }

void GXXMPPChatSession::setupStream() {
    // Never two streams: a stream still here goes first.
    if (_streamSetUp) teardownStream();
    _domain = GXBuildManager::chatDomain().toLower();
    _streamSetUp = true;
    ++_streamsMade;
}

bool GXXMPPChatSession::streamManaged() const { return _stream && _online && _stream->streamManaged(); }

bool GXXMPPChatSession::makeStream() {
    GXChatStream::Settings settings;
    settings.domain = _domain;
    // A build may name a CA of its own chat server (the developer build: the local peers' test CA).
    settings.caFiles = _caFiles;
    const QString buildCa = GXBuildManager::chatCaFile();
    if (!buildCa.isEmpty()) settings.caFiles << buildCa;
    settings.keepAliveMs = kKeepAliveMs;
    settings.keepAliveClock = GXChatStreamLoader::applicationClock(&_keepAliveTarget);
    // A closed stream's socket waits for the server's close no longer than this session lives.
    settings.closeOwner = this;
    settings.events.connected = [this] { onConnected(); };
    settings.events.disconnected = [this](GXChatStream::Error error) { onDisconnected(error); };
    settings.events.message = [this](const GXChatStream::Message& message) { onMessage(message); };
    settings.events.acknowledged = [this](int count) { acknowledged(count); };
    // The stream reads what it is sent: a resumed one is sound.
    settings.events.answered = [this] { cancelResumeCheck(); };
    // Called from inside the stream's parsing: the stream is replaced from the loop.
    settings.events.resumeRefused = [this] {
        QMetaObject::invokeMethod(this, &GXXMPPChatSession::resumeRefused, Qt::QueuedConnection);
    };
    _stream = GXChatStreamLoader::make(settings);
    ++_streamSerial;
    return _stream != nullptr;
}

void GXXMPPChatSession::dropClient() {
    commitBatch();
    releaseWrites();
    cancelResumeCheck();
    _online = false;
    _resuming = false;
    _connectFailing = false;
    // The stream reports nothing once it goes; it closes what is still connected.
    _stream.reset();
    // What the old stream wrote without an acknowledgement goes again on the next one, in the
    // order it was sent, before anything newer.
    QList<std::pair<quint64, QString>> unacknowledged;
    for (auto it = _pending.begin(); it != _pending.end(); ++it) {
        if (!it->written) continue;
        it->written = false;
        it->sequence = 0;
        unacknowledged.append({it->serial, it.key()});
    }
    std::sort(unacknowledged.begin(), unacknowledged.end());
    QStringList again;
    for (const auto& entry : unacknowledged) again << entry.second;
    _queue = again + _queue;
}

void GXXMPPChatSession::openBatch() {
    if (_batchOpen || !_store || _store->inBatch()) return;
    _batchOpen = _store->beginBatch();
    if (_batchOpen) QMetaObject::invokeMethod(this, &GXXMPPChatSession::commitBatch, Qt::QueuedConnection);
}

void GXXMPPChatSession::commitBatch() {
    if (!_batchOpen) return;
    _batchOpen = false;
    const auto receipts = std::exchange(_receiptsAfterCommit, {});
    const auto stored = std::exchange(_handledAfterCommit, {});
    const bool storedNew = std::exchange(_newInBatch, false);
    const auto reminder = std::exchange(_remindAfterCommit, std::nullopt);
    const bool committed = _store->commitBatch();
    // Without a commit nothing was kept: no receipt, so the senders see their messages failed.
    if (!committed) {
        if (_stream && !stored.isEmpty()) _stream->handled(stored, false);
        if (!stored.isEmpty()) notSaved();
        return;
    }
    if (storedNew) {
        _notSavedTold = false;
        if (!_savesHeld) _storeReturns = 0;
    }
    if (reminder) remind(reminder->first, reminder->second);
    whenKept(stored, receipts);
    // The burst is done with the store: a log it took past its checkpoint size is written into the
    // file now, off this thread, while what arrives meanwhile waits (routeMessage()).
    if (_store) _store->checkpointIfLogFull();
}

void GXXMPPChatSession::whenKept(const QList<int>& handled,
                                 const QList<std::pair<QString, QString>>& receipts) {
    if (handled.isEmpty() && receipts.isEmpty()) return;
    // Handled, and told to the senders, once the commit that keeps them has reached the disk: what the
    // server forgets must outlast a power cut. What a stream that has gone received comes again.
    const quint64 stream = _streamSerial;
    const auto tell = [this, stream, handled, receipts](bool durable) {
        if (!_stream || stream != _streamSerial) return;
        if (!handled.isEmpty()) _stream->handled(handled, durable);
        if (!durable) {
            notSaved();
            return;
        }
        if (receipts.isEmpty() || !_online) return;
        gatherWrites();
        for (const auto& [to, id] : receipts) _stream->sendReceipt(to, id);
        releaseWrites();
    };
    if (!_store) {
        tell(true);
        return;
    }
    _store->whenDurable(this, tell);
}

void GXXMPPChatSession::gatherWrites() {
    if (_writesHeld || !_stream) return;
    _writesHeld = true;
    _stream->holdWrites();
    QMetaObject::invokeMethod(this, &GXXMPPChatSession::releaseWrites, Qt::QueuedConnection);
}

void GXXMPPChatSession::releaseWrites() {
    if (!_writesHeld) return;
    _writesHeld = false;
    if (_ackDue && _stream && _online) _stream->requestAcknowledgement();
    _ackDue = false;
    if (_stream) _stream->releaseWrites();
}

void GXXMPPChatSession::teardownStream() {
    commitBatch();
    // The store takes writes while its checkpoint runs: what waited for it is stored now, before
    // the stream goes (its acknowledgements go nowhere: the server sends it again at the next
    // login, and the store keeps it once).
    routeWaitingNow();
    releaseWrites();
    if (_reconnectTimer) pf::Clock::shared().cancel(_reconnectTimer);
    _reconnectTimer = 0;
    // The session's work for the store ends with it: the next login starts afresh.
    cancelStoreRetry();
    _savesHeld = false;
    _awayForStore = false;
    _loginAgainDue = false;
    if (!_streamSetUp) return;
    _streamSetUp = false;
    _userDisconnect = true;
    dropClient();
    // The stream's user is gone: what was not acknowledged fails now and is not sent again.
    for (const QString& id : QStringList(_pending.keys())) finishSend(id, ChatMsg::kSendFailed);
    _pending.clear();
    _queue.clear();
}

bool GXXMPPChatSession::connect() {
    if (!_streamSetUp || _connectFailing) return true;
    if (_stream && _stream->state() != GXChatStream::State::Disconnected) return true;
    // Away until the store writes: a login now would meet what the server kept with a store that
    // still refuses it.
    if (_awayForStore) {
        if (!storeWrites()) {
            scheduleStoreRetry();
            return false;
        }
        _awayForStore = false;
    }
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    // The chat key comes from the keychain behind the defaults' secure keys; it is never logged.
    const QString user =
        _userOverride.isEmpty() ? defaults.stringForKey(QStringLiteral("username")) : _userOverride;
    const QString key =
        _keyOverride.isEmpty() ? defaults.stringForKey(QStringLiteral("chatkey")) : _keyOverride;
    if (user.isEmpty() || key.isEmpty()) return false;
    const QString server = _serverOverride.isEmpty() ? GXBuildManager::chatServer() : _serverOverride;
    const int port = _portOverride ? _portOverride : GXBuildManager::chatPort();
    if (server.isEmpty() || port <= 0 || port > 65535) return false;
    // A stream the server can resume keeps its client; any other login starts with a fresh one,
    // so no count or queue of an earlier stream is carried into it.
    _resuming = _stream && _stream->resumable() && _stream->username() == user;
    if (!_resuming && _stream) dropClient();
    _userDisconnect = false;
    _replaced = false;
    if (!_stream && !makeStream()) {
        // Without a stream the attempt fails from the loop, as a refused connection does.
        _connectFailing = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!std::exchange(_connectFailing, false)) return;
                onDisconnected(GXChatStream::Error::Refused);
            },
            Qt::QueuedConnection);
        return true;
    }
    _stream->connectToHost(server, static_cast<quint16>(port), user, resource(), key);
    return true;
}

void GXXMPPChatSession::disconnect() {
    if (!_streamSetUp) return;
    _userDisconnect = true;
    if (_reconnectTimer) pf::Clock::shared().cancel(_reconnectTimer);
    _reconnectTimer = 0;
    // What the stream holds back waits at the server for the next login; the store is asked again
    // when the next connect() wants one.
    cancelStoreRetry();
    _savesHeld = false;
    _loginAgainDue = false;
    goOffline();
    if (_stream) _stream->disconnectFromHost();
}

void GXXMPPChatSession::goOnline() {
    if (!_stream || !_online) return;
    _stream->sendPresence(GXChatStream::Presence::Available);
}

void GXXMPPChatSession::goOffline() {
    if (!_stream || !_online) return;
    _stream->sendPresence(GXChatStream::Presence::Unavailable);
}

void GXXMPPChatSession::onConnected() {
    // The stream has sent the available presence of the session at this point (goOnline's), or the
    // server resumed the stream; the stream then sends again what the server had not acknowledged,
    // right after this returns, so the queue follows from the loop.
    _online = true;
    qCDebug(lcXmpp) << "chat stream online";
    // The server sends again what an earlier stream held back: it is tried anew.
    _savesHeld = false;
    cancelStoreRetry();
    if (_resuming) {
        ++_resumptions;
        // The request for acknowledgement below must be answered on this connection.
        cancelResumeCheck();
        _resumeCheckTimer = pf::Clock::shared().schedule(
            kResumeAnswerTimeoutMs, [this] { resumeUnanswered(); }, this);
    } else {
        ++_logins;
    }
    _resuming = false;
    if (_host) _host->setShouldReconnect(true);
    // A store that is not on its file (its upgrade could not finish, the disk is full, another
    // process holds it) keeps nothing: the student hears it now, and the session asks the store
    // again from the clock, as for a message it refused.
    if (_store && !_store->isPersistent()) notSaved();
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!_online) return;
            flushQueued();
            // The resent ones are acknowledged like new ones.
            if (streamManaged()) {
                gatherWrites();
                _ackDue = true;
            }
        },
        Qt::QueuedConnection);
    emit online();
}

void GXXMPPChatSession::onMessage(const GXChatStream::Message& message) {
    if (message.error) {
        bounced(message.id, message.from, message.errorText);
        return;
    }
    // A receipt for one of ours ends its wait; a body goes on to the router.
    if (message.receipt == GXChatStream::Receipt::Received) receiptArrived(message.receiptId);
    if (message.receipt == GXChatStream::Receipt::Received && message.body.isEmpty()) {
        settle(message.sequence, Kept::Nothing);
    } else {
        routeMessage(message.from, message.to, QString::fromLatin1(message.chat ? "chat" : "other"),
                     message.body, message.id, message.receipt == GXChatStream::Receipt::Request,
                     message.sequence);
    }
    // Behind a message the store refused, everything the server sends stays with it too.
    checkHeldBack();
}

void GXXMPPChatSession::onDisconnected(GXChatStream::Error error) {
    // What was read is counted before any resumption tells the server the count.
    commitBatch();
    _online = false;
    _resuming = false;
    cancelResumeCheck();
    const bool loginAgainDue = std::exchange(_loginAgainDue, false);
    emit offline(static_cast<int>(error));
    if (_userDisconnect) return;
    // Left until the store writes: the store's retry logs in again.
    if (_awayForStore) return;
    if (loginAgainDue) {
        // The server keeps what the closed stream held back for this login; it starts from the
        // loop, outside the closing stream.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (_streamSetUp && !_userDisconnect && !_online && !_awayForStore) connect();
            },
            Qt::QueuedConnection);
        return;
    }
    if (error == GXChatStream::Error::Conflict) {
        // The account logged in elsewhere: reconnecting by the clock would throw that one out in
        // turn, for ever. The next connect() (activation, a send) logs in again.
        qCInfo(lcXmpp) << "chat stream replaced by another login";
        _replaced = true;
        if (_reconnectTimer) pf::Clock::shared().cancel(_reconnectTimer);
        _reconnectTimer = 0;
        if (_host) _host->chatSessionReplaced();
        emit replaced();
        return;
    }
    qCInfo(lcXmpp) << "xmppReconnect didDetectAccidentalDisconnect";
    scheduleReconnect();
}

void GXXMPPChatSession::resumeRefused() {
    // The server no longer knows the stream: log in anew at once, the unacknowledged ones follow.
    if (!_stream || _userDisconnect) return;
    qCInfo(lcXmpp) << "chat stream not resumed; logging in again";
    dropClient();
    _resuming = false;
    connect();
}

void GXXMPPChatSession::resumeUnanswered() {
    _resumeCheckTimer = 0;
    if (!_stream || !_online || _userDisconnect) return;
    // Resuming this stream again would meet the same deaf reading: a new login, which replaces the
    // server's stream; the unacknowledged ones follow under their ids.
    qCInfo(lcXmpp) << "resumed chat stream does not answer; logging in again";
    dropClient();
    emit offline(static_cast<int>(GXChatStream::Error::Lost));
    connect();
}

void GXXMPPChatSession::cancelResumeCheck() {
    if (_resumeCheckTimer) pf::Clock::shared().cancel(_resumeCheckTimer);
    _resumeCheckTimer = 0;
}

void GXXMPPChatSession::scheduleReconnect() {
    if (_reconnectTimer || !_streamSetUp || _replaced) return;
    _reconnectTimer = pf::Clock::shared().schedule(
        kReconnectIntervalMs,
        [this] {
            _reconnectTimer = 0;
            if (!_streamSetUp || _userDisconnect || _online || _replaced) return;
            if (!_host || !_host->shouldReconnect()) return;
            if ((!_stream || _stream->state() == GXChatStream::State::Disconnected) && !connect()) return;
        },
        this);
}

// --- sending ---

void GXXMPPChatSession::sendWithReceipt(const QString& toCode, const QVariantMap& body,
                                        const QString& stanzaId, SendDone done, const QObject* context) {
    const QString id = stanzaId.isEmpty() ? newStanzaId() : stanzaId;
    // A resend under the same id replaces an earlier try still waiting.
    if (_pending.contains(id)) {
        finishSend(id, ChatMsg::kSendFailed);
        _pending.remove(id);
        _queue.removeAll(id);
    }
    Pending pending;
    pending.to = toCode + QLatin1Char('@') + (_domain.isEmpty() ? GXBuildManager::chatDomain() : _domain);
    pending.bodyText = GXChatBody::toText(body);
    pending.done = std::move(done);
    pending.context = context;
    pending.hasContext = context != nullptr;
    pending.serial = ++_serial;
    const bool canStart = _streamSetUp && connect();
    if (!canStart) {
        // No session to send through: failed, reported from the loop like every outcome.
        QPointer<const QObject> guard(context);
        const bool hasContext = pending.hasContext;
        QMetaObject::invokeMethod(
            this,
            [done = std::move(pending.done), guard, hasContext] {
                if (done && (!hasContext || guard)) done(ChatMsg::kSendFailed);
            },
            Qt::QueuedConnection);
        return;
    }
    pending.timer = pf::Clock::shared().schedule(
        kReceiptTimeoutMs, [this, id] { finishSend(id, ChatMsg::kSendFailed); }, this);
    _pending.insert(id, std::move(pending));
    if (_online) {
        write(id, _pending[id]);
    } else {
        _queue.append(id);
    }
}

void GXXMPPChatSession::write(const QString& stanzaId, Pending& pending) {
    pending.written = true;
    ++_messagesWritten;
    gatherWrites();
    const int sequence = _stream->sendMessage(pending.to, pending.bodyText, stanzaId);
    if (sequence > 0) {
        // Sent once the server's acknowledged count reaches this number; asked for at the end of
        // the turn, once for everything written in it.
        pending.sequence = sequence;
        _ackDue = true;
    } else {
        // No stream management: sent once written to the TLS stream, which happens when the
        // turn's writes are released.
        QMetaObject::invokeMethod(
            this,
            [this, stanzaId] {
                const auto it = _pending.find(stanzaId);
                if (it != _pending.end() && it->written && it->sequence == 0)
                    finishSend(stanzaId, ChatMsg::kSent);
            },
            Qt::QueuedConnection);
    }
}

void GXXMPPChatSession::flushQueued() {
    const QStringList queued = _queue;
    _queue.clear();
    for (const QString& id : queued) {
        auto it = _pending.find(id);
        if (it != _pending.end() && _online) write(id, *it);
    }
}

void GXXMPPChatSession::acknowledged(int count) {
    QStringList covered;
    for (auto it = _pending.cbegin(); it != _pending.cend(); ++it) {
        if (it->written && it->sequence > 0 && it->sequence <= count) covered << it.key();
    }
    for (const QString& id : covered) finishSend(id, ChatMsg::kSent);
}

void GXXMPPChatSession::finishSend(const QString& stanzaId, int state) {
    auto it = _pending.find(stanzaId);
    if (it == _pending.end()) return;
    if (it->timer) pf::Clock::shared().cancel(it->timer);
    it->timer = 0;
    if (state != ChatMsg::kSent && _streamSetUp) {
        // No acknowledgement in time: the caller sees it failed, but the message stays here so an
        // acknowledgement that comes later, or the next login's resend, still completes it.
        if (it->reported) return;
        it->reported = true;
        if (it->done && (!it->hasContext || it->context)) it->done(state);
        return;
    }
    Pending pending = std::move(*it);
    _pending.erase(it);
    _queue.removeAll(stanzaId);
    if (pending.reported) {
        if (state == ChatMsg::kSent) emit sentLate(stanzaId);
        return;
    }
    if (pending.done && (!pending.hasContext || pending.context)) pending.done(state);
}

void GXXMPPChatSession::bounced(const QString& stanzaId, const QString& from, const QString& why) {
    if (stanzaId.isEmpty()) return;
    const QString by = localPart(from).toLower();
    if (by.isEmpty()) return;
    if (const auto it = _pending.constFind(stanzaId); it != _pending.cend()) {
        // Only where it went can answer for it: another's error under its id says nothing of it.
        if (by == localPart(it->to).toLower() && domainPart(from) == domainPart(it->to))
            sendRefused(stanzaId, why.isEmpty() ? QStringLiteral("bounced") : why);
        return;
    }
    // Counted sent already (without stream management a message is sent once written, and the
    // bounce follows): whoever stored it checks it went to that code.
    if (domainPart(from) == (_domain.isEmpty() ? GXBuildManager::chatDomain().toLower() : _domain))
        emit withheldAfterSent(stanzaId, by);
}

void GXXMPPChatSession::sendRefused(const QString& stanzaId, const QString& why) {
    // The server will not pass it on (the receiver does not take it): failed for good, neither
    // completed by the acknowledgement that follows nor sent again at the next login.
    const auto it = _pending.find(stanzaId);
    if (it == _pending.end()) return;
    qCInfo(lcXmpp) << "the chat server refused a message:" << why;
    if (it->timer) pf::Clock::shared().cancel(it->timer);
    Pending pending = std::move(*it);
    _pending.erase(it);
    _queue.removeAll(stanzaId);
    if (!pending.reported && pending.done && (!pending.hasContext || pending.context))
        pending.done(ChatMsg::kSendFailed);
}

void GXXMPPChatSession::sendWithheld(const QString& stanzaId) {
    // Still waiting: it fails now, as a refused message does. Already counted sent: whoever stored
    // it hears that it was not passed on after all.
    if (_pending.contains(stanzaId)) {
        sendRefused(stanzaId, QStringLiteral("withheld by the room"));
        return;
    }
    emit withheldAfterSent(stanzaId, QString::fromLatin1(Chatter::kRoomRelay));
}

void GXXMPPChatSession::receiptArrived(const QString& stanzaId) {
    // The partner's receipt: the server's acknowledgement already decided the message's state.
    if (!stanzaId.isEmpty()) emit partnerReceipt(stanzaId);
}

void GXXMPPChatSession::sendReceipt(const QString& to, const QString& stanzaId) {
    if (stanzaId.isEmpty()) return;
    if (_batchOpen) {
        _receiptsAfterCommit.append({to, stanzaId});
        return;
    }
    if (!_stream || !_online) return;
    whenKept({}, {{to, stanzaId}});
}

// --- receiving ---

void GXXMPPChatSession::routeMessage(const QString& from, const QString& to, const QString& type,
                                     const QString& body, const QString& stanzaId, bool wantsReceipt,
                                     int sequence) {
    // While the store writes the last of a full log into its file, a message the server keeps until
    // it is acknowledged (one numbered by stream management) waits here, so that the log starts
    // again after it (under a steady stream it would only grow): a kill meanwhile loses nothing, the
    // server sends it again. Nothing else waits, not even behind one that does (the server has
    // forgotten it: it came without stream management, or counted handled as it was read); what
    // waits is routed in order once the checkpoint has ended, at once when the stream goes.
    if (sequence > 0 &&
        (!_waitingForLog.empty() || (_store && !_batchOpen && _store->fullLogCheckpointPending()))) {
        const bool first = _waitingForLog.empty();
        _waitingForLog.push_back({from, to, type, body, stanzaId, wantsReceipt, sequence, _streamSerial});
        if (first && _store) _store->afterCheckpoint(this, [this] { routeWaiting(); });
        return;
    }
    settle(sequence, route(from, to, type, body, stanzaId, wantsReceipt));
}

void GXXMPPChatSession::routeWaiting() {
    if (_waitingForLog.empty()) return;
    if (_store && _store->fullLogCheckpointPending()) {
        _store->afterCheckpoint(this, [this] { routeWaiting(); });
        return;
    }
    routeWaitingNow();
    checkHeldBack();
}

void GXXMPPChatSession::routeWaitingNow() {
    if (_waitingForLog.empty()) return;
    for (const Waiting& m : std::exchange(_waitingForLog, {})) {
        // One read on a stream that has gone was not acknowledged: the server sends it again.
        if (m.sequence > 0 && m.stream != _streamSerial) continue;
        settle(m.sequence, route(m.from, m.to, m.type, m.body, m.stanzaId, m.wantsReceipt));
    }
}

void GXXMPPChatSession::settle(int sequence, Kept kept) {
    if (kept == Kept::Failed) notSaved();
    if ((kept == Kept::Stored || kept == Kept::StoredBefore) && _batchOpen) {
        // Kept once the batch is committed.
        if (kept == Kept::Stored) _newInBatch = true;
        if (sequence > 0) _handledAfterCommit.append(sequence);
        return;
    }
    if (kept == Kept::Stored) {
        _notSavedTold = false;
        if (!_savesHeld) _storeReturns = 0;
    }
    if (sequence <= 0 || !_stream) return;
    if (kept == Kept::Stored || kept == Kept::StoredBefore) {
        whenKept({sequence}, {});
        return;
    }
    _stream->handled({sequence}, kept != Kept::Failed);
}

void GXXMPPChatSession::notSaved() {
    holdForStore();
    if (std::exchange(_notSavedTold, true)) return;
    qCWarning(lcXmpp) << "received chat messages cannot be stored; the server keeps them";
    if (_host) _host->chatMessagesNotSaved();
}

void GXXMPPChatSession::holdForStore() {
    // Without stream management the server keeps nothing to send again.
    if (!streamManaged()) return;
    _savesHeld = true;
    scheduleStoreRetry();
    checkHeldBack();
}

void GXXMPPChatSession::checkHeldBack() {
    if (!_savesHeld || _leaveDue || !_stream || _stream->heldBack() < kHeldBackLimit) return;
    // Called from inside the stream's reading: the stream is closed from the loop.
    _leaveDue = true;
    QMetaObject::invokeMethod(this, &GXXMPPChatSession::leaveForStore, Qt::QueuedConnection);
}

void GXXMPPChatSession::scheduleStoreRetry() {
    if (_storeRetryTimer) return;
    const qint64 wait = kStoreRetryMs << std::min(_storeReturns, 4);
    _storeRetryTimer = pf::Clock::shared().schedule(
        wait, [this] { storeRetryDue(); }, this);
}

void GXXMPPChatSession::cancelStoreRetry() {
    if (_storeRetryTimer) pf::Clock::shared().cancel(_storeRetryTimer);
    _storeRetryTimer = 0;
}

bool GXXMPPChatSession::storeWrites() {
    if (!_store) return true;
    // The burst read so far is committed first: a batch has no answer before its commit.
    commitBatch();
    return _store->canWrite();
}

void GXXMPPChatSession::storeRetryDue() {
    _storeRetryTimer = 0;
    if (!_streamSetUp || (!_savesHeld && !_awayForStore)) return;
    if (!storeWrites()) {
        scheduleStoreRetry();
        return;
    }
    if (_awayForStore) {
        qCInfo(lcXmpp) << "the chat store writes again; logging in for the messages the server kept";
        ++_storeReturns;
        _awayForStore = false;
        connect();
        return;
    }
    _savesHeld = false;
    // A stream that is down gets what it held back when it is resumed or logs in.
    if (!_online || !_stream) return;
    ++_storeReturns;
    loginAgain();
}

void GXXMPPChatSession::leaveForStore() {
    _leaveDue = false;
    if (!_online || !_stream || !_savesHeld || _awayForStore || _userDisconnect) return;
    qCWarning(lcXmpp) << "too many received chat messages wait for the store; leaving the chat server "
                         "until it writes";
    _awayForStore = true;
    _savesHeld = false;
    scheduleStoreRetry();
    goOffline();
    _stream->disconnectFromHost();
}

void GXXMPPChatSession::loginAgain() {
    qCInfo(lcXmpp) << "the chat store writes again; logging in anew for the messages the server kept";
    // A stream closed by the client is not resumed: the server keeps its unacknowledged messages
    // as offline messages, for the login that follows.
    _loginAgainDue = true;
    goOffline();
    _stream->disconnectFromHost();
}

GXXMPPChatSession::Kept GXXMPPChatSession::route(const QString& from, const QString& to, const QString& type,
                                                 const QString& body, const QString& stanzaId,
                                                 bool wantsReceipt) {
    // 1-3: chat messages with a body from a user at our chat domain only.
    if (type != QLatin1String("chat") || body.isEmpty()) return Kept::Nothing;
    openBatch();
    const QString sender = localPart(from);
    if (sender.isEmpty()) return Kept::Nothing;
    if (domainPart(from) != (_domain.isEmpty() ? GXBuildManager::chatDomain().toLower() : _domain)) {
        qCInfo(lcXmpp) << "chat message from another domain dropped";
        return Kept::Nothing;
    }
    const auto parsed = GXChatBody::parse(body);
    // 4: system messages with an extension type of 13 or more are dropped.
    if (sender == QLatin1String(Chatter::kSystemUser) && parsed) {
        const QVariant extension = parsed->value(QStringLiteral("extension"));
        if (extension.typeId() == QMetaType::QVariantMap &&
            GXChatBody::integer(extension.toMap(), QStringLiteral("type")) >= 13) {
            return Kept::Nothing;
        }
    }
    // 5: notices.
    if (sender == QLatin1String(Chatter::kNoticeRelay)) {
        if (parsed && _host) _host->handleNoticeBody(*parsed);
        if (wantsReceipt) sendReceipt(from, stanzaId);
        return Kept::Nothing;
    }
    // 6: chat-room traffic.
    if (sender == QLatin1String(Chatter::kRoomRelay)) {
        return processChatroomMsg(from, to, parsed.value_or(QVariantMap()), body, stanzaId, wantsReceipt);
    }
    // 7: everything else is a private message.
    return processPlaneReply(from, to, body, parsed, stanzaId, wantsReceipt);
}

GXXMPPChatSession::Kept GXXMPPChatSession::processChatroomMsg(const QString& from, const QString& to,
                                                              const QVariantMap& body, const QString& text,
                                                              const QString& stanzaId, bool wantsReceipt) {
    if (body.isEmpty()) return Kept::Nothing;
    auto& center = pf::NotificationCenter::defaultCenter();
    const QString type = GXChatBody::text(body, QStringLiteral("type"));
    const QString circleId = GXChatBody::text(body, QStringLiteral("idCircle"));
    if (type == QLatin1String("103") || type == QLatin1String("105") || type == QLatin1String("106")) {
        const QString name = type == QLatin1String("103")   ? QStringLiteral("chatroomBlack")
                             : type == QLatin1String("105") ? QStringLiteral("chatroomQuitBlack")
                                                            : QStringLiteral("shutupNotification");
        // The relay names the line of ours it withheld: that line failed, whatever the server's
        // acknowledgement said of it.
        if (const QString line = GXChatBody::text(body, QStringLiteral("idMessage")); !line.isEmpty())
            sendWithheld(line);
        center.postNotificationName(name + circleId, _host);
        if (wantsReceipt) sendReceipt(from, stanzaId);
        return Kept::Nothing;
    }
    if (!_store) return Kept::Nothing;  // nowhere to keep it: no receipt, so the sender sees it failed
    const qint64 now = pf::Clock::shared().wallTime();
    ChatMsg message;
    message.m_msgType = type;
    message.m_msgTime = GXChatBody::timestampMs(body, now);
    message.m_msgContent = GXChatBody::text(body, QStringLiteral("message"));
    message.m_recvTime = now;
    message.isHello = GXChatBody::text(body, QStringLiteral("extensionType")) == QLatin1String("2");
    message.m_senderId = GXChatBody::text(body, QStringLiteral("codeUser"));
    message.m_circleId = circleId;
    message.m_audioDuration = GXChatBody::text(body, QStringLiteral("audioTime"));
    message.m_productCode = GXChatBody::text(body, QStringLiteral("codeProduct"));
    message.m_needUpload = ChatMsg::kSent;
    message.m_isManager = GXChatBody::text(body, QStringLiteral("isCircleOwner")) == QLatin1String("1") ? 1
                          : GXChatBody::text(body, QStringLiteral("isCircleManager")) == QLatin1String("1")
                              ? 2
                              : 0;
    message.m_stanzaId = stanzaId;
    // The sender's row, found by code alone (the last one), created without an owner.
    std::shared_ptr<Chatter> sender;
    if (!message.m_senderId.isEmpty()) {
        // A look-up that failed makes no row (the sender may have one in the file): the message
        // waits on the server.
        const auto rows = _store->loadChattersById(message.m_senderId);
        if (!rows) return Kept::Failed;
        sender = rows->isEmpty() ? _store->newChatter() : rows->last();
        sender->f_id = message.m_senderId;
        bool changed = sender->rowId == 0 || sender->dirty;
        for (const auto& [field, key] :
             {std::pair{&sender->f_name, "nameUser"}, std::pair{&sender->f_iconUrl, "iconUser"}}) {
            const QString value = GXChatBody::text(body, QString::fromLatin1(key));
            if (!value.isEmpty() && *field != value) {
                *field = value;
                changed = true;
            }
        }
        // The relay always says the sender's badge: none given is none held.
        if (body.contains(QStringLiteral("userCertifyUrl"))) {
            const QString badge = GXChatBody::text(body, QStringLiteral("userCertifyUrl"));
            if (sender->f_certifyURL != badge) {
                sender->f_certifyURL = badge;
                changed = true;
            }
        }
        // The same name and picture as last time: nothing to write.
        if (changed) _store->saveChatter(*sender);
        message.sender = sender->rowId;
    }
    bool duplicate = false;
    // Without a stanza id, a message with its sender's own time is recognised by what it carries.
    constexpr qint64 kNoTime = std::numeric_limits<qint64>::min();
    const bool byContent = GXChatBody::timestampMs(body, kNoTime) != kNoTime;
    if (!_store->insertMessage(message, &duplicate, byContent)) return Kept::Failed;
    if (wantsReceipt) sendReceipt(from, stanzaId);
    if (duplicate) return Kept::StoredBefore;
    const QVariantMap info{{"receiverId", localPart(to)},
                           {"senderId", localPart(from)},
                           {"msgBody", text},
                           {"recvtime", now},
                           {"msg", QVariant::fromValue(message)},
                           {"circleId", circleId}};
    // The room's screens hear of it once it is kept: inside a batch, when the batch is committed (a
    // refused batch's message ids are nobody's).
    const QPointer<GXXMPPChatSession> self(this);
    auto tell = [self, info, circleId](bool committed) {
        if (!self || !committed) return;
        auto& center = pf::NotificationCenter::defaultCenter();
        center.postNotificationName(QStringLiteral("chatroomMsg") + circleId, self->_host, info);
        center.postNotificationName(QStringLiteral("chatroomMsg"), self->_host, info);
    };
    if (_store->inBatch()) {
        _store->afterBatch(std::move(tell));
    } else {
        tell(true);
    }
    return Kept::Stored;
}

GXXMPPChatSession::Kept GXXMPPChatSession::processPlaneReply(const QString& from, const QString& to,
                                                             const QString& text,
                                                             const std::optional<QVariantMap>& body,
                                                             const QString& stanzaId, bool wantsReceipt) {
    // What the conversation would not draw is not kept, counted nor confirmed.
    if (!GXChatInbox::draws(localPart(from), body)) return Kept::Nothing;
    QVariantMap info{{"receiverId", localPart(to)},
                     {"senderId", localPart(from)},
                     {"msgBody", text},
                     {"recvtime", pf::Clock::shared().wallTime()},
                     {"stanzaId", stanzaId}};
    if (body && body->contains(QStringLiteral("extensionType"))) {
        info.insert(QStringLiteral("extensionType"),
                    GXChatBody::text(*body, QStringLiteral("extensionType")));
    }
    // Parsed once by the router; the inbox reads it instead of the text.
    if (body) info.insert(QStringLiteral("msgObject"), *body);
    if (!_inbox) return Kept::Nothing;
    bool duplicate = false;
    const bool stored = _inbox->chatMsgComing(info, &duplicate);
    // Once stored (inside a batch: once committed) and only for a message new to the store: a
    // partner new to it has its conversation then, and its name once its profile arrives.
    if (stored && !duplicate) {
        if (!_batchOpen) {
            remind(localPart(from), body);
        } else if (!_remindAfterCommit) {
            _remindAfterCommit.emplace(localPart(from), body);
        }
    }
    pf::NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("chatMsg"), _host, info);
    // The receipt says the message is kept here; without a place to keep it the sender sees it
    // failed and may send it again.
    if (stored && wantsReceipt) sendReceipt(from, stanzaId);
    if (!stored) return Kept::Failed;
    return duplicate ? Kept::StoredBefore : Kept::Stored;
}

void GXXMPPChatSession::remind(const QString& senderCode, const std::optional<QVariantMap>& body) {
    if (!_host || !_host->canTip()) return;
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    if (defaults.boolForKey(QStringLiteral("voiceMode"))) {
        pf::SystemSound::shared().playSound(QStringLiteral("newmessage"), QStringLiteral("wav"));
    }
    if (defaults.boolForKey(QStringLiteral("vibratingMode"))) pf::SystemSound::shared().vibrate();
    // The notification is titled with the sender's name: a partner the store does not know by name
    // yet is shown once its profile answered.
    // Its thread is the conversation: a newer message of the sender replaces it on the desktop, and
    // a click on it opens the conversation.
    const QVariantMap shown = body.value_or(QVariantMap());
    const auto present = [shown, senderCode](const QString& senderName) {
        pf::LocalNotification notification = newMessageNotification(senderName, shown);
        notification.thread = senderCode;
        pf::LocalNotificationCenter::shared().presentLocalNotificationNow(notification);
    };
    if (_inbox) {
        _inbox->partnerName(senderCode, this, present);
    } else {
        present(QString());
    }
    _host->setCanTip(false);
    pf::Clock::shared().schedule(
        GXChatSessionHost::kEnableTipDelayMs,
        [this] {
            if (_host) _host->enableTip();
        },
        this);
}

#include "moc_GXXMPPChatSession.cpp"
