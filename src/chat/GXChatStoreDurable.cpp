// The chat store's commits on their way to the disk: the syncing thread's answers, what waits for
// them, and the checkpoints handed to that thread.
#include "chat/GXChatStore.h"
#include "chat/GXChatStoreSyncer.h"

#include <QLoggingCategory>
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
    // One asked already: this one has its answer.
    if (!_syncer->checkpoint() && !_syncer->handedOver()) return false;
    if (then) _afterCheckpoint.push_back(std::move(then));
    return true;
}

void GXChatStore::checkpointAnswered(int result) {
    if (result != SQLITE_OK && result != SQLITE_BUSY) noteFailure(result);
    for (auto& then : std::exchange(_afterCheckpoint, {})) then(result);
}

bool GXChatStore::checkpointPending() const {
    return !_afterCheckpoint.empty() || (_syncer && _syncer->handedOver());
}

void GXChatStore::takeConnectionBack() const {
    if (_syncer && _syncer->handedOver()) _syncer->reclaim();
}

void GXChatStore::closeFileConnection() {
    QSqlDatabase db = QSqlDatabase::database(_connection, false);
    if (_syncer) {
        _syncer->reclaim();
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
}
