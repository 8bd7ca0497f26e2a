/*
 * Sends texts and uploaded media to a person or a room and keeps each row's send state in line
 * with what the session reports. A message is in the store, with its stanza id, before send() or
 * sendToRoom() builds the body and gives it to the session. The session's callback finds the row
 * by row id, while late receipts and withheld notices find it by stanza id, so that id must stay
 * the same over all tries. State changes made after construction are announced with stateChanged.
 * sendRoomPacket() stands apart: it stores nothing.
 */
#include "chat/GXChatOutbox.h"

#include "chat/GXChatBody.h"
#include "chat/GXChatStore.h"
#include "chat/GXXMPPChatSession.h"
#include "platform/Clock.h"

GXChatOutbox::GXChatOutbox(GXChatStore* store, GXXMPPChatSession* session, const QString& user,
                           QObject* parent)
    : QObject(parent), _store(store), _session(session), _user(user) {
    // Nothing has been sent through this outbox yet, so what the store still holds as unsent was
    // cut short earlier. Failing it opens it to resend().
    failInterruptedSends();
    // A receipt that comes after a try was given up still turns the row to sent, and resend() then
    // refuses it.
    connect(_session, &GXXMPPChatSession::sentLate, this, [this](const QString& stanzaId) {
        const auto message = _store->messageByStanzaId(stanzaId, _user);
        if (!message || message->m_needUpload == ChatMsg::kSent) return;
        _store->setSendState(message->rowId, ChatMsg::kSent);
        emit stateChanged(message->rowId, ChatMsg::kSent);
    });
    // A room line the relay withheld, or a private message the server bounced, after the server
    // had it: failed, with its resend mark. Only where it went can say so.
    connect(_session, &GXXMPPChatSession::withheldAfterSent, this,
            [this](const QString& stanzaId, const QString& by) {
                const auto message = _store->messageByStanzaId(stanzaId, _user);
                // Only a message already marked sent can be taken back here; one still on its way
                // gets its outcome from the callback given to sendWithReceipt().
                if (!message || message->m_needUpload != ChatMsg::kSent) return;
                if (message->m_circleId.isEmpty()) {
                    const auto chatter = _store->chatterByRow(message->chatter);
                    // The conversation's id is lowered but by is compared as it comes: an f_id of
                    // "AB12" matches "ab12" and not "AB12".
                    if (!chatter || chatter->f_id.toLower() != by) return;
                } else if (by != QLatin1String(Chatter::kRoomRelay)) {
                    return;
                }
                if (!_store->setSendState(message->rowId, ChatMsg::kSendFailed)) return;
                emit stateChanged(message->rowId, ChatMsg::kSendFailed);
            });
}

int GXChatOutbox::failInterruptedSends() {
    int failed = 0;
    for (const ChatMsg& message : _store->unsentMessages(_user)) {
        // Rows already failed are neither written again nor counted, so the result is the number
        // of rows this call went on to mark.
        if (message.m_needUpload == ChatMsg::kSendFailed) continue;
        _store->setSendState(message.rowId, ChatMsg::kSendFailed);
        ++failed;
    }
    return failed;
}

ChatMsg GXChatOutbox::sendText(const std::shared_ptr<Chatter>& conversation, const QString& text,
                               double latitude, double longitude) {
    const qint64 now = pf::Clock::shared().wallTime();
    ChatMsg message;
    message.chatter = conversation->rowId;
    message.m_msgType = QStringLiteral("1");
    message.m_msgContent = text;
    message.m_msgTime = now;
    message.m_recvTime = now;
    message.m_senderId = _user;
    message.m_needUpload = ChatMsg::kTextSending;
    message.m_stanzaId = GXXMPPChatSession::newStanzaId();
    // The message, the conversation's summary and its new time belong together. A step that fails
    // returns false and the later ones are not tried.
    _store->transaction([&] {
        if (!_store->insertMessage(message)) return false;
        conversation->f_msgTime = now;
        LatterstMsg summary{0, message.m_msgType, text, now, now, _user};
        return _store->replaceLatestMessage(*conversation, summary) && _store->saveChatter(*conversation);
    });
    // The row has to be stored by now, because the callback looks it up by rowId to record the
    // outcome. The message returned is a copy: later states reach the store and the signal, not
    // it.
    send(message, conversation->f_id, {latitude, longitude});
    return message;
}

ChatMsg GXChatOutbox::sendRoomText(const QString& circleId, const QString& text, double latitude,
                                   double longitude) {
    const qint64 now = pf::Clock::shared().wallTime();
    ChatMsg message;
    message.m_msgType = QStringLiteral("1");
    message.m_msgContent = text;
    message.m_msgTime = now;
    message.m_recvTime = now;
    message.m_senderId = _user;
    // A circle id that is not empty marks the row as a room message; mediaUploaded(), resend() and
    // the withheld handler all branch on it. No conversation or summary is touched.
    message.m_circleId = circleId;
    message.m_flagRead = true;
    message.m_needUpload = ChatMsg::kTextSending;
    message.m_stanzaId = GXXMPPChatSession::newStanzaId();
    _store->insertMessage(message);
    sendToRoom(message, {latitude, longitude});
    return message;
}

