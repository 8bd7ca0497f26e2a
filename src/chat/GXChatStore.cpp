#include "chat/GXChatStore.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

Q_LOGGING_CATEGORY(lcChatStore, "campus.chat.store")

namespace {

QString nextConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("moraq-%1").arg(++counter);
}

// The tables of the store. Columns are those the application reads; the chat screens add theirs.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS Chatter (f_id TEXT PRIMARY KEY, f_name TEXT, f_iconUrl TEXT, "
    "f_certifyURL TEXT, f_unread INTEGER DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS ChatMsg (m_id INTEGER PRIMARY KEY AUTOINCREMENT, m_fid TEXT, "
    "m_circleId TEXT, m_content TEXT, m_type INTEGER DEFAULT 0, m_time REAL, m_flagRead INTEGER DEFAULT 0, "
    "m_outgoing INTEGER DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS LatterstMsg (l_fid TEXT PRIMARY KEY, l_content TEXT, l_time REAL)",
};

}  // namespace

// A conversation partner of the store; setters mark it for the next save.
class GXChatterRecord final : public ChatPartnerRecord {
public:
    QString fId() const override { return _fId; }
    void setFId(const QString& code) override { set(_fId, code); }
    QString name() const override { return _name; }
    void setName(const QString& name) override { set(_name, name); }
    QString iconUrl() const override { return _iconUrl; }
    void setIconUrl(const QString& url) override { set(_iconUrl, url); }
    QString certifyURL() const override { return _certifyURL; }
    void setCertifyURL(const QString& url) override { set(_certifyURL, url); }

    bool dirty = false;
    // The user code the row was stored under (empty for a record not written yet).
    QString storedId;

private:
    void set(QString& field, const QString& value) {
        if (field == value) return;
        field = value;
        dirty = true;
    }
    QString _fId, _name, _iconUrl, _certifyURL;
};

GXChatStore::GXChatStore(const QString& path) : _path(path), _connection(nextConnectionName()) {
    if (openAt(path)) {
        _persistent = true;
        return;
    }
    // Damaged or incompatible: start again with an empty store.
    QSqlDatabase::database(_connection, false).close();
    QFile::remove(path);
    _recreated = true;
    if (openAt(path)) {
        _persistent = true;
        return;
    }
    qCWarning(lcChatStore) << "the chat store cannot be opened at" << path
                           << "- chat history of this run is kept in memory only";
    QSqlDatabase::database(_connection, false).close();
    openAt(QStringLiteral(":memory:"));
}

