// The chat store's commits on their way to the disk: the syncing thread's answers, what waits for
// them, and the checkpoints handed to that thread.
#include "chat/GXChatStore.h"
#include "chat/GXChatStoreSyncer.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <utility>

#include <sqlite3.h>

Q_DECLARE_LOGGING_CATEGORY(lcChatStore)

void GXChatStore::whenDurable(const QObject* owner, std::function<void(bool durable)> fn) {
    if (!fn) return;
    if (_durableThrough >= _logWrites) {
        fn(!_lastSyncFailed);
        return;
    }
    DurableWait wait;
    wait.through = _logWrites;
    wait.owner = const_cast<QObject*>(owner);
    wait.hasOwner = owner != nullptr;
    wait.fn = std::move(fn);
    _durableWaits.push_back(std::move(wait));
}

void GXChatStore::synced(std::uint64_t through, bool ok) {
    if (through <= _durableThrough) return;
    _durableThrough = through;
    _lastSyncFailed = !ok;
    // In the order they were asked for; one may ask for more (it waits for the next answer).
    std::vector<DurableWait> due;
    auto firstLater =
        std::stable_partition(_durableWaits.begin(), _durableWaits.end(),
                              [through](const DurableWait& wait) { return wait.through <= through; });
    std::move(_durableWaits.begin(), firstLater, std::back_inserter(due));
    _durableWaits.erase(_durableWaits.begin(), firstLater);
    for (DurableWait& wait : due) {
        if (wait.hasOwner && !wait.owner) continue;
        wait.fn(ok);
    }
}

void GXChatStore::checkpointSoon() {
    if (!handOverCheckpoint({})) qCDebug(lcChatStore) << "the checkpoint is left to the idle one";
}

bool GXChatStore::handOverCheckpoint(std::function<void(int result)> then) {
    if (!_persistent || !_syncer || _transactionDepth > 0 || _batch || wholeCheckReading()) return false;
    // A statement left reading holds the log's frames after its view out of the file.
    endReads();
    // One asked already: this one has its answer.
    if (_syncer->checkpoint()) {
        _checkpointFrom = _logWrites;
    } else if (!_syncer->handedOver()) {
        return false;
    }
    if (then) _afterCheckpoint.push_back(std::move(then));
    return true;
}

void GXChatStore::checkpointAnswered(int result) {
    if (result != SQLITE_OK && result != SQLITE_BUSY) noteFailure(result);
    // Everything the log held is in the file: the next commit starts the log again, whichever asked
    // for it. With no commit since it was asked for, the log is emptied now: nothing is left to
    // write or sync, so the truncation is all this thread waits for.
    if (result == SQLITE_OK) {
        _logFull = false;
        _fullLogTold = false;
        // The next commit starts the log again only from a view of the file begun now.
        if (_transactionDepth == 0 && !_batch) endReads();
        if (_checkpointFrom == _logWrites) emptyLog();
    }
    for (auto& then : std::exchange(_afterCheckpoint, {})) then(result);
}

void GXChatStore::endReads() {
    if (_statements) {
        for (QSqlQuery& statement : *_statements) statement.finish();
    }
    if (_inserts) {
        for (QSqlQuery& statement : *_inserts) statement.finish();
    }
}

void GXChatStore::emptyLog() {
    if (!_persistent || _transactionDepth > 0 || _batch || wholeCheckReading()) return;
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
        qCDebug(lcChatStore) << "the log was left as it is:" << query.lastError().text();
}

bool GXChatStore::checkpointPending() const {
    return !_afterCheckpoint.empty() || (_syncer && _syncer->handedOver());
}

void GXChatStore::afterCheckpoint(const QObject* owner, std::function<void()> fn) {
    if (!fn) return;
    if (!checkpointPending()) {
        fn();
        return;
    }
    _afterCheckpoint.push_back([owner = QPointer<QObject>(const_cast<QObject*>(owner)),
                                hasOwner = owner != nullptr, fn = std::move(fn)](int) {
        if (!hasOwner || owner) fn();
    });
}

void GXChatStore::checkpointIfLogFull() {
    // Inside a batch or transaction: asked again after the next commit.
    if (!_logFull || _batch || _transactionDepth > 0) return;
    handOverFullLog();
}

void GXChatStore::handOverFullLog() {
    if (!_logFull || checkpointPending() || wholeCheckReading()) return;
    const int pages = _logPages;
    // The first checkpoint of a full log runs while commits go on; what came meanwhile is left in
    // the log (and a commit begun before it ended does not start the log again), so the next one
    // (a short one) is the log's last: the session keeps what arrives from the log while it runs
    // (fullLogCheckpointPending()), so that the log starts again after it.
    const bool last = _logCaughtUp;
    const bool handed = handOverCheckpoint([this, pages](int result) {
        _fullLogCheckpointHanded = false;
        // Commits went on while it ran: the log starts again only at a commit begun once the
        // checkpoint had written all of it. One that finds it full still is the last.
        _logCaughtUp = true;
        // Taken back before it started (a read on this thread), or refused: asked again after the
        // next commit, which finds the log still full. Told once until the log is emptied.
        if (result != SQLITE_OK && !std::exchange(_fullLogRefusalTold, true))
            qCDebug(lcChatStore) << "the checkpoint of the log at" << pages << "pages did not run (" << result
                                 << "); asked again after each commit until it does";
        if (result == SQLITE_OK) _fullLogRefusalTold = false;
    });
    _fullLogCheckpointHanded = handed && last;
    // One line a full log, however often its checkpoint is asked for.
    if (handed && !std::exchange(_fullLogTold, true))
        qCDebug(lcChatStore) << "the log holds" << pages
                             << "pages: it is written into the file off the window's thread";
}

void GXChatStore::closeFileConnection() {
    QSqlDatabase db = QSqlDatabase::database(_connection, false);
    if (_syncer) {
        // The syncing thread's connection closes first: the store's is the file's last.
        _syncer->endCheckpoints();
        // SQLite writes what is left of the log into the file as its last connection closes: at the
        // durable setting, as every checkpoint.
        if (db.isOpen()) QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous=FULL"));
    }
    db.close();
    if (_syncer) {
        // The syncs asked for are done; their answers come from the event loop.
        _syncer->release();
        _syncer.reset();
    }
    // After every descriptor of SQLite's: closing a descriptor of the file drops the process's
    // fcntl locks on it.
    releaseInstance();
}
