#pragma once

#include "chat/ChatMsg.h"
#include "chat/Chatter.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class GXChatStore;

// The message list of one circle's chat room, without widgets: the newest 20 stored messages at
// first and 20 more per pull, read marks, incoming and own messages appended, the moderators'
// marks on members (kept per circle), the text rate limit and what leaving the room keeps.
class GXChatRoomMessages final {
public:
    static constexpr int kPageSize = 20;
    static constexpr int kKeptOnLeave = 100;
    static constexpr qint64 kTextIntervalMs = 5000;

    GXChatRoomMessages(GXChatStore* store, QString circleId, QString currentUser);

    // Every stored message of the room, marked read; the newest 20 are listed, the rest held back.
    void load();
    // Whether the last load() could not read the stored messages (the screen says so).
    bool loadFailed() const { return _loadFailed; }
    // Moves up to 20 held-back messages, in order, to the front of the list; returns how many.
    int pullOlder();
    const QList<ChatMsg>& messages() const { return _allMsg; }
    const QList<ChatMsg>& rest() const { return _restData; }
    // Appends a message (incoming or own), marked read.
    void append(const ChatMsg& message);
    // Reads the message's row again (a send state changed); its index, or -1 when not listed.
    int refreshMessage(qint64 rowId);
    // Leaving: the oldest listed messages beyond 100 are deleted with their media files; returns how
    // many. Held-back messages are not touched.
    int trimOnLeave();

    // The sender's row, found by code or created with that code alone (and stored).
    std::shared_ptr<Chatter> senderRow(const QString& userId);

    // Whether a text may go now (nothing accepted in the last 5 s); an accepted text starts the
    // next interval. On the test clock's monotonic time.
    bool determineFrequentlyMessage();

    // Whether the avatar of a message accepts a long press: never for the owner's or one's own
    // messages; a vice-owner's text not for another vice-owner; otherwise when the user moderates.
    static bool headerLongPressEnabled(const ChatMsg& message, const QString& currentUser, bool isManager,
                                       bool enableHeaderLongPress);
    // Whether some listed message of the user exists and the user carries the mark in this circle.
    bool isMuted(const QString& userId) const;
    bool isBlacklisted(const QString& userId) const;
    void setMuted(const QString& userId, bool muted);
    void setBlacklisted(const QString& userId);

    const QString& circleId() const { return _circleId; }

private:
    bool listsSender(const QString& userId) const;

    GXChatStore* _store;
    QString _circleId;
    QString _currentUser;
    QList<ChatMsg> _allMsg;
    QList<ChatMsg> _restData;
    bool _loadFailed = false;
    std::optional<qint64> _preSendTime;
};
