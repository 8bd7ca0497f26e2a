#include "chat/GXChatStore.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>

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

bool GXChatStore::save() {
    // Rows are written as they are changed; saving only closes the pending set.
    if (!_changes) return true;
    _changes = false;
    return database().isOpen();
}
