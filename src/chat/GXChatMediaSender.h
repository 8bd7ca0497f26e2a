#pragma once

#include "chat/ChatMsg.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class GXChatOutbox;
class GXChatStore;
class GXHTTPRequest;

// The picture and voice messages of the private chat: the file in the chat cache is uploaded to
// the chat-media address and the server's path sent in the body with a receipt.
//
// States of m_needUpload: 1 stored → 2 uploading → 5 uploaded, body on its way → 0 sent, or 3 (no
// receipt), 4 (upload refused or failed). A row in 1, 3 or 4 uploads again; 5 sends again.
//
// The sender lives with the chat session, not with the row that shows the message: a row that
// scrolls out of the table never stops an upload, so a message never stays in a sending state.
// Uploads left running by an earlier run (state 2) are failed when the sender is made.
class GXChatMediaSender final : public QObject {
    Q_OBJECT
public:
    static constexpr double kUploadTimeoutSeconds = 60.0;

    GXChatMediaSender(GXChatStore* store, GXChatOutbox* outbox, const QString& user,
                      QObject* parent = nullptr);
    ~GXChatMediaSender() override;

    // Starts (or restarts) the message's upload or send by its state. False when nothing started
    // (already running, sent, not a picture or voice message, unknown row).
    bool start(qint64 rowId);
    bool isUploading(qint64 rowId) const { return _running.contains(rowId); }

    // Multipart names of a message's file part.
    struct Part {
        QString fieldName;
        QString fileName;
        QString contentType;
        QString path;  // the chat-cache file; empty when the content names none
    };
    static Part partFor(const ChatMsg& message);
    // The server path in an upload reply's data: the last element's "filePath".
    static QString filePathFromData(const QVariant& data);

signals:
    void stateChanged(qint64 rowId, int state);

private:
    void upload(const ChatMsg& message);
    void setState(qint64 rowId, int state);

    GXChatStore* _store;
    GXChatOutbox* _outbox;
    QString _user;
    QHash<qint64, std::shared_ptr<GXHTTPRequest>> _running;
};
