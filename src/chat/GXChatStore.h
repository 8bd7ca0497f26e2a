#pragma once

#include "chat/ChatMsg.h"
#include "chat/Chatter.h"
#include "chat/LatterstMsg.h"
#include "services/ChatStoreAccess.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The local chat store: conversations (Chatter), messages (ChatMsg) and the latest message of
// each conversation (LatterstMsg, kept in the conversation's row) in one SQLite file. Times are
// kept in milliseconds.
//
// The file carries a schema version. An older store is upgraded in place, keeping its history; a
// newer one is used as it is. Only a file that is not an SQLite database at all (damaged, another
// format) is deleted and made again empty, so that the application keeps working. When the file
// cannot be used now (a full disk stops its upgrade, another process holds it, even a new file
// cannot be made) the store is an empty one in memory that refuses every write, so that nothing
// counts as kept that is not in the file; canWrite() tries the file again.
//
// A transaction or batch that is rolled back leaves memory as the file is: the conversations it
// wrote read again as stored, and one it made has no row id any more.
//
// One object per conversation row: every look-up of a row already handed out returns the same
// Chatter. Messages are written at once; conversations by saveChatter() or save().
//
// Every look-up binds its values (user codes are compared exactly, quotes, "%" and "_" included).
class GXChatStore final : public ChatStoreAccess {
public:
    static constexpr char kFileName[] = "moraq.sqlite";
    static constexpr int kSchemaVersion = 6;

    // Opens (or creates) the store at path.
    explicit GXChatStore(const QString& path);
    ~GXChatStore() override;
    GXChatStore(const GXChatStore&) = delete;
    GXChatStore& operator=(const GXChatStore&) = delete;

    QString path() const { return _path; }
    // False while the store is not on its file (it refuses every write then).
    bool isPersistent() const { return _persistent; }
    // Whether the file had to be made again at opening (the unreadable one is kept beside it, as
    // "<path>.unreadable-<ms since 1970>").
    bool wasRecreated() const { return _recreated; }
    // The schema version the file was found with (0 for a new or unversioned file).
    int openedVersion() const { return _openedVersion; }
    QSqlDatabase database() const;

    // Changes made through the ChatPartnerRecord setters that have not been saved yet.
    bool hasChanges() const;
    void markChanged() { _changes = true; }
    // Writes pending conversation changes; true when nothing was pending or they were written.
    bool save() override;

    // --- conversations ---
    // The rows of "f_id = partner AND f_receiverId = owner", oldest first.
    QList<std::shared_ptr<Chatter>> conversations(const QString& partner, const QString& owner);
    // The last of them, or none. Remembered: a message for a conversation looked up lately reads
    // nothing (the store keeps the remembered rows in step with its own writes).
    std::shared_ptr<Chatter> conversation(const QString& partner, const QString& owner);
    // The owner's conversations but the room relay's, latest activity first (no time last).
    QList<std::shared_ptr<Chatter>> conversationList(const QString& owner);
    // Rows of the partner under any owner, oldest first.
    QList<std::shared_ptr<Chatter>> chattersById(const QString& partner);
    std::shared_ptr<Chatter> chatterByRow(qint64 rowId);
    // A new unsaved row.
    std::shared_ptr<Chatter> newChatter();
    // Inserts or updates the row; false when it could not be written.
    bool saveChatter(Chatter& chatter);
    // Writes what a new message changes (f_msgTime, f_unreadCount) and nothing else, so the
    // conversation's indexes are left alone; a row with other unsaved changes is saved whole.
    // Inside a batch it is written once per conversation (see beginBatch()).
    bool saveActivity(Chatter& chatter);
    // Deletes the conversation with its messages, its summary and the cached media of its
    // picture and voice messages, in one transaction.
    bool deleteConversation(Chatter& chatter);
    // Sum of f_unreadCount over the owner's listed conversations.
    int unreadTotal(const QString& owner);

    // --- messages ---
    // Stores a new message (rowId set); false when it could not be written. A received message
    // whose stanza id was already stored for the same conversation or room and sender is not
    // stored again: duplicate (when given) says so and the message gets the stored row. Without a
    // stanza id, byContent recognises it by its sender, time, kind and text instead (for a message
    // whose time is its sender's own, never the time it was received).
    bool insertMessage(ChatMsg& message, bool* duplicate = nullptr, bool byContent = false);
    bool updateMessage(const ChatMsg& message);
    bool setSendState(qint64 rowId, int state);
    std::optional<ChatMsg> message(qint64 rowId);
    // The own message sent under the stanza id, or none.
    std::optional<ChatMsg> messageByStanzaId(const QString& stanzaId, const QString& senderId);
    // Messages of the conversation with an empty m_circleId, oldest first (m_recvTime, then the
    // order they were stored in).
    QList<ChatMsg> privateHistory(const Chatter& chatter);
    // The room's messages, oldest first.
    QList<ChatMsg> roomHistory(const QString& circleId);
    // Marks the room's messages read.
    bool markRoomRead(const QString& circleId);
    // A room moderator's marks on a member, kept per circle (none: both false).
    struct RoomMark {
        bool shutup = false;
        bool black = false;
    };
    RoomMark roomMark(const QString& circleId, const QString& userId);
    bool setRoomMark(const QString& circleId, const QString& userId, const RoomMark& mark);
    // Own messages still in a sending state (3, 5 or 6), oldest first.
    QList<ChatMsg> unsentMessages(const QString& senderId);
    // Own messages in one send state, oldest first.
    QList<ChatMsg> messagesInState(const QString& senderId, int state);
    bool deleteMessage(const ChatMsg& message);

