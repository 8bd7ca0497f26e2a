#pragma once

#include "chat/ChatMsg.h"
#include "chat/ChatStoreProblem.h"
#include "chat/Chatter.h"
#include "chat/GXChatStoreCheck.h"
#include "chat/LatterstMsg.h"
#include "platform/Clock.h"
#include "services/ChatStoreAccess.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
class GXChatStoreCarry;
class GXChatStoreSyncer;

// The local chat store: conversations (Chatter), messages (ChatMsg) and the latest message of
// each conversation (LatterstMsg, kept in the conversation's row) in one SQLite file. Times are
// kept in milliseconds.
//
// The file carries a schema version. An older store is upgraded in place, keeping its history; a
// newer one is used as it is. A damaged file is never written into nor deleted: it is set aside
// beside the new one (as "<path>.unreadable-<ms since 1970>", with its log), every row of it that
// still reads is carried into the new one (GXChatStoreCarry, on a thread of its own, the store off
// its file meanwhile), and the student is told once (problemHandler) when it has ended. The one damage
// that is mended is a log frame whose salts alone changed: 8 bytes written in place, nothing lost,
// told as such. Damage is looked for where it costs the opening nothing: the opening checks the
// log's header and the checksums and salts of its frames (the log is written into the file when
// idle, so it is short or empty) and the file's length against its own header; the whole file is
// read once the application is idle (kWholeCheckDelayMs after the opening), on the background pool
// through a read-only connection of its own (GXChatStoreCheck), so the main thread never waits for
// it; and a read or write that finds damage sets the file aside at once (from the event loop, once
// no batch or transaction is open).
//
// When the file cannot be used now (a full disk stops its upgrade, another process holds it, even
// a new file cannot be made) the store is an empty one in memory that refuses every write, so that
// nothing counts as kept that is not in the file (the chat server keeps the messages), and whose
// reads of conversations and histories fail: the history is in the file, and an empty answer would
// say there is none. canWrite() tries the file again, and so does a read, at most once every
// kFileRetryMs (another program may have let the file go while nothing was written).
//
// A transaction or batch that is rolled back leaves memory as the file is: the conversations it
// wrote read again as stored, and one it made has no row id any more.
//
// The log (write-ahead) is written into the file once no change came for kCheckpointIdleMs, and
// when the store closes: it holds only the last moments' changes, so a damaged log loses little.
//
// The main thread never waits for the disk to sync (GXChatStoreSyncer): a commit is in the file at
// once (a crash of the process loses nothing) and reaches the disk, safe from a power cut, on the
// store's syncing thread a moment later; whenDurable() runs what must wait for that. The checkpoints
// run on that thread too, on a connection of its own: the main thread reads and writes meanwhile and
// never waits for one.
//
// One object per conversation row: every look-up of a row already handed out returns the same
// Chatter. Messages are written at once; conversations by saveChatter() or save().
//
// One conversation per partner and owner: a new conversation saved for a partner whose conversation
// is in the file becomes that one (see saveChatter()), whatever made it (a screen opened while the
// store was off its file, a look-up that failed).
//
// Every look-up binds its values (user codes are compared exactly, quotes, "%" and "_" included).
class GXChatStore final : public ChatStoreAccess {
public:
    static constexpr char kFileName[] = "moraq.sqlite";
    static constexpr int kSchemaVersion = 8;
    // What a commit of the store's connection waits for (SQLite's synchronous setting): nothing. The
    // syncing thread writes the log through to the disk after each commit, and the checkpoints run
    // there at FULL (the log synced before the file is written, the file before the log is emptied),
    // so the file stays whole whatever the moment of a power cut. A received message is acknowledged
    // to the server, and its receipt sent, once its commit has reached the disk (whenDurable()): the
    // server forgets what it was told is stored, so the commit must outlast a power cut.
    static constexpr char kSynchronous[] = "OFF";

    // Opens (or creates) the store at path.
    explicit GXChatStore(const QString& path);
    // A carry-over still running is waited for (every row that reads is kept), nobody told.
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

