// The chat store's statements, its batches and transactions (and what a rollback sets back in
// memory), its conversations and their summaries.
#include "chat/GXChatStore.h"
#include "chat/GXChatStoreRows.h"

#include "platform/Clock.h"
#include "services/GXFileManager.h"

#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcChatStore, "campus.chat.store")

using namespace chatstore;

namespace {

constexpr char kChatterColumns[] =
    "z_id, f_id, f_receiverId, f_name, f_iconUrl, f_gender, f_msgTime, f_unreadCount, f_hasClearHistory, "
    "f_certifyURL, f_certification, isShutup, isBlack, f_historyRead";

}  // namespace

QSqlQuery& GXChatStore::prepared(const QString& sql) {
    if (!_statements) _statements = std::make_unique<QHash<QString, QSqlQuery>>();
    auto it = _statements->find(sql);
    if (it == _statements->end()) {
        QSqlQuery query(database());
        query.prepare(sql);
        it = _statements->insert(sql, query);
    }
    it->finish();
    return *it;
}

bool GXChatStore::beginBatch() {
    if (_batch || _transactionDepth > 0) return false;
    // A batch opens and commits with statements prepared once: a burst of one message is a batch.
    // Begun from a fresh view of the file: a log the checkpoint wrote into it starts again.
    endReads();
    if (!prepared(QStringLiteral("BEGIN")).exec()) return false;
    _batch = true;
    _held.clear();
    _heldFailed = false;
    _touched.clear();
    ++_transactionDepth;
    return true;
}

bool GXChatStore::commitBatch() {
    if (!_batch) return false;
    const bool written = writeHeld();
    _batch = false;
    _heldFailed = false;
    --_transactionDepth;
    bool committed = false;
    if (written) {
        QSqlQuery& commit = prepared(QStringLiteral("COMMIT"));
        committed = commit.exec();
        if (!committed) {
            qCWarning(lcChatStore) << "committing a batch failed:" << commit.lastError().text();
            noteFailure(resultCode(commit.lastError()));
        }
    }
    if (committed) {
        _touched.clear();
    } else {
        database().rollback();
        _lastRows.clear();
        restoreTouched();
    }
    for (const auto& fn : std::exchange(_afterBatch, {})) fn(committed);
    return committed;
}

bool GXChatStore::offFile(const char* what) {
    if (_persistent) return false;
    // Another program may have let the file go while nothing was written: a read asks the file
    // again now and then (a damaged file is set aside first; inside a transaction nothing reopens).
    const qint64 now = pf::Clock::shared().now();
    if (!_damaged && _transactionDepth == 0 && now - _lastFileTry >= kFileRetryMs) {
        _lastFileTry = now;
        if (reopenFile()) return false;
    }
    qCDebug(lcChatStore) << what << "failed: the store is not on its file";
    return true;
}

bool GXChatStore::canWrite() {
    // A damaged file takes nothing more: it is set aside first.
    if (_transactionDepth > 0 || _damaged) return false;
    if (!_persistent) {
        _lastFileTry = pf::Clock::shared().now();
        if (!reopenFile()) return false;
    }
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) return false;
    const int version = query.value(0).toInt();
    query.finish();
    // SQLite writes the header page again even for the same value.
    if (query.exec(QStringLiteral("PRAGMA user_version = %1").arg(version))) return true;
    qCDebug(lcChatStore) << "the chat store cannot write:" << query.lastError().text();
    return false;
}

bool GXChatStore::writeHeld() {
    const auto held = std::exchange(_held, {});
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        const bool written =
            it->summary && it->activity
                ? writeActivityAndSummary(it.key(), it->msgTime, it->unreadCount, *it->summary)
            : it->summary ? writeSummary(it.key(), *it->summary)
                          : writeActivity(it.key(), it->msgTime, it->unreadCount);
        if (!written) _heldFailed = true;
    }
    return !_heldFailed;
}

bool GXChatStore::transaction(const std::function<bool()>& fn) {
    // Inside a batch or another transaction (each message of a burst): no look-up of the connection.
    // A part that fails takes its batch with it.
    if (_transactionDepth > 0) {
        const bool ok = fn();
        if (!ok) writeFailed();
        return ok;
    }
    QSqlDatabase db = database();
    // Begun from a fresh view of the file: a log the checkpoint wrote into it starts again.
    endReads();
    if (!db.transaction()) return fn();
    ++_transactionDepth;
    _touched.clear();
    const bool ok = fn();
    --_transactionDepth;
    if (ok && db.commit()) {
        _touched.clear();
        return true;
    }
    db.rollback();
    _lastRows.clear();  // rows remembered inside it may be gone
    restoreTouched();
    return false;
}

