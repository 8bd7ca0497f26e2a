#pragma once

#include "chat/ChatMsg.h"
#include "chat/Chatter.h"
#include "chat/GXChatBody.h"

#include <QObject>
#include <QString>

#include <memory>

class GXChatStore;
class GXXMPPChatSession;

// The user's own private and chat-room messages: stored first (state 6), then sent; the state
// becomes 0 when the server has it (its acknowledgement, or the write without stream management)
// and 3 when it failed (no session, nothing within 5 s). An acknowledgement that comes after the
// wait still marks the message sent. A room line the room relay withheld, and a private message the
// chat server bounced (an error under its id from the code it went to, such as one without a chat
// account), is failed (state 3), also when the server had acknowledged it. A resend keeps the message's
// stanza id, so a peer that had it already keeps one copy.
//
// Messages left in a sending state by a previous run (the application ended during the wait) are
// marked failed when the outbox is made, never left sending.
class GXChatOutbox final : public QObject {
    Q_OBJECT
public:
    GXChatOutbox(GXChatStore* store, GXXMPPChatSession* session, const QString& user,
                 QObject* parent = nullptr);

    // Stores a text message in the conversation (summary and time updated) and sends it.
    ChatMsg sendText(const std::shared_ptr<Chatter>& conversation, const QString& text, double latitude = 0.0,
                     double longitude = 0.0);
    // Stores a text of the circle's chat room (no conversation row) and sends it to the room relay
    // with the room body; the same states as a private text.
    ChatMsg sendRoomText(const QString& circleId, const QString& text, double latitude = 0.0,
                         double longitude = 0.0);
    // A room's join or quit packet to the room relay: sent with a receipt, its outcome not looked at.
    void sendRoomPacket(const QVariantMap& body);

    // The end of a picture or voice upload: the server's file path sends the message (state 5,
    // then 0 or 3); a reply without one, like a failed upload, ends failed with state 4 and never
    // counts as sent.
    void mediaUploaded(qint64 rowId, const QString& filePath);
    void mediaUploadFailed(qint64 rowId);
    // Sends a failed message again under its stanza id: a room message to the room relay with its
    // room body, a private one to its conversation; the body carries the given location.
    void resend(qint64 rowId, double latitude = 0.0, double longitude = 0.0);
    // Marks every own message still in a sending state failed; returns how many.
    int failInterruptedSends();

signals:
    void stateChanged(qint64 rowId, int state);

private:
    void send(const ChatMsg& message, const QString& to, GXChatBody::Location location);
    void sendToRoom(const ChatMsg& message, GXChatBody::Location location);
    GXChatStore* _store;
    GXXMPPChatSession* _session;
    QString _user;
};
