// The chat store's care of its file: damage looked for at the opening and when idle, a damaged
// file set aside, the problems told to the shell, and the log written into the file when idle.
#include "chat/GXChatStore.h"
#include "chat/GXChatStoreCarry.h"
#include "chat/GXChatStoreSyncer.h"

#include "platform/Clock.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QtEndian>

#include <utility>

#include <sqlite3.h>

Q_DECLARE_LOGGING_CATEGORY(lcChatStore)

namespace {

constexpr int kHeaderBytes = 100;
constexpr int kLogHeaderBytes = 32;
constexpr int kFrameHeaderBytes = 24;

QByteArray readHead(const QString& path, int bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(bytes);
}

// The page size of a database header (0 when it is none).
qint64 pageSizeOf(const QByteArray& header) {
    if (header.size() < kHeaderBytes || !header.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return 0;
    const quint16 size = qFromBigEndian<quint16>(header.constData() + 16);
    return size == 1 ? 65536 : size;
}

// Whether the log's header is one SQLite wrote: its magic, version and checksum.
bool logHeaderIsSound(const QByteArray& header) {
    const quint32 magic = qFromBigEndian<quint32>(header.constData());
    if ((magic & ~1u) != 0x377f0682u) return false;
    if (qFromBigEndian<quint32>(header.constData() + 4) != 3007000u) return false;
    // The checksum of the first 24 bytes, read as 32-bit words in the order the magic names.
    const bool bigEndian = magic & 1u;
    auto word = [&](int offset) {
        return bigEndian ? qFromBigEndian<quint32>(header.constData() + offset)
                         : qFromLittleEndian<quint32>(header.constData() + offset);
    };
    quint32 s0 = 0, s1 = 0;
    for (int offset = 0; offset < 24; offset += 8) {
        s0 += word(offset) + s1;
        s1 += word(offset + 4) + s0;
    }
    return s0 == qFromBigEndian<quint32>(header.constData() + 24) &&
           s1 == qFromBigEndian<quint32>(header.constData() + 28);
}

quint32 bigEndianAt(const uchar* bytes) { return qFromBigEndian<quint32>(bytes); }

// SQLite's checksum of a log: the words of bytes in the order the log's magic names, added into
// the running pair.
void addChecksum(const uchar* bytes, qint64 length, bool bigEndian, quint32& s0, quint32& s1) {
    for (qint64 offset = 0; offset + 8 <= length; offset += 8) {
        const quint32 a =
            bigEndian ? qFromBigEndian<quint32>(bytes + offset) : qFromLittleEndian<quint32>(bytes + offset);
        const quint32 b = bigEndian ? qFromBigEndian<quint32>(bytes + offset + 4)
                                    : qFromLittleEndian<quint32>(bytes + offset + 4);
        s0 += a + s1;
        s1 += b + s0;
    }
}

enum class LogFrames { Whole, CutShort, Damaged };

struct LogWalk {
    LogFrames frames = LogFrames::Whole;
    // Where frames whose salts alone were damaged start in the log (see walkLog()).
    QList<qint64> saltsToMend;
    quint32 salt1 = 0;
    quint32 salt2 = 0;
};

// Walks the frames of a log whose header is sound as SQLite's recovery does: a frame belongs to
// the log while it carries the header's salts and its checksum (running on from the header's
// through every frame before it) holds. SQLite ends the log at the last commit before the first
// frame that fails. A frame that fails followed by one that still carries the log's salts and a
// commit mark is a committed transaction SQLite would drop without a word: damage. One that fails
// with no commit after it is a last transaction cut short by a crash, or what an earlier use of the
// log left behind it (other salts).
//
// The checksum covers a frame's page number, commit mark and page, not its salts: a frame with
// other salts whose checksum holds in the running chain is this log's own frame with damaged
// salts (one of an earlier use would need its checksum to match a chain it was never part of).
// Its page is as written: it is damage that loses nothing once its salts are mended.
LogWalk walkLog(const QString& path) {
    LogWalk walk;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return walk;
    const qint64 size = file.size();
    if (size < kLogHeaderBytes) return walk;
    const uchar* data = file.map(0, size);
    QByteArray read;
    if (!data) {
        read = file.readAll();
        if (read.size() != size) return walk;
        data = reinterpret_cast<const uchar*>(read.constData());
    }
    const bool bigEndian = bigEndianAt(data) & 1u;
    const quint32 pageSize = bigEndianAt(data + 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return walk;
    walk.salt1 = bigEndianAt(data + 16);
    walk.salt2 = bigEndianAt(data + 20);
    quint32 s0 = bigEndianAt(data + 24);
    quint32 s1 = bigEndianAt(data + 28);
    const qint64 frameBytes = kFrameHeaderBytes + pageSize;
    const qint64 frames = (size - kLogHeaderBytes) / frameBytes;
    const auto frameAt = [&](qint64 index) { return data + kLogHeaderBytes + index * frameBytes; };
    const auto salted = [&](const uchar* frame) {
        return bigEndianAt(frame + 8) == walk.salt1 && bigEndianAt(frame + 12) == walk.salt2;
    };
    for (qint64 index = 0; index < frames; ++index) {
        const uchar* frame = frameAt(index);
        addChecksum(frame, 8, bigEndian, s0, s1);
        addChecksum(frame + kFrameHeaderBytes, pageSize, bigEndian, s0, s1);
        const bool summed = s0 == bigEndianAt(frame + 16) && s1 == bigEndianAt(frame + 20);
        if (bigEndianAt(frame) != 0 && summed) {
            if (!salted(frame)) walk.saltsToMend << kLogHeaderBytes + index * frameBytes;
            continue;
        }
        // Frames of an earlier use of the log (before it started again) carry other salts.
        const bool ours = salted(frame);
        for (qint64 later = index + 1; later < frames; ++later) {
            const uchar* next = frameAt(later);
            if (salted(next) && bigEndianAt(next + 4) != 0) {
                walk.frames = LogFrames::Damaged;
                return walk;
            }
        }
        walk.frames = ours ? LogFrames::CutShort : LogFrames::Whole;
        return walk;
    }
    return walk;
}

// Writes the log's own salts into the frames whose salts alone were damaged: 8 bytes in place a
// frame, which the file already has room for.
bool mendSalts(const QString& log, const QList<qint64>& frames, std::pair<quint32, quint32> ownSalts) {
    QFile file(log);
    if (!file.open(QIODevice::ReadWrite)) return false;
    QByteArray salts(8, Qt::Uninitialized);
    qToBigEndian(ownSalts.first, salts.data());
    qToBigEndian(ownSalts.second, salts.data() + 4);
    for (const qint64 frame : frames) {
        if (!file.seek(frame + 8) || file.write(salts) != salts.size()) return false;
    }
    return file.flush();
}

// Damage by SQLite's extended result code too (SQLITE_CORRUPT_INDEX, ...): the kind is the low byte.
bool isDamage(int code) { return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB; }

int resultCodeOf(const QSqlError& error) { return error.nativeErrorCode().toInt(); }

}  // namespace

GXChatStore::Damage GXChatStore::damageBeforeOpening(bool* logCutShort) {
    *logCutShort = false;
    _logSaltsToMend.clear();
    const QByteArray header = readHead(_path, kHeaderBytes);
    const qint64 pageSize = pageSizeOf(header);
    if (pageSize == 0) return Damage::None;  // no file, or none SQLite reads: the opening says
    // A log with at least one page in it whose header is not SQLite's: SQLite would take the log
    // for empty and every change in it would be gone without a word.
    const QString log = _path + QStringLiteral("-wal");
    const qint64 logSize = QFileInfo(log).size();
    const bool logHasPages = logSize >= kLogHeaderBytes + kFrameHeaderBytes + pageSize;
    if (logHasPages) {
        if (!logHeaderIsSound(readHead(log, kLogHeaderBytes))) return Damage::Log;
        // The log is written into the file when the store is idle and when it closes: what is
        // walked here is the last moments' changes, or what a process ended mid-run left.
        const LogWalk walk = walkLog(log);
        if (walk.frames == LogFrames::Damaged || !walk.saltsToMend.isEmpty()) {
            *logCutShort = true;
            _logSaltsToMend = walk.saltsToMend;
            _logSalts = {walk.salt1, walk.salt2};
            return walk.frames == LogFrames::Damaged ? Damage::Frame : Damage::Salts;
        }
        if (walk.frames == LogFrames::CutShort) *logCutShort = true;
    }
    // The header's page count holds where the change counter and the "valid for" number agree.
    // A log may hold pages a checkpoint has not written yet: only a file without one is measured.
    const quint32 counter = qFromBigEndian<quint32>(header.constData() + 24);
    const quint32 validFor = qFromBigEndian<quint32>(header.constData() + 92);
    const quint32 pages = qFromBigEndian<quint32>(header.constData() + 28);
    if (!logHasPages && counter == validFor && pages > 0 && QFileInfo(_path).size() < pages * pageSize)
        return Damage::Length;
    return Damage::None;
}

QString GXChatStore::setAsideFiles(bool keepFile, bool keepLog) {
    // A name no file set aside before has (two may go in the same millisecond).
    const QString stem = QStringLiteral("%1.unreadable-%2").arg(_path).arg(pf::Clock::shared().wallTime());
    QString aside = stem;
    for (int n = 1; QFile::exists(aside) || QFile::exists(aside + QStringLiteral("-wal")); ++n)
        aside = QStringLiteral("%1-%2").arg(stem).arg(n);
    QFile::remove(_path + QStringLiteral("-shm"));
    const bool fileMoved = keepFile ? QFile::copy(_path, aside) : QFile::rename(_path, aside);
    if (!fileMoved) return {};
    const QString log = _path + QStringLiteral("-wal");
    const bool logMoved =
        !QFile::exists(log) || (keepLog ? QFile::copy(log, aside + QStringLiteral("-wal"))
                                        : QFile::rename(log, aside + QStringLiteral("-wal")));
    if (!logMoved) {
        if (!keepFile)
            QFile::rename(aside, _path);
        else
            QFile::remove(aside);
        return {};
    }
    return aside;
}

bool GXChatStore::mendLogSalts() {
    if (_logSaltsToMend.isEmpty()) return false;
    const QString log = _path + QStringLiteral("-wal");
    if (mendSalts(log, std::exchange(_logSaltsToMend, {}), _logSalts)) return true;
    qCWarning(lcChatStore) << "the salts of the chat store's log could not be mended:" << log;
    return false;
}

ChatStoreProblem GXChatStore::problemOf(int code, int openedVersion) {
    switch (code & 0xff) {
        case SQLITE_OK:
            return ChatStoreProblem::None;
        case SQLITE_FULL:
            return openedVersion < kSchemaVersion ? ChatStoreProblem::UpgradeWaitingForSpace
                                                  : ChatStoreProblem::DiskFull;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return ChatStoreProblem::HeldElsewhere;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return ChatStoreProblem::SetAside;
        default:
            return ChatStoreProblem::Unreadable;
    }
}

void GXChatStore::report(ChatStoreProblem problem) {
    _problem = problem;
    if (problem == ChatStoreProblem::None) return;
    if (!_problemHandler) {
        _problemUntold = true;
        return;
    }
    _problemUntold = false;
    _problemHandler(problem);
}

void GXChatStore::setProblemHandler(std::function<void(ChatStoreProblem)> handler) {
    _problemHandler = std::move(handler);
    if (_problemUntold && _problemHandler) report(_problem);
}

void GXChatStore::afterOpening() {
    // The log is written into the file by the store when idle, and at SQLite's own limit.
    const QVariant handle = database().driver()->handle();
    sqlite3* connection = nullptr;
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        connection = *static_cast<sqlite3* const*>(handle.constData());
    if (connection) sqlite3_wal_hook(connection, &GXChatStore::logCommitted, this);
    _checkpointDue = false;
    _autoCheckpointPosted = false;
    if (connection) {
        if (!_syncOwner) _syncOwner = std::make_unique<QObject>();
        _syncer = std::make_unique<GXChatStoreSyncer>(
            _path, _syncOwner.get(),
            [this](std::uint64_t through, bool ok, const QString&) { synced(through, ok); },
            [this](int result) { checkpointAnswered(result); });
        // What the opening wrote (a new file, its schema, an upgrade) reaches the disk first.
        _syncer->sync(++_logWrites);
    }
    pf::Clock::shared().schedule(
        kWholeCheckDelayMs, [this] { startWholeCheck(); }, static_cast<const void*>(this));
}

bool GXChatStore::wholeCheckReading() const { return _wholeCheck && _wholeCheck->running(); }

void GXChatStore::startWholeCheck() {
    // Once per opening of the file: a check's connection stays open until the store's closes.
    if (!_persistent || _wholeCheck) return;
    // The check reads the file alone, as it is: the log is written into it first, and nothing more
    // is until the check has ended (see GXChatStoreCheck).
    const quint64 seen = _logWrites;
    const bool handed =
        _transactionDepth == 0 && !_batch && handOverCheckpoint([this, seen](int result) {
            if (result == SQLITE_OK && seen == _logWrites && _transactionDepth == 0 && !_batch) {
                launchWholeCheck();
                return;
            }
            pf::Clock::shared().schedule(
                kCheckpointIdleMs, [this] { startWholeCheck(); }, static_cast<const void*>(this));
        });
    if (!handed) {
        pf::Clock::shared().schedule(
            kCheckpointIdleMs, [this] { startWholeCheck(); }, static_cast<const void*>(this));
    }
}

void GXChatStore::launchWholeCheck() {
    if (!_persistent || _wholeCheck) return;
    if (!_checkOwner) _checkOwner = std::make_unique<QObject>();
    _wholeCheck =
        GXChatStoreCheck::start(_path, _checkOwner.get(),
                                [this](const GXChatStoreCheck::Result& result) { wholeCheckEnded(result); });
}

void GXChatStore::wholeCheckEnded(const GXChatStoreCheck::Result& result) {
    if (result.kind == GXChatStoreCheck::Result::Kind::NoAnswer)
        qCInfo(lcChatStore) << "the whole-file check of the chat store gave no answer:" << result.found;
    _foundWhole = result.kind == GXChatStoreCheck::Result::Kind::Whole;
    if (result.kind == GXChatStoreCheck::Result::Kind::Damaged && !_damaged && _persistent) {
        qCWarning(lcChatStore) << "the chat store at" << _path << "is damaged:" << result.found;
        _damaged = true;
        setAsideNow();  // answers the waiting diagnoses
        return;
    }
    for (auto& answer : std::exchange(_waitingForCheck, {})) answer(ChatStoreProblem::None);
}

void GXChatStore::releaseWholeCheck() {
    _foundWhole = false;
    if (!_wholeCheck) return;
    _wholeCheck->release();
    _wholeCheck.reset();
}

int GXChatStore::logCommitted(void* context, sqlite3*, const char*, int pages) {
    auto* store = static_cast<GXChatStore*>(context);
    // One count a commit: the syncing thread writes it through to the disk, and the idle checkpoint
    // looks at the count when it falls due.
    ++store->_logWrites;
    if (store->_syncer) store->_syncer->sync(store->_logWrites);
    // SQLite's own limit: the checkpoint is handed over once this commit has ended, when the chat
    // session is done with the store for its burst or from the event loop (not while the whole-file
    // check reads the file: it comes at the next commit after).
    store->_logPages = pages;
    if (pages >= kLogFullPages) store->_logFull = true;
    // The log started again: its next fill starts with a checkpoint beside the commits.
    if (pages < kLogFullPages && !store->_logFull) store->_logCaughtUp = false;
    if (store->_logFull && !store->wholeCheckReading() && store->_syncOwner &&
        !std::exchange(store->_autoCheckpointPosted, true)) {
        QMetaObject::invokeMethod(
            store->_syncOwner.get(),
            [store] {
                store->_autoCheckpointPosted = false;
                store->checkpointIfLogFull();
            },
            Qt::QueuedConnection);
    }
    if (!store->_checkpointDue) {
        store->_checkpointDue = true;
        store->_checkpointSeen = store->_logWrites;
        pf::Clock::shared().schedule(
            kCheckpointIdleMs, [store] { store->idleCheckpointDue(); }, static_cast<const void*>(store));
    }
    return SQLITE_OK;
}

void GXChatStore::idleCheckpointDue() {
    // A store no longer on its file has no log; the next opening sets the checkpoint again.
    if (!_persistent) {
        _checkpointDue = false;
        return;
    }
    const auto again = [this] {
        _checkpointSeen = _logWrites;
        pf::Clock::shared().schedule(
            kCheckpointIdleMs, [this] { idleCheckpointDue(); }, static_cast<const void*>(this));
    };
    // Changes came since it was set: the store is not idle yet.
    if (_logWrites != _checkpointSeen || _transactionDepth > 0 || _batch) {
        again();
        return;
    }
    const quint64 seen = _logWrites;
    const bool handed = handOverCheckpoint([this, seen, again](int result) {
        if (!_persistent) {
            _checkpointDue = false;
        } else if (result == SQLITE_OK && seen == _logWrites) {
            _checkpointDue = false;
        } else {
            again();
        }
    });
    if (!handed) again();
}

bool GXChatStore::checkpoint() {
    if (!_persistent || _transactionDepth > 0 || wholeCheckReading()) return false;
    QSqlQuery query(database());
    // The connection commits without syncing; its checkpoint syncs the log before the file is
    // written and the file before the log is emptied.
    query.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    const bool ran = query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) && query.next();
    const bool done = ran && query.value(0).toInt() == 0;
    const QSqlError error = query.lastError();
    query.finish();
    query.exec(QStringLiteral("PRAGMA synchronous=%1").arg(QLatin1String(kSynchronous)));
    if (!ran) {
        qCWarning(lcChatStore) << "writing the log into the chat store failed:" << error.text();
        noteFailure(resultCodeOf(error));
        return false;
    }
    return done;
}

bool GXChatStore::checkWhole() {
    if (!_persistent) return true;
    if (_transactionDepth > 0) {
        pf::Clock::shared().schedule(
            kCheckpointIdleMs, [this] { checkWhole(); }, static_cast<const void*>(this));
        return true;
    }
    QSqlQuery query(database());
    QString found;
    if (!query.exec(QStringLiteral("PRAGMA quick_check(1)"))) {
        const int code = resultCodeOf(query.lastError());
        if (!isDamage(code)) return true;  // not the file's fault: looked at again next time
        found = query.lastError().text();
    } else if (query.next() && query.value(0).toString() != QLatin1String("ok")) {
        found = query.value(0).toString();
    }
    if (found.isEmpty()) return true;
    query.finish();
    qCWarning(lcChatStore) << "the chat store at" << _path << "is damaged:" << found;
    _damaged = true;
    setAsideNow();
    return false;
}

bool GXChatStore::exec(QSqlQuery& query, const char* what) {
    if (query.exec()) return true;
    qCWarning(lcChatStore) << what << "failed:" << query.lastError().text();
    noteFailure(resultCodeOf(query.lastError()));
    return false;
}

bool GXChatStore::readFailed(const QSqlQuery& query, const char* what) {
    qCWarning(lcChatStore) << what << "failed:" << query.lastError().text();
    noteFailure(resultCodeOf(query.lastError()));
    return true;
}

void GXChatStore::noteFailure(int code) {
    if (code != SQLITE_OK) _lastFailure = code;
    if (!isDamage(code) || _damaged || !_persistent) return;
    qCWarning(lcChatStore) << "the chat store at" << _path << "is damaged; it is set aside";
    _damaged = true;
    // From the event loop: the caller may still hold statements of the file.
    pf::Clock::shared().schedule(
        0, [this] { setAsideNow(); }, static_cast<const void*>(this));
}

void GXChatStore::setAsideNow() {
    if (!_damaged) return;
    if (_batch) {
        afterBatch([this](bool) { setAsideNow(); });
        return;
    }
    if (_transactionDepth > 0) {
        pf::Clock::shared().schedule(
            0, [this] { setAsideNow(); }, static_cast<const void*>(this));
        return;
    }
    _damaged = false;
    // The new file's ids start past the old one's where it still tells them: a screen or a send
    // that still holds an old id never reaches another row by it.
    qint64 lastChatter = 0;
    qint64 lastMessage = 0;
    {
        QSqlQuery last(database());
        if (last.exec(
                QStringLiteral("SELECT (SELECT max(z_id) FROM Chatter), (SELECT max(z_id) FROM ChatMsg)")) &&
            last.next()) {
            lastChatter = last.value(0).toLongLong();
            lastMessage = last.value(1).toLongLong();
        }
    }
    // Everything remembered of the old file goes; rows handed out that are not carried into the new
    // file (below) are written anew at the next save.
    _statements.reset();
    _inserts.reset();
    _held.clear();
    _heldFailed = false;
    _lastRows.clear();
    _deletedMessageRow = 0;
    _changes = true;
    // The damaged file is never written into: its connection closes without writing the log into it
    // (SQLite's checkpoint at the last close, which would also wait for the disk twice on this
    // thread). The log goes aside with it, where the carry-over reads it; one without a frame goes.
    const QVariant handle = database().driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        if (sqlite3* db = *static_cast<sqlite3* const*>(handle.constData()))
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    closeFileConnection();
    const QString log = _path + QStringLiteral("-wal");
    if (QFileInfo(log).size() <
        kLogHeaderBytes + kFrameHeaderBytes + pageSizeOf(readHead(_path, kHeaderBytes)))
        QFile::remove(log);
    releaseWholeCheck();
    const QString aside = setAsideFiles(false);
    _recreated = true;
    if (!aside.isEmpty()) {
        qCWarning(lcChatStore) << "the damaged chat store was kept as" << aside;
        _deletedMessageRow = lastMessage;
        // The new file is made, and what still reads of the damaged file carried into it with its ids
        // (a screen that holds one reaches the same row in the new file), by a connection of its own
        // on a thread of its own; the store is off its file until then.
        openRefusingMemory();
        if (!_carryOwner) _carryOwner = std::make_unique<QObject>();
        _carry = std::make_unique<GXChatStoreCarry>(
            aside, _path, lastChatter, _carryOwner.get(),
            [this](const GXChatStoreCarry::Result& result) { carried(result.made, result.conversations); });
        return;
    }
    keepOnlyCarried({});
    qCWarning(lcChatStore) << "the damaged chat store could not be set aside at" << _path
                           << "- nothing is stored until it can be";
    openRefusingMemory();
    report(ChatStoreProblem::Unreadable);
    for (auto& answer : std::exchange(_waitingForCheck, {})) answer(ChatStoreProblem::Unreadable);
}

void GXChatStore::carried(bool made, const QSet<qint64>& conversations) {
    _carry.reset();
    // The statements were prepared on the store in memory.
    _statements.reset();
    _inserts.reset();
    _lastRows.clear();
    QSqlDatabase::database(_connection, false).close();
    if (made && openAt(_path)) {
        _persistent = true;
        keepOnlyCarried(conversations);
        afterOpening();
        report(ChatStoreProblem::SetAside);
        for (auto& answer : std::exchange(_waitingForCheck, {})) answer(ChatStoreProblem::SetAside);
        return;
    }
    keepOnlyCarried({});
    qCWarning(lcChatStore) << "the new chat store at" << _path << "cannot be opened after the carry-over"
                           << "- nothing is stored until it can be";
    QSqlDatabase::database(_connection, false).close();
    openRefusingMemory();
    report(ChatStoreProblem::Unreadable);
    for (auto& answer : std::exchange(_waitingForCheck, {})) answer(ChatStoreProblem::Unreadable);
}

void GXChatStore::keepOnlyCarried(const QSet<qint64>& conversations) {
    for (const auto& weak : _chatters) {
        const auto chatter = weak.lock();
        if (!chatter || conversations.contains(chatter->rowId)) continue;
        chatter->rowId = 0;
        chatter->dirty = true;
    }
}

void GXChatStore::diagnoseWrite(std::function<void(ChatStoreProblem)> answer) {
    if (_damaged) {
        answer(ChatStoreProblem::SetAside);
        return;
    }
    // The rows of a damaged file are being carried over: answered once they are.
    if (_carry) {
        _waitingForCheck.push_back(std::move(answer));
        return;
    }
    if (!_persistent) {
        answer(_problem);
        return;
    }
    // Inside a batch or transaction the file cannot be probed: the last failure names the kind.
    if (_transactionDepth > 0) {
        answer(_lastFailure != SQLITE_OK ? problemOf(_lastFailure) : ChatStoreProblem::None);
        return;
    }
    QSqlQuery query(database());
    int code = SQLITE_OK;
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        code = resultCodeOf(query.lastError());
    } else {
        const int version = query.value(0).toInt();
        query.finish();
        if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)))
            code = resultCodeOf(query.lastError());
    }
    query.finish();
    // The header page writes: damage elsewhere may still have refused the messages. The answer waits
    // for the whole file to be read off the main thread (now, where it was not read since the
    // opening); a check that ended already, without finding damage, answers at once.
    if (code == SQLITE_OK) {
        if (_foundWhole || (_wholeCheck && !_wholeCheck->running())) {
            answer(ChatStoreProblem::None);
            return;
        }
        _waitingForCheck.push_back(std::move(answer));
        startWholeCheck();
        return;
    }
    const ChatStoreProblem problem = problemOf(code);
    if (problem == ChatStoreProblem::SetAside) {
        _damaged = true;
        setAsideNow();
    }
    answer(problem);
}