void GXChatStore::touch(Chatter& chatter, bool made) {
    if (_transactionDepth == 0) return;
    const auto self = chatter.weak_from_this().lock();
    if (!self) return;
    for (Touched& touched : _touched) {
        if (touched.chatter.lock() == self) {
            touched.made = touched.made || made;
            return;
        }
    }
    _touched.push_back({self, made});
}

void GXChatStore::restoreTouched() {
    for (const Touched& touched : std::exchange(_touched, {})) {
        const auto chatter = touched.chatter.lock();
        if (!chatter) continue;
        if (!touched.made && chatter->rowId != 0) {
            QSqlQuery& query = prepared(
                QStringLiteral("SELECT %1 FROM Chatter WHERE z_id = ?").arg(QLatin1String(kChatterColumns)));
            bindAll(query, {chatter->rowId});
            if (exec(query, "reading a conversation again") && query.next()) {
                readChatter(query, *chatter);
                query.finish();
                continue;
            }
            query.finish();
        }
        // Not a row of the file (any more): the object holds no row id another row may get.
        forget(chatter->rowId);
        std::erase_if(_unsaved, [&](const std::shared_ptr<Chatter>& held) { return held == chatter; });
        chatter->rowId = 0;
        chatter->dirty = false;
    }
}

bool GXChatStore::hasChanges() const {
    if (_changes || !_unsaved.empty()) return true;
    for (const auto& weak : _chatters) {
        if (auto chatter = weak.lock(); chatter && chatter->dirty) return true;
    }
    return false;
}

bool GXChatStore::save() {
    bool ok = database().isOpen() && writeHeld();
    std::vector<std::shared_ptr<Chatter>> pending;
    pending.swap(_unsaved);
    for (const auto& chatter : pending) {
        if (chatter->rowId == 0 && chatter->f_id.isEmpty()) {
            _unsaved.push_back(chatter);  // not a partner yet
            continue;
        }
        if (!saveChatter(*chatter)) ok = false;
    }
    std::vector<std::weak_ptr<Chatter>> live;
    for (const auto& weak : _chatters) {
        const auto chatter = weak.lock();
        if (!chatter) continue;
        live.push_back(chatter);
        if (chatter->dirty && !saveChatter(*chatter)) ok = false;
    }
    _chatters = std::move(live);
    _changes = false;
    return ok;
}

// --- conversations ---

std::shared_ptr<Chatter> GXChatStore::liveChatter(qint64 rowId) {
    for (const auto& weak : _chatters) {
        if (auto chatter = weak.lock(); chatter && chatter->rowId == rowId) return chatter;
    }
    return nullptr;
}

void GXChatStore::forget(qint64 rowId) {
    std::erase_if(_chatters, [rowId](const std::weak_ptr<Chatter>& weak) {
        const auto chatter = weak.lock();
        return !chatter || chatter->rowId == rowId;
    });
}

void GXChatStore::readChatter(const QSqlQuery& q, Chatter& c) {
    c.rowId = q.value(0).toLongLong();
    c.f_id = q.value(1).toString();
    c.f_receiverId = q.value(2).toString();
    c.f_name = q.value(3).toString();
    c.f_iconUrl = q.value(4).toString();
    c.f_gender = q.value(5).toString();
    c.f_msgTime = readTime(q.value(6));
    c.f_unreadCount = q.value(7).toInt();
    c.f_hasClearHistory = q.value(8).toString();
    c.f_certifyURL = q.value(9).toString();
    c.f_certification = q.value(10).toBool();
    c.isShutup = q.value(11).toBool();
    c.isBlack = q.value(12).toBool();
    c.historyRead = q.value(13).toBool();
    c.dirty = false;
}

std::shared_ptr<Chatter> GXChatStore::rowToChatter(const QSqlQuery& q) {
    const qint64 rowId = q.value(0).toLongLong();
    // A row handed out earlier stays the same object, with its unsaved changes.
    if (auto live = liveChatter(rowId)) return live;
    auto c = std::make_shared<Chatter>();
    readChatter(q, *c);
    if (_chatters.size() >= 64) {
        std::erase_if(_chatters, [](const std::weak_ptr<Chatter>& weak) { return weak.expired(); });
    }
    _chatters.push_back(c);
    return c;
}