    // What keeps the store from working as it should now (None when nothing does).
    ChatStoreProblem problem() const { return _problem; }
    // Told of every problem the store finds by itself (a damaged file set aside, a file held by
    // another process, unreadable or waiting for room to be upgraded), once each time it finds a
    // new one (asking the file again and finding the same problem tells nothing); a problem found
    // before the handler was set is told when it is set.
    void setProblemHandler(std::function<void(ChatStoreProblem)> handler);
    // Why a write failed just now: the file's header page is written over itself, and the answer
    // names the kind (a full disk, a held or unreadable file, damage). Where it writes, damage
    // elsewhere may still have refused the write: the answer comes once the whole file was read
    // (off the main thread, once per opening), SetAside where the check found damage, else None.
    // Answered on the main thread, at once or later; never once the store has gone.
    void diagnoseWrite(std::function<void(ChatStoreProblem)> answer);
    // Reads the whole file for damage (SQLite's quick check) on the calling thread, which waits for
    // it; false when damage was found, and the file is then set aside. The store's own check, which
    // runs by itself kWholeCheckDelayMs after the opening, reads it on the background pool instead.
    bool checkWhole();
    // Whether the background check of the whole file may be reading it: from its start until its
    // result is in (the log is not written into the file meanwhile).
    bool wholeCheckReading() const;
    // Writes the log into the file and empties it, on the calling thread (which waits for the disk);
    // false inside a batch or transaction, or while the whole file is being checked.
    bool checkpoint();
    // The same on the syncing thread: the caller goes on at once (a store not on its file, or in a
    // transaction, leaves it to its idle checkpoint).
    void checkpointSoon();
    // Runs fn once every commit made so far has reached the disk (durable true) or its sync failed
    // (false), at once when none waits for the disk. Never after owner or the store has gone.
    void whenDurable(const QObject* owner, std::function<void(bool durable)> fn);
    // Whether a checkpoint handed to the syncing thread has not been answered here yet.
    bool checkpointPending() const;
    // Runs fn once the checkpoint handed to the syncing thread has been answered (whatever its
    // result), at once when none is pending; never after owner or the store has gone.
    void afterCheckpoint(const QObject* owner, std::function<void()> fn);
    // Whether the last checkpoint of a log past kLogFullPages is with the syncing thread, not
    // answered yet. The first runs while commits go on (the window and arrivals write meanwhile) and
    // leaves in the log what came while it ran; the next writes that into the file, and a steady
    // stream's next arrivals that the server keeps until they are acknowledged wait for it
    // (afterCheckpoint()) so that the log starts again after it: else it would only grow. Writes
    // made meanwhile are safe, and only put the log's new start off. A stream that outruns the
    // disk waits for the first one too, once the log is past kLogHoldPages.
    bool fullLogCheckpointPending() const {
        return _fullLogCheckpointHanded || (_logFull && _logPages >= kLogHoldPages && checkpointPending());
    }
    // Hands the checkpoint of a log past kLogFullPages to the syncing thread now, where no
    // batch or transaction is open: for the end of a burst's work with the store (a steady stream's
    // next batch would be open before a request posted to the loop runs). Else it is asked for from
    // the loop after the commit.
    void checkpointIfLogFull();
    // SQLite's own checkpoint size, in pages of the log: past it the log is written into the file on
    // the syncing thread once the commit that passed it has ended (checkpointIfLogFull()).
    static constexpr int kLogCheckpointPages = 1000;
    // Where the first of a full log's two checkpoints starts (the one beside the commits): half of
    // SQLite's size, so that the log starts again near it whatever came while the two ran.
    static constexpr int kLogFullPages = kLogCheckpointPages / 2;
    // Past this, what the session would store waits for any running checkpoint.
    static constexpr int kLogHoldPages = kLogCheckpointPages * 3 / 2;
    // How long the store's end waits for its syncing thread's last checkpoint.
    static constexpr int kEndSettleMs = 3000;
    static constexpr qint64 kWholeCheckDelayMs = 5000;
    // The statements that make the current schema (kSchemaVersion) in a new file.
    static std::vector<const char*> schemaStatements();
    static constexpr qint64 kCheckpointIdleMs = 2000;
    // How often at most a read of a store off its file tries the file again.
    static constexpr qint64 kFileRetryMs = 3000;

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
    std::shared_ptr<Chatter> conversation(const QString& partner, const QString& owner) {
        return lookUpConversation(partner, owner).value_or(nullptr);
    }
    // The same, telling a look-up that failed (none: the file could not be read, or the store is
    // not on it) from a partner without a conversation (a null pointer). A failed look-up makes no
    // conversation: the partner may have one in the file.
    std::optional<std::shared_ptr<Chatter>> lookUpConversation(const QString& partner, const QString& owner);
    // The owner's conversations but the room relay's, latest activity first (no time last); none
    // when the file could not be read (or the store is not on it).
    std::optional<QList<std::shared_ptr<Chatter>>> loadConversationList(const QString& owner);
    QList<std::shared_ptr<Chatter>> conversationList(const QString& owner) {
        return loadConversationList(owner).value_or(QList<std::shared_ptr<Chatter>>());
    }
    // Rows of the partner under any owner, oldest first; none when the file could not be read.
    std::optional<QList<std::shared_ptr<Chatter>>> loadChattersById(const QString& partner);
    QList<std::shared_ptr<Chatter>> chattersById(const QString& partner) {
        return loadChattersById(partner).value_or(QList<std::shared_ptr<Chatter>>());
    }
    std::shared_ptr<Chatter> chatterByRow(qint64 rowId);
    // A new unsaved row.
    std::shared_ptr<Chatter> newChatter();
    // Inserts or updates the row; false when it could not be written. A new row for a partner and
    // owner whose conversation is in the file is none: the object takes that conversation's row,
    // with what it was given (a text that is not empty, a time, an unread count, a mark that is
    // set) over what the row held, and the object handed out for the row, if any, reads the same.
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
    // Moves stored messages (row id, new m_recvTime) to other places in their conversations and
    // changes nothing else, with one statement for all: the history's merge moves each message it
    // finds held to its entry's time. False when one could not be written (a message that is no
    // row among them).
    bool moveMessages(const QList<std::pair<qint64, qint64>>& moves);
    bool setSendState(qint64 rowId, int state);
    std::optional<ChatMsg> message(qint64 rowId);
    // The own message sent under the stanza id, or none.
    std::optional<ChatMsg> messageByStanzaId(const QString& stanzaId, const QString& senderId);
    // Messages of the conversation with an empty m_circleId, oldest first (m_recvTime, then the
    // order they were stored in); none when the file could not be read or the store is not on it
    // (what a screen shows), also for a conversation that has no row yet.
    std::optional<QList<ChatMsg>> loadPrivateHistory(const Chatter& chatter);
    // The same, a failed read as an empty list (for work that only acts on what it finds).
    QList<ChatMsg> privateHistory(const Chatter& chatter) {
        return loadPrivateHistory(chatter).value_or(QList<ChatMsg>());
    }
    // The room's messages, oldest first; none when the file could not be read or the store is not
    // on it.
    std::optional<QList<ChatMsg>> loadRoomHistory(const QString& circleId);
    QList<ChatMsg> roomHistory(const QString& circleId) {
        return loadRoomHistory(circleId).value_or(QList<ChatMsg>());
    }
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
    // What tells a private message of the campus's history from another: who sent what of which
    // kind (the times differ: a received message's is its sender's, the history's the campus's).
    struct MessageKey {
        QString senderId;
        QString type;
        QString content;
    };
    // Remembers that the student deleted this private message, or that the conversation's trim
    // dropped it, while its conversation's history is still to be read: that read does not bring
    // it back (see goneMessages()).
    bool rememberGone(const ChatMsg& message);
    // The messages remembered so for the conversation, one key each, in the order they went; none
    // when the file could not be read.
    std::optional<QList<MessageKey>> goneMessages(const Chatter& chatter);
    // The conversation's history was read (or cleared): what went needs no remembering.
    bool forgetGone(const Chatter& chatter);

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
    // Opens the file (set aside first where it is damaged) and tells a problem that is new; false
    // when the store cannot be on its file now.
    bool openFile();
    bool reopenFile();
    // The cheap look for damage before SQLite opens the file: a log whose header is not SQLite's
    // (SQLite would ignore the log and every change in it), a frame of the log whose checksum
    // fails before a later committed transaction (SQLite would drop that frame and every one after
    // it), a file shorter than its header says.
    // logCutShort: the log ends in frames SQLite drops, with no committed transaction after them
    // (a crash cut its last transaction short), or past a damaged frame: the log is written into
    // the file at once after the opening, so that a later transaction never follows them.
    // Salts: log frames whose salts alone were damaged (their checksums hold), and no other damage:
    // it loses nothing once mended. Their places are kept (_logSaltsToMend) for mendLogSalts().
    enum class Damage { None, Log, Frame, Salts, Length };
    Damage damageBeforeOpening(bool* logCutShort);
    // Writes the log's own salts into the frames damageBeforeOpening() found with damaged salts
    // (8 bytes in place each, with or without room on the disk); false when there were none or the
    // log could not be written.
    bool mendLogSalts();
    // Once the file is open: the log's idle checkpoint and the whole check when idle.
    void afterOpening();
    // Starts the whole-file check on the background pool, once per opening of the file, with the log
    // written into the file first (later while a transaction is open).
    void startWholeCheck();
    void wholeCheckEnded(const GXChatStoreCheck::Result& result);
    // The store's connection to the file closed: the check stops and its own connection closes.
    void releaseWholeCheck();
    // The carry-over (GXChatStoreCarry) has ended: the store takes its new file where it was made,
    // with the conversation rows carried into it.
    void carried(bool made, const QSet<qint64>& conversations);
    // Rows handed out whose row was not carried become new, unsaved ones.
    void keepOnlyCarried(const QSet<qint64>& conversations);
    // The kind of problem SQLite's result code names (openedVersion: the file's schema version).
    static ChatStoreProblem problemOf(int code, int openedVersion = kSchemaVersion);
    // Moves the file and its log aside (a copy of the file where keepFile, copies of both where
    // keepLog); the aside name.
    QString setAsideFiles(bool keepFile, bool keepLog = false);
    // Reports a problem found by the store itself, once.
    void report(ChatStoreProblem problem);
    // A read or write failed with SQLite's result code: damage sets the file aside (from the
    // event loop).
    void noteFailure(int code);
    // Sets the damaged file aside now and carries on in an empty one: every remembered row and
    // statement belongs to the old file and goes; rows handed out become new, unsaved ones.
    void setAsideNow();
    static int logCommitted(void* store, sqlite3* db, const char* name, int pages);
    void idleCheckpointDue();
    // Hands a checkpoint to the syncing thread; then runs with SQLite's result once it is answered.
    // False (then never runs) when the connection cannot be handed over now.
    bool handOverCheckpoint(std::function<void(int result)> then);
    void checkpointAnswered(int result);
    // Hands the full log's checkpoint over, once at a time, told once in the debug log.
    void handOverFullLog();
    void synced(std::uint64_t through, bool ok);
    // Takes the file for this store (a lock of the whole file, apart from SQLite's own); false when
    // another instance holds it. Released as the store's connection to it closes.
    bool holdInstance();
    void releaseInstance();
    // Ends the reads of the statements kept prepared (each keeps its view of the file until then).
    void endReads();
    // Empties the log once a checkpoint wrote all of it into the file and nothing was committed
    // after (no sync: nothing is left to write).
    void emptyLog();
    // Closes the store's connection to its file: what remains of the log is written into the file at
    // the durable setting, and the syncing thread ends once its syncs are done.
    void closeFileConnection();
    // Starts the whole-file check once the log has been written into the file.
    void launchWholeCheck();
    // Whether the failure of a read says the file is damaged.
    bool readFailed(const QSqlQuery& query, const char* what);
    // A read the store cannot answer from its file: true (logged) while the store is not on it,
    // after trying the file again when kFileRetryMs passed since the last try.
    bool offFile(const char* what);
    // SQLite's own connection under the store's (what a read or write of many rows runs on), or
    // null where the driver has none.
    sqlite3* connectionHandle();
    // A new row's partner and owner have a conversation in the file: chatter takes its row (see
    // saveChatter()). False when the file could not be read.
    bool joinStoredConversation(Chatter& chatter);
    // Runs a prepared statement; a failure is logged and noted (noteFailure()).
    bool exec(QSqlQuery& query, const char* what);
    bool prepareSchema();
    bool upgradeFrom(int version);
    std::shared_ptr<Chatter> rowToChatter(const class QSqlQuery& query);
    static void readChatter(const QSqlQuery& query, Chatter& chatter);
    bool storeMessage(ChatMsg& message, bool* duplicate, bool byContent);
    // None when the file could not be read.
    std::optional<QList<std::shared_ptr<Chatter>>> selectChatters(const QString& where,
                                                                  const QVariantList& values);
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
    ChatStoreProblem _problem = ChatStoreProblem::None;
    std::function<void(ChatStoreProblem)> _problemHandler;
    bool _problemUntold = false;
    bool _damaged = false;        // damage found; the file is set aside from the event loop
    int _lastFailure = 0;         // SQLite's result code of the last failed statement (0: none yet)
    quint64 _logWrites = 0;       // commits into the log since the store opened
    quint64 _durableThrough = 0;  // _logWrites the syncing thread has answered for
    bool _lastSyncFailed = false;
    struct DurableWait {
        quint64 through = 0;
        QPointer<QObject> owner;
        bool hasOwner = false;
        std::function<void(bool)> fn;
    };
    std::vector<DurableWait> _durableWaits;
    std::vector<std::function<void(int)>> _afterCheckpoint;
    bool _autoCheckpointPosted = false;
    // The log is past kLogFullPages and no checkpoint has emptied it since; its pages then.
    bool _logFull = false;
    int _logPages = 0;
    bool _fullLogCheckpointHanded = false;
    // A checkpoint of the full log left in it what came while it ran: the next is its last.
    bool _logCaughtUp = false;
    quint64 _checkpointFrom = 0;       // _logWrites when the syncing thread's checkpoint was asked for
    bool _fullLogTold = false;         // the full log's checkpoint was told in the debug log
    bool _fullLogRefusalTold = false;  // that it did not run, likewise
    // What the syncing thread's answers are tied to (before the thread: it outlives it).
    std::unique_ptr<QObject> _syncOwner;
    std::unique_ptr<GXChatStoreSyncer> _syncer;
    quint64 _checkpointSeen = 0;  // _logWrites when the idle checkpoint was last due
    bool _checkpointDue = false;
    bool _logCutShort = false;  // see damageBeforeOpening()
    QList<qint64> _logSaltsToMend;
    std::pair<quint32, quint32> _logSalts;
    // The whole-file check of the file the store has open (none before it is due), and whether it
    // has found the file whole.
    std::shared_ptr<GXChatStoreCheck> _wholeCheck;
    bool _foundWhole = false;
    // diagnoseWrite() answers that wait for the check.
    std::vector<std::function<void(ChatStoreProblem)>> _waitingForCheck;
    // What the check's result is tied to: it never reaches a store that has gone.
    std::unique_ptr<QObject> _checkOwner;
    // What the carry-over's end is tied to: it never reaches a store that has gone.
    std::unique_ptr<QObject> _carryOwner;
    // The rows of a damaged file set aside being carried into the new one, off the main thread: the
    // store is off its file (reads fail, writes are refused, it is not opened again) until they are.
    // After the owner: it is waited for before the owner goes.
    std::unique_ptr<GXChatStoreCarry> _carry;
    bool _changes = false;
    int _openedVersion = 0;
    int _openFailure = 0;  // SQLite's result code of the failure that stopped the opening
    // The clock's now() when the file was last tried: the opening's try is the first.
    qint64 _lastFileTry = pf::Clock::shared().now();
    int _transactionDepth = 0;
    int _instanceLock = -1;  // the descriptor holding holdInstance()'s lock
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