GXChatStore::~GXChatStore() {
    {
        QSqlDatabase db = QSqlDatabase::database(_connection, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(_connection);
}

QSqlDatabase GXChatStore::database() const { return QSqlDatabase::database(_connection, false); }

bool GXChatStore::openAt(const QString& databaseName) {
    QSqlDatabase db = QSqlDatabase::contains(_connection) ? QSqlDatabase::database(_connection, false)
                                                          : QSqlDatabase::addDatabase("QSQLITE", _connection);
    db.setDatabaseName(databaseName);
    if (!db.open()) {
        qCWarning(lcChatStore) << "open failed:" << db.lastError().text();
        return false;
    }
    return createSchema();
}

bool GXChatStore::createSchema() {
    QSqlDatabase db = database();
    QSqlQuery query(db);
    // A file that is not an SQLite database fails on its first read.
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        qCWarning(lcChatStore) << "not a chat store:" << query.lastError().text();
        return false;
    }
    for (const char* statement : kSchema) {
        if (!query.exec(QString::fromLatin1(statement))) {
            qCWarning(lcChatStore) << "schema failed:" << query.lastError().text();
            return false;
        }
    }
    // A table of the same name from another format lacks our columns.
    if (!query.exec(QStringLiteral("SELECT f_id, f_name, f_iconUrl, f_certifyURL FROM Chatter LIMIT 0")) ||
        !query.exec(QStringLiteral("SELECT m_circleId, m_flagRead FROM ChatMsg LIMIT 0"))) {
        qCWarning(lcChatStore) << "incompatible chat store:" << query.lastError().text();
        return false;
    }
    return true;
}

bool GXChatStore::hasChanges() const {
    if (_changes) return true;
    for (const auto& weak : _records) {
        if (auto record = weak.lock(); record && record->dirty) return true;
    }
    return false;
}

bool GXChatStore::save() {
    bool ok = database().isOpen();
    std::vector<std::weak_ptr<GXChatterRecord>> live;
    for (const auto& weak : _records) {
        const auto record = weak.lock();
        if (!record) continue;
        live.push_back(record);
        if (record->dirty && !record->fId().isEmpty()) {
            if (writeRecord(*record)) {
                record->dirty = false;
                record->storedId = record->fId();
            } else {
                ok = false;
            }
        }
    }
    _records = std::move(live);
    _changes = false;
    return ok;
}

bool GXChatStore::writeRecord(const GXChatterRecord& record) {
    QSqlDatabase db = database();
    QSqlQuery query(db);
    if (!record.storedId.isEmpty() && record.storedId != record.fId()) {
        query.prepare(QStringLiteral("DELETE FROM Chatter WHERE f_id = ?"));
        query.addBindValue(record.storedId);
        query.exec();
    }
    query.prepare(QStringLiteral(
        "INSERT INTO Chatter (f_id, f_name, f_iconUrl, f_certifyURL) VALUES (?, ?, ?, ?) "
        "ON CONFLICT(f_id) DO UPDATE SET f_name = excluded.f_name, f_iconUrl = excluded.f_iconUrl, "
        "f_certifyURL = excluded.f_certifyURL"));
    query.addBindValue(record.fId());
    query.addBindValue(record.name());
    query.addBindValue(record.iconUrl());
    query.addBindValue(record.certifyURL());
    if (!query.exec()) {
        qCWarning(lcChatStore) << "saving a chat partner failed:" << query.lastError().text();
        return false;
    }
    return true;
}

std::shared_ptr<GXChatterRecord> GXChatStore::liveRecord(const QString& code) {
    for (const auto& weak : _records) {
        if (auto record = weak.lock(); record && record->fId() == code) return record;
    }
    return nullptr;
}

std::optional<QList<std::shared_ptr<ChatPartnerRecord>>> GXChatStore::fetchChatters(const QString& code) {
    QList<std::shared_ptr<ChatPartnerRecord>> found;
    // Records handed out earlier stay the same objects, with their unsaved changes.
    if (auto record = liveRecord(code)) {
        found.append(record);
        return found;
    }
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT f_id, f_name, f_iconUrl, f_certifyURL FROM Chatter WHERE f_id = ?"));
    query.addBindValue(code);
    if (!query.exec()) {
        qCWarning(lcChatStore) << "fetching chat partners failed:" << query.lastError().text();
        return std::nullopt;
    }
    while (query.next()) {
        auto record = std::make_shared<GXChatterRecord>();
        record->setFId(query.value(0).toString());
        record->setName(query.value(1).toString());
        record->setIconUrl(query.value(2).toString());
        record->setCertifyURL(query.value(3).toString());
        record->dirty = false;
        record->storedId = record->fId();
        _records.push_back(record);
        found.append(record);
    }
    return found;
}

std::shared_ptr<ChatPartnerRecord> GXChatStore::insertChatter() {
    auto record = std::make_shared<GXChatterRecord>();
    record->dirty = true;
    _records.push_back(record);
    _changes = true;
    return record;
}

int GXChatStore::countUnreadCircleMessages(const QString& circleId) {
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT count(*) FROM ChatMsg WHERE m_circleId = ? AND m_flagRead = 0"));
    query.addBindValue(circleId);
    if (!query.exec() || !query.next()) return 0;
    return query.value(0).toInt();
}