std::optional<QList<std::shared_ptr<Chatter>>> GXChatStore::selectChatters(const QString& tail,
                                                                           const QVariantList& values) {
    if (offFile("fetching conversations")) return std::nullopt;
    QList<std::shared_ptr<Chatter>> found;
    writeHeld();
    QSqlQuery& query =
        prepared(QStringLiteral("SELECT %1 FROM Chatter %2").arg(QLatin1String(kChatterColumns), tail));
    bindAll(query, values);
    if (!query.exec() && readFailed(query, "fetching conversations")) return std::nullopt;
    while (query.next()) found.append(rowToChatter(query));
    // A step that fails part way (a damaged page) ends the rows as the last one would.
    if (query.lastError().isValid() && readFailed(query, "fetching conversations")) return std::nullopt;
    query.finish();
    return found;
}

QList<std::shared_ptr<Chatter>> GXChatStore::conversations(const QString& partner, const QString& owner) {
    return selectChatters(QStringLiteral("WHERE f_id = ? AND f_receiverId = ? ORDER BY z_id"),
                          {partner, owner})
        .value_or(QList<std::shared_ptr<Chatter>>());
}

std::optional<std::shared_ptr<Chatter>> GXChatStore::lookUpConversation(const QString& partner,
                                                                        const QString& owner) {
    const std::pair<QString, QString> key{partner, owner};
    if (const auto it = _lastRows.constFind(key); it != _lastRows.cend() && (*it)->rowId != 0) return *it;
    const auto rows =
        selectChatters(QStringLiteral("WHERE f_id = ? AND f_receiverId = ? ORDER BY z_id"), {partner, owner});
    if (!rows) return std::nullopt;
    if (rows->isEmpty()) return std::shared_ptr<Chatter>();
    if (_lastRows.size() >= kRememberedRows) _lastRows.clear();
    _lastRows.insert(key, rows->last());
    return rows->last();
}

void GXChatStore::rememberSaved(Chatter& c, bool inserted) {
    const std::pair<QString, QString> key{c.f_id, c.f_receiverId};
    const auto it = _lastRows.find(key);
    if (it != _lastRows.end() && it->get() == &c) return;  // remembered under its own key
    // Under another key (its codes changed) or not at all: forget it, and the key's entry, whose
    // last row may now be this one.
    _lastRows.removeIf(
        [&c](const auto& entry) { return entry.value().get() == &c || entry.value()->rowId == c.rowId; });
    _lastRows.remove(key);
    // A new row is the key's last (row ids only grow).
    if (inserted) {
        if (auto self = c.weak_from_this().lock()) _lastRows.insert(key, self);
    }
}

std::optional<QList<std::shared_ptr<Chatter>>> GXChatStore::loadConversationList(const QString& owner) {
    return selectChatters(QStringLiteral("WHERE f_receiverId = ? AND f_id <> ? "
                                         "ORDER BY f_msgTime IS NULL, f_msgTime DESC, z_id DESC"),
                          {owner, QString::fromLatin1(Chatter::kRoomRelay)});
}

std::optional<QList<std::shared_ptr<Chatter>>> GXChatStore::loadChattersById(const QString& partner) {
    return selectChatters(QStringLiteral("WHERE f_id = ? ORDER BY z_id"), {partner});
}

std::shared_ptr<Chatter> GXChatStore::chatterByRow(qint64 rowId) {
    if (auto live = liveChatter(rowId)) return live;
    const auto rows = selectChatters(QStringLiteral("WHERE z_id = ?"), {rowId});
    return !rows || rows->isEmpty() ? nullptr : rows->first();
}

std::shared_ptr<Chatter> GXChatStore::newChatter() {
    auto chatter = std::make_shared<Chatter>();
    chatter->dirty = true;
    _unsaved.push_back(chatter);
    return chatter;
}

