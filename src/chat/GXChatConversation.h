#pragma once

#include "chat/ChatMsg.h"
#include "chat/Chatter.h"
#include "chat/GXChatService.h"
#include "chat/LatterstMsg.h"

#include <QList>
#include <QString>

#include <memory>

class GXChatStore;

// What the private chat screen shows of one conversation, and every change it makes to it in
// the store: the newest 20 messages at first and the rest on a pull, the history downloaded once
// (and for an empty conversation), new rows for sent text, pictures and voice, deleting one message or all
// of them (with their media files), and the retention of 100 messages on leaving.
class GXChatConversation final {
public:
    static constexpr int kFirstPage = 20;
    static constexpr int kRetained = 100;

    GXChatConversation(GXChatStore* store, std::shared_ptr<Chatter> partner, QString user);

    const std::shared_ptr<Chatter>& partner() const { return _partner; }
    QString user() const { return _user; }
    const QList<ChatMsg>& messages() const { return _allMsg; }
    const QList<ChatMsg>& restData() const { return _restData; }
    bool isSystem() const;
    bool isFeedback() const;

    // Loads the stored private messages; true when the history is to be downloaded too (never
    // cleared, not the system conversation, and none stored or its history never read).
    bool load();
    // Whether the last load() could not read the stored history (the screen says so).
    bool loadFailed() const { return _loadFailed; }
    // Puts every kept-back message in front; returns how many.
    int pullOlder();
    // Stores the downloaded history in its order and shows the whole conversation: a message the
    // conversation holds already is not stored again and takes the history's place, one the student
    // deleted or the trim dropped does not come back; a newer last entry becomes the summary. The
    // conversation's history is then read. The stored conversation is read once.
    void storeHistory(const QList<GXChatService::HistoryEntry>& entries);
    // A partner's profile arrived.
    void applyProfile(const GXChatService::UserInfo& info);

    // A message of this conversation stored by the inbox: shown at the bottom, unread back to 0.
    bool appendIncoming(qint64 rowId);
    // A new own picture ("2") or voice ("3") row waiting for its upload (state 1).
    ChatMsg insertMedia(const QString& type, const QString& address, const QString& audioDuration = {});
    // An own message made elsewhere (the outbox's text): shown at the bottom.
    void appendOwn(const ChatMsg& message);
    // Takes the stored state of a shown message again; its index, or -1.
    int refreshMessage(qint64 rowId);
    int indexOf(qint64 rowId) const;

    // Deletes every message of the conversation with its media, the summary and the time; marks the
    // conversation cleared.
    void clearAll();
    // Deletes the shown message at index (the last one marks the conversation cleared).
    bool deleteAt(int index);
    // Leaving: unread reset; the oldest shown messages beyond 100 deleted with their media. Returns
    // the last shown message, when there is one.
    std::optional<ChatMsg> leave();

    // The summary rebuilt from a message (what the conversation list shows).
    static LatterstMsg summaryOf(const ChatMsg& message);

private:
    void deleteMedia(const ChatMsg& message);
    // Whether a history read may still come (never read, not cleared, not the system's): what the
    // student deletes or the trim drops until then is remembered so that it does not come back.
    bool historyToCome() const;
    // Deletes a stored message with its media, remembered as gone when asked.
    bool removeStored(const ChatMsg& message, bool remember);

    GXChatStore* _store;
    std::shared_ptr<Chatter> _partner;
    QString _user;
    QList<ChatMsg> _allMsg;
    QList<ChatMsg> _restData;
    bool _loadFailed = false;
};