void GXChatOutbox::sendRoomPacket(const QVariantMap& body) {
    // The empty callback drops the outcome: with no row behind it, the packet can be neither
    // marked failed nor sent again.
    _session->sendWithReceipt(
        QString::fromLatin1(Chatter::kRoomRelay), body, GXXMPPChatSession::newStanzaId(), [](int) {}, this);
}

void GXChatOutbox::mediaUploaded(qint64 rowId, const QString& filePath) {
    auto message = _store->message(rowId);
    if (!message) return;
    if (filePath.trimmed().isEmpty()) {
        mediaUploadFailed(rowId);
        return;
    }
    const bool room = !message->m_circleId.isEmpty();
    auto chatter = room ? nullptr : _store->chatterByRow(message->chatter);
    // Leaves before anything is changed when the conversation is gone, so the row keeps its state.
    if (!room && !chatter) return;
    message->m_fid = filePath;
    message->m_needUpload = ChatMsg::kUploaded;
    // GXChatMediaSender also comes here to send the body of an uploaded message again. The id is
    // made only if there is none, so a repeat carries the first one.
    if (message->m_stanzaId.isEmpty()) message->m_stanzaId = GXXMPPChatSession::newStanzaId();
    // The server path is saved before the body goes out, so another send of the body needs no
    // second upload.
    _store->updateMessage(*message);
    emit stateChanged(rowId, ChatMsg::kUploaded);
    if (room)
        sendToRoom(*message, {});
    else
        send(*message, chatter->f_id, {});
}

void GXChatOutbox::mediaUploadFailed(qint64 rowId) {
    if (!_store->setSendState(rowId, ChatMsg::kUploadFailed)) return;
    emit stateChanged(rowId, ChatMsg::kUploadFailed);
}

void GXChatOutbox::resend(qint64 rowId, double latitude, double longitude) {
    auto message = _store->message(rowId);
    // Only a failed send passes. The state changes to kTextSending before the body goes, so a
    // second call meanwhile does nothing.
    if (!message || message->m_needUpload != ChatMsg::kSendFailed) return;
    // A room message has no conversation row: it goes back to its room, never to its sender.
    const bool room = !message->m_circleId.isEmpty();
    auto chatter = room ? nullptr : _store->chatterByRow(message->chatter);
    if (!room && !chatter) return;
    _store->setSendState(rowId, ChatMsg::kTextSending);
    message->m_needUpload = ChatMsg::kTextSending;
    emit stateChanged(rowId, ChatMsg::kTextSending);
    if (room)
        sendToRoom(*message, {latitude, longitude});
    else
        send(*message, chatter->f_id, {latitude, longitude});
}

void GXChatOutbox::sendToRoom(const ChatMsg& message, GXChatBody::Location location) {
    // A text travels as it is, anything else under its server path, so m_fid must be filled before
    // a picture or voice message gets here.
    const QString content = message.m_msgType == QLatin1String("1") ? message.m_msgContent : message.m_fid;
    const QVariantMap body = GXChatBody::roomMessage(message.m_msgType, content, message.m_audioDuration,
                                                     message.m_circleId, location);
    const qint64 row = message.rowId;
    // The body goes to the relay's account, not to a room address; the circle id inside it names
    // the room.
    _session->sendWithReceipt(
        QString::fromLatin1(Chatter::kRoomRelay), body, message.m_stanzaId,
        [this, row](int state) {
            const auto stored = _store->message(row);
            // The row is read afresh, since it may have been deleted or marked sent by a late
            // receipt before this answer came. A failure reported now must not undo that.
            if (!stored || stored->m_needUpload == ChatMsg::kSent) return;
            _store->setSendState(row, state);
            emit stateChanged(row, state);
        },
        this);
}

// The last step for private messages from sendText(), mediaUploaded() and resend(). The message
// must already have its row id and stanza id: the first leads the callback to the row, the second
// lets a late receipt find it.
void GXChatOutbox::send(const ChatMsg& message, const QString& to, GXChatBody::Location location) {
    // Pictures and voice travel under their server file path.
    const QString content = message.m_msgType == QLatin1String("1") ? message.m_msgContent : message.m_fid;
    QVariantMap body =
        GXChatBody::privateMessage(message.m_msgType, content, message.m_audioDuration, location);
    // The sending time travels with the message, the same on every try.
    body.insert(QStringLiteral("timestamp"), QString::number(message.m_msgTime));
    const qint64 row = message.rowId;
    _session->sendWithReceipt(
        to, body, message.m_stanzaId,
        [this, row](int state) {
            // A receipt may have marked it sent meanwhile (late receipt of an earlier try).
            const auto stored = _store->message(row);
            if (!stored || stored->m_needUpload == ChatMsg::kSent) return;
            _store->setSendState(row, state);
            emit stateChanged(row, state);
        },
        this);
}

#include "moc_GXChatOutbox.cpp"