bool GXChatStore::joinStoredConversation(Chatter& c) {
    QSqlQuery& query = prepared(QStringLiteral("SELECT %1 FROM Chatter WHERE f_id = ? AND f_receiverId = ? "
                                               "ORDER BY z_id DESC LIMIT 1")
                                    .arg(QLatin1String(kChatterColumns)));
    bindAll(query, {c.f_id, c.f_receiverId});
    if (!exec(query, "looking for a partner's conversation")) return false;
    if (!query.next()) {
        const bool failed = query.lastError().isValid();
        query.finish();
        return !(failed && readFailed(query, "looking for a partner's conversation"));
    }
    Chatter stored;
    readChatter(query, stored);
    query.finish();
    // What this object was given counts; the row keeps the rest.
    const auto keep = [](QString& given, const QString& held) {
        if (given.isEmpty()) given = held;
    };
    keep(c.f_name, stored.f_name);
    keep(c.f_iconUrl, stored.f_iconUrl);
    if (c.f_gender == QLatin1String("0")) c.f_gender.clear();  // a new object's, unknown
    keep(c.f_gender, stored.f_gender);
    keep(c.f_hasClearHistory, stored.f_hasClearHistory);
    keep(c.f_certifyURL, stored.f_certifyURL);
    if (!c.f_msgTime) c.f_msgTime = stored.f_msgTime;
    if (c.f_unreadCount == 0) c.f_unreadCount = stored.f_unreadCount;
    c.f_certification = c.f_certification || stored.f_certification;
    c.isShutup = c.isShutup || stored.isShutup;
    c.isBlack = c.isBlack || stored.isBlack;
    c.historyRead = c.historyRead || stored.historyRead;
    c.rowId = stored.rowId;
    qCInfo(lcChatStore) << "a new conversation for a partner that has one takes its row" << c.rowId;
    return true;
}