    // --- summaries ---
    std::optional<LatterstMsg> latestMessage(const Chatter& chatter);
    // Replaces the conversation's summary by summary (inside a batch: once per conversation).
    bool replaceLatestMessage(const Chatter& chatter, const LatterstMsg& summary);
    bool removeLatestMessage(const Chatter& chatter);

    // --- ChatStoreAccess ---
    std::optional<QList<std::shared_ptr<ChatPartnerRecord>>> fetchChatters(const QString& code) override;
    std::shared_ptr<ChatPartnerRecord> insertChatter() override;
    int countUnreadCircleMessages(const QString& circleId) override;

    // Runs fn in one transaction; rolled back when fn returns false. Inside a batch fn joins it, and
    // its failure rolls the whole batch back at the batch's commit.
    bool transaction(const std::function<bool()>& fn);
    // A batch: every change until commitBatch() is written in one transaction (a burst of
    // incoming messages is committed once, before their receipts go out). A conversation's summary
    // and activity, which each message of a burst replaces, are written once: before the commit
    // and before anything reads conversations or summaries. A batch whose last writes fail is
    // rolled back whole.
    bool beginBatch();
    bool commitBatch();
    bool inBatch() const { return _batch; }
    // Runs fn once the open batch has ended, with whether it was committed (fn checks what it still
    // needs).
    void afterBatch(std::function<void(bool committed)> fn) { _afterBatch.push_back(std::move(fn)); }
    // Whether a change reaches the file now: the store's version is written over itself and
    // committed (a full disk refuses it). False inside a batch or transaction, whose writes reach
    // the file only at its commit. A store that is not on its file opens it again first (and
    // finishes its upgrade).
    bool canWrite();

private:
    bool openAt(const QString& databaseName);
    // The empty store in memory that refuses every write.
    void openRefusingMemory();
    bool reopenFile();
    bool prepareSchema();
    bool upgradeFrom(int version);
    std::shared_ptr<Chatter> rowToChatter(const class QSqlQuery& query);
    static void readChatter(const QSqlQuery& query, Chatter& chatter);
    bool storeMessage(ChatMsg& message, bool* duplicate, bool byContent);
    QList<std::shared_ptr<Chatter>> selectChatters(const QString& where, const QVariantList& values);
    std::shared_ptr<Chatter> liveChatter(qint64 rowId);
    void forget(qint64 rowId);
    // Keeps the remembered last rows in step after chatter was written.
    void rememberSaved(Chatter& chatter, bool inserted);
    // A conversation the open transaction or batch writes (made: it inserts the row).
    void touch(Chatter& chatter, bool made);
    // After a rollback: the touched conversations as the file has them.
    void restoreTouched();
    // A write inside a batch failed: the batch is rolled back whole at its commit.
    void writeFailed() {
        if (_batch) _heldFailed = true;
    }

    // A statement of the hot paths, prepared once per store; values bound by position.
    QSqlQuery& prepared(const QString& sql);
    bool writeSummary(qint64 chatterRow, const LatterstMsg& summary);
    bool writeActivity(qint64 chatterRow, const std::optional<qint64>& msgTime, int unreadCount);
    bool writeActivityAndSummary(qint64 chatterRow, const std::optional<qint64>& msgTime, int unreadCount,
                                 const LatterstMsg& summary);
    // Writes the batch's held summaries and activities; false when one failed.
    bool writeHeld();

    QString _path;
    QString _connection;
    std::unique_ptr<QHash<QString, QSqlQuery>> _statements;
    // The insert of a message by the set of columns it names (a bit per column), prepared once.
    std::unique_ptr<QHash<quint32, QSqlQuery>> _inserts;
    // What the open batch still has to write of its conversations, by conversation row.
    struct Held {
        std::optional<LatterstMsg> summary;
        bool activity = false;
        std::optional<qint64> msgTime;
        int unreadCount = 0;
    };
    QHash<qint64, Held> _held;
    std::vector<std::function<void(bool)>> _afterBatch;
    struct Touched {
        std::weak_ptr<Chatter> chatter;
        bool made = false;
    };
    std::vector<Touched> _touched;
    bool _heldFailed = false;
    bool _persistent = false;
    bool _recreated = false;
    bool _changes = false;
    int _openedVersion = 0;
    int _openFailure = 0;  // SQLite's result code of the failure that stopped the opening
    int _transactionDepth = 0;
    // The newest id of a message this store deleted while new ones may still get it (0: none).
    qint64 _deletedMessageRow = 0;
    bool _batch = false;
    // Rows handed out; a row nobody holds any more is dropped at the next save.
    std::vector<std::weak_ptr<Chatter>> _chatters;
    // New rows not written yet (held until they carry a user code and are saved).
    std::vector<std::shared_ptr<Chatter>> _unsaved;
    // The last row of each (partner, owner) looked up lately; cleared when a transaction rolls back.
    static constexpr qsizetype kRememberedRows = 256;
    QHash<std::pair<QString, QString>, std::shared_ptr<Chatter>> _lastRows;
};
