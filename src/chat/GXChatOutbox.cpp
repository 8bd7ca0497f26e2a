#include "chat/GXChatOutbox.h"

#include "chat/GXChatBody.h"
#include "chat/GXChatStore.h"
#include "chat/GXXMPPChatSession.h"
#include "platform/Clock.h"

GXChatOutbox::GXChatOutbox(GXChatStore* store, GXXMPPChatSession* session, const QString& user,
                           QObject* parent)
    : QObject(parent), _store(store), _session(session), _user(user) {
    failInterruptedSends();
    connect(_session, &GXXMPPChatSession::lateReceipt, this, [this](const QString& stanzaId) {
        const auto message = _store->messageByStanzaId(stanzaId, _user);
        if (!message || message->m_needUpload == ChatMsg::kSent) return;
        _store->setSendState(message->rowId, ChatMsg::kSent);
        emit stateChanged(message->rowId, ChatMsg::kSent);
    });
}

int GXChatOutbox::failInterruptedSends() {
    int failed = 0;
    for (const ChatMsg& message : _store->unsentMessages(_user)) {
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
    _store->transaction([&] {
        if (!_store->insertMessage(message)) return false;
        conversation->f_msgTime = now;
        LatterstMsg summary{0, message.m_msgType, text, now, now, _user};
        return _store->replaceLatestMessage(*conversation, summary) && _store->saveChatter(*conversation);
    });
    send(message, conversation->f_id, {latitude, longitude});
    return message;
}

void GXChatOutbox::mediaUploaded(qint64 rowId, const QString& filePath) {
    auto message = _store->message(rowId);
    if (!message) return;
    if (filePath.trimmed().isEmpty()) {
        mediaUploadFailed(rowId);
        return;
    }
    auto chatter = _store->chatterByRow(message->chatter);
    if (!chatter) return;
    message->m_fid = filePath;
    message->m_needUpload = ChatMsg::kUploaded;
    if (message->m_stanzaId.isEmpty()) message->m_stanzaId = GXXMPPChatSession::newStanzaId();
    _store->updateMessage(*message);
    emit stateChanged(rowId, ChatMsg::kUploaded);
    send(*message, chatter->f_id, {});
}

void GXChatOutbox::mediaUploadFailed(qint64 rowId) {
    if (!_store->setSendState(rowId, ChatMsg::kUploadFailed)) return;
    emit stateChanged(rowId, ChatMsg::kUploadFailed);
}

void GXChatOutbox::resend(qint64 rowId) {
    auto message = _store->message(rowId);
    if (!message || message->m_needUpload != ChatMsg::kSendFailed) return;
    auto chatter = _store->chatterByRow(message->chatter);
    if (!chatter) return;
    _store->setSendState(rowId, ChatMsg::kTextSending);
    message->m_needUpload = ChatMsg::kTextSending;
    emit stateChanged(rowId, ChatMsg::kTextSending);
    send(*message, chatter->f_id, {});
}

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