bool GXChatStore::saveChatter(Chatter& c) {
    // The row is written whole, after what the batch holds of it.
    if (!writeHeld()) return false;
    // One conversation per partner and owner: a new one whose partner has one in the file is that.
    bool joined = false;
    if (c.rowId == 0 && !c.f_id.isEmpty()) {
        if (!joinStoredConversation(c)) return false;
        joined = c.rowId != 0;
    }
    QSqlQuery& query =
        c.rowId == 0
            ? prepared(QStringLiteral("INSERT INTO Chatter (f_id, f_receiverId, f_name, f_iconUrl, f_gender, "
                                      "f_msgTime, f_unreadCount, "
                                      "f_hasClearHistory, f_certifyURL, f_certification, isShutup, isBlack, "
                                      "f_historyRead) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
            : prepared(QStringLiteral(
                  "UPDATE Chatter SET f_id = ?, f_receiverId = ?, f_name = ?, f_iconUrl = ?, f_gender = ?, "
                  "f_msgTime = ?, f_unreadCount = ?, f_hasClearHistory = ?, f_certifyURL = ?, "
                  "f_certification = ?, "
                  "isShutup = ?, isBlack = ?, f_historyRead = ? WHERE z_id = ?"));
    QVariantList values{c.f_id,          c.f_receiverId,
                        c.f_name,        c.f_iconUrl,
                        c.f_gender,      optionalTime(c.f_msgTime),
                        c.f_unreadCount, c.f_hasClearHistory,
                        c.f_certifyURL,  c.f_certification,
                        c.isShutup,      c.isBlack,
                        c.historyRead};
    if (c.rowId != 0) values << c.rowId;
    bindAll(query, values);
    const bool inserted = c.rowId == 0;
    touch(c, inserted);
    if (!exec(query, "saving a conversation")) {
        if (joined) c.rowId = 0;  // still a new one: the next save looks again
        writeFailed();
        return false;
    }
    if (inserted) c.rowId = query.lastInsertId().toLongLong();
    if (inserted || joined) {
        std::erase_if(_unsaved, [&c](const std::shared_ptr<Chatter>& held) { return held.get() == &c; });
        const auto live = liveChatter(c.rowId);
        if (live && live.get() != &c) {
            // The row's object reads what was written.
            for (auto field : {&Chatter::f_id, &Chatter::f_receiverId, &Chatter::f_name, &Chatter::f_iconUrl,
                               &Chatter::f_gender, &Chatter::f_hasClearHistory, &Chatter::f_certifyURL})
                (*live).*field = c.*field;
            live->f_msgTime = c.f_msgTime;
            live->f_unreadCount = c.f_unreadCount;
            live->f_certification = c.f_certification;
            live->isShutup = c.isShutup;
            live->isBlack = c.isBlack;
            live->historyRead = c.historyRead;
            live->dirty = false;
        } else if (!live && !c.weak_from_this().expired()) {
            // The caller's shared object becomes the live one of its row.
            _chatters.push_back(c.weak_from_this());
        }
    }
    rememberSaved(c, inserted);
    c.dirty = false;
    return true;
}

bool GXChatStore::saveActivity(Chatter& c) {
    if (c.rowId == 0 || c.dirty) return saveChatter(c);
    touch(c, false);
    if (_batch) {
        Held& held = _held[c.rowId];
        held.activity = true;
        held.msgTime = c.f_msgTime;
        held.unreadCount = c.f_unreadCount;
        return true;
    }
    return writeActivity(c.rowId, c.f_msgTime, c.f_unreadCount);
}

bool GXChatStore::writeActivity(qint64 chatterRow, const std::optional<qint64>& msgTime, int unreadCount) {
    QSqlQuery& query =
        prepared(QStringLiteral("UPDATE Chatter SET f_msgTime = :v0, f_unreadCount = :v1 WHERE z_id = :v2"));
    bindNamed(query, QVariantList{optionalTime(msgTime), unreadCount, chatterRow});
    // A conversation that is no row fails, as its summary does.
    return exec(query, "saving a conversation's activity") && query.numRowsAffected() == 1;
}

bool GXChatStore::writeActivityAndSummary(qint64 chatterRow, const std::optional<qint64>& msgTime,
                                          int unreadCount, const LatterstMsg& s) {
    QSqlQuery& query = prepared(QStringLiteral(
        "UPDATE Chatter SET f_msgTime = :v1, f_unreadCount = :v2, l_present = 1, l_msgType = :v3, "
        "l_msgContent = :v4, l_msgTime = :v5, l_recvTime = :v6, l_senderId = :v7 WHERE z_id = :v0"));
    bindNamed(query, QVariantList{chatterRow, optionalTime(msgTime), unreadCount, s.m_msgType, s.m_msgContent,
                                  optionalTime(s.m_msgTime), optionalTime(s.m_recvTime), s.m_senderId});
    return exec(query, "saving a conversation's activity") && query.numRowsAffected() == 1;
}

bool GXChatStore::deleteConversation(Chatter& chatter) {
    if (chatter.rowId == 0) return true;
    if (!writeHeld()) return false;
    QStringList mediaFiles;
    qint64 newestMessage = 0;
    const bool ok = transaction([&] {
        QSqlQuery newest(database());
        newest.prepare(QStringLiteral("SELECT ifnull(max(z_id), 0) FROM ChatMsg WHERE chatter = ?"));
        newest.addBindValue(nonNull(chatter.rowId));
        if (!exec(newest, "finding the newest message") || !newest.next()) return false;
        newestMessage = newest.value(0).toLongLong();
        QSqlQuery query(database());
        query.prepare(
            QStringLiteral("SELECT m_msgContent FROM ChatMsg WHERE chatter = ? AND m_msgType <> '1'"));
        query.addBindValue(nonNull(chatter.rowId));
        if (!exec(query, "listing media")) return false;
        while (query.next()) mediaFiles << query.value(0).toString();
        for (const char* statement :
             {"DELETE FROM ChatMsg WHERE chatter = ?", "DELETE FROM Chatter WHERE z_id = ?"}) {
            QSqlQuery del(database());
            del.prepare(QString::fromLatin1(statement));
            del.addBindValue(nonNull(chatter.rowId));
            if (!exec(del, "deleting a conversation")) return false;
        }
        return true;
    });
    if (!ok) return false;
    _deletedMessageRow = std::max(_deletedMessageRow, newestMessage);
    // The files go once the rows are gone: a failed delete never leaves messages without media.
    for (const QString& url : mediaFiles) {
        if (!url.isEmpty()) GXFileManager::deleteChatFile(QUrl(url));
    }
    forget(chatter.rowId);
    const qint64 gone = chatter.rowId;
    _lastRows.removeIf(
        [&](const auto& entry) { return entry.value().get() == &chatter || entry.value()->rowId == gone; });
    chatter.rowId = 0;
    chatter.dirty = false;
    return true;
}

int GXChatStore::unreadTotal(const QString& owner) {
    writeHeld();
    QSqlQuery query(database());
    query.prepare(QStringLiteral(
        "SELECT ifnull(sum(f_unreadCount), 0) FROM Chatter WHERE f_receiverId = ? AND f_id <> ?"));
    query.addBindValue(nonNull(owner));
    query.addBindValue(nonNull(QString::fromLatin1(Chatter::kRoomRelay)));
    if (!exec(query, "counting unread") || !query.next()) return 0;
    int total = query.value(0).toInt();
    // Unsaved counts of live rows count as they are now.
    for (const auto& weak : _chatters) {
        const auto c = weak.lock();
        if (!c || !c->dirty || c->f_receiverId != owner) continue;
        QSqlQuery stored(database());
        stored.prepare(QStringLiteral("SELECT f_unreadCount FROM Chatter WHERE z_id = ?"));
        stored.addBindValue(nonNull(c->rowId));
        if (stored.exec() && stored.next()) total += c->f_unreadCount - stored.value(0).toInt();
    }
    return total;
}

// --- summaries ---

std::optional<LatterstMsg> GXChatStore::latestMessage(const Chatter& chatter) {
    if (chatter.rowId == 0) return std::nullopt;
    writeHeld();
    QSqlQuery query(database());
    query.prepare(
        QStringLiteral("SELECT z_id, l_msgType, l_msgContent, l_msgTime, l_recvTime, l_senderId "
                       "FROM Chatter WHERE z_id = ? AND l_present"));
    query.addBindValue(nonNull(chatter.rowId));
    if (!query.exec() && readFailed(query, "fetching a summary")) return std::nullopt;
    if (!query.next()) return std::nullopt;
    LatterstMsg summary;
    summary.rowId = query.value(0).toLongLong();
    summary.m_msgType = query.value(1).toString();
    summary.m_msgContent = query.value(2).toString();
    summary.m_msgTime = readTime(query.value(3));
    summary.m_recvTime = readTime(query.value(4));
    summary.m_senderId = query.value(5).toString();
    return summary;
}

bool GXChatStore::replaceLatestMessage(const Chatter& chatter, const LatterstMsg& s) {
    if (chatter.rowId == 0) return false;
    if (_batch) {
        _held[chatter.rowId].summary = s;
        return true;
    }
    return writeSummary(chatter.rowId, s);
}

bool GXChatStore::writeSummary(qint64 chatterRow, const LatterstMsg& s) {
    QSqlQuery& query = prepared(QStringLiteral(
        "UPDATE Chatter SET l_present = 1, l_msgType = :v1, l_msgContent = :v2, l_msgTime = :v3, "
        "l_recvTime = :v4, l_senderId = :v5 WHERE z_id = :v0"));
    bindNamed(query, QVariantList{chatterRow, s.m_msgType, s.m_msgContent, optionalTime(s.m_msgTime),
                                  optionalTime(s.m_recvTime), s.m_senderId});
    // A summary of a conversation that is no row fails, and with it the batch it was written in.
    return exec(query, "replacing a summary") && query.numRowsAffected() == 1;
}

bool GXChatStore::removeLatestMessage(const Chatter& chatter) {
    if (!writeHeld()) return false;
    QSqlQuery query(database());
    query.prepare(QStringLiteral(
        "UPDATE Chatter SET l_present = 0, l_msgType = '', l_msgContent = '', l_msgTime = NULL, "
        "l_recvTime = NULL, l_senderId = '' WHERE z_id = ?"));
    query.addBindValue(nonNull(chatter.rowId));
    return exec(query, "removing a summary");
}

// --- ChatStoreAccess ---

std::optional<QList<std::shared_ptr<ChatPartnerRecord>>> GXChatStore::fetchChatters(const QString& code) {
    // Off its file the store cannot say whether the partner is known.
    if (offFile("fetching partners")) return std::nullopt;
    QList<std::shared_ptr<ChatPartnerRecord>> found;
    // New rows not written yet answer too, so a look-up right after an insert finds it.
    for (const auto& chatter : _unsaved) {
        if (chatter->f_id == code && !code.isEmpty()) found.append(chatter);
    }
    QSqlQuery probe(database());
    if (!probe.exec(QStringLiteral("SELECT 1 FROM Chatter LIMIT 0"))) return std::nullopt;
    for (const auto& chatter : chattersById(code)) found.append(chatter);
    return found;
}

std::shared_ptr<ChatPartnerRecord> GXChatStore::insertChatter() {
    _changes = true;
    return newChatter();
}

int GXChatStore::countUnreadCircleMessages(const QString& circleId) {
    QSqlQuery query(database());
    query.prepare(QStringLiteral(
        "SELECT count(*) FROM ChatMsg WHERE m_circleId = ? AND m_circleId <> '' AND m_flagRead = 0"));
    query.addBindValue(nonNull(circleId));
    if (!query.exec() || !query.next()) return 0;
    return query.value(0).toInt();
}
