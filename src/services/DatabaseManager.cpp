/*
 * Reads districts and schools from a read-only SQLite file and looks up partners and unread counts
 * in the chat store. Most list queries pass through querySchools() or queryProvinces(), which give
 * SQL and bound values to eachRow() and build one model per row; districts() runs its own query
 * and tests columns for null. The connection lives in Qt's registry under _connection and must be
 * used on the thread that created it. The chat look-ups are static and do not touch SQLite.
 */
#include "services/DatabaseManager.h"

#include "services/ApplicationContext.h"
#include "services/ChatStoreAccess.h"
#include "services/GXBuildManager.h"
#include "services/ServiceResources.h"

#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <atomic>
#include <functional>
#include <initializer_list>

Q_LOGGING_CATEGORY(lcDatabase, "campus.services.database")

namespace {

// Asks the context on each call, so a store set or replaced later is seen by the next look-up.
ChatStoreAccess* currentChatStore() { return ApplicationContext::current().chatStore(); }

// Runs a read query with its bound values and hands each row's values of the named columns, as text
// in the order named (empty for a column the result lacks). Nothing when the database is closed; a
// failing query is logged and gives no rows.
void eachRow(const QSqlDatabase& db, const QString& sql, const QVariantList& values,
             std::initializer_list<const char*> columns,
             const std::function<void(const QStringList& row)>& onRow) {
    if (!db.isOpen()) return;
    QSqlQuery query(db);
    // The rows are walked once from first to last, so the driver need not cache them.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        qCInfo(lcDatabase) << "query failed:" << query.lastError().text();
        return;
    }
    for (const QVariant& value : values) query.addBindValue(value);
    if (!query.exec()) {
        qCInfo(lcDatabase) << "query failed:" << query.lastError().text();
        return;
    }
    // Positions are resolved once before the loop. A missing column gets -1 and still fills its
    // place in the row, so row[i] keeps matching the i-th name.
    QList<int> indexes;
    const QSqlRecord record = query.record();
    for (const char* name : columns) indexes << record.indexOf(name);
    QStringList row;
    while (query.next()) {
        // The same list is refilled for each record, so onRow must copy what it wants to keep.
        row.clear();
        for (const int index : indexes) row << (index < 0 ? QString() : query.value(index).toString());
        onRow(row);
    }
}

// The last partner with the user code, else a new one inserted with it (inserted is then true and
// the store unsaved); nullptr without a store or when the fetch failed.
std::shared_ptr<ChatPartnerRecord> findOrInsertChatter(const QString& code, bool& inserted) {
    // Set before any return, because getSpecificUserById() tests it without looking at the
    // partner.
    inserted = false;
    ChatStoreAccess* store = currentChatStore();
    if (!store) return nullptr;
    const auto found = store->fetchChatters(code);
    // A failed fetch is kept apart from an empty one: inserting here could duplicate a partner
    // that exists but could not be read.
    if (!found) {
        qCInfo(lcDatabase) << "Fetch error";
        return nullptr;
    }
    if (!found->isEmpty()) return found->last();
    auto partner = store->insertChatter();
    if (!partner) return nullptr;
    partner->setFId(code);
    inserted = true;
    return partner;
}

}  // namespace

DatabaseManager& DatabaseManager::sharedDataManagerInstance() {
    return ApplicationContext::current().database();
}

DatabaseManager::DatabaseManager(const QString& path) {
    static std::atomic<int> counter{0};
    // Qt's connection names are process-wide, and adding a name again replaces the earlier
    // connection. Each instance therefore draws its own number: campus-citys-1, then
    // campus-citys-2. The atomic counter keeps the numbers distinct across threads.
    _connection = QString("campus-citys-%1").arg(++counter);
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", _connection);
    db.setDatabaseName(path);
    // Options count only when set before open(). Opened read-only, a missing file is an error
    // instead of being created as an empty database.
    db.setConnectOptions("QSQLITE_OPEN_READONLY");
    // An empty path is never opened, as SQLite would take it for a temporary database. After a
    // failure the object stays usable: isOpen() is false and the queries give empty lists.
    if (path.isEmpty() || !db.open()) qCWarning(lcDatabase) << "can not open db";
}

DatabaseManager::~DatabaseManager() {
    {
        // The inner block ends the life of db before removeDatabase(), which must not run while a
        // handle to the connection exists.
        QSqlDatabase db = QSqlDatabase::database(_connection, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(_connection);
}

// The false keeps the look-up from trying to open the connection again, so a failed open is not
// retried with each query.
QSqlDatabase DatabaseManager::getDatabase() const { return QSqlDatabase::database(_connection, false); }

bool DatabaseManager::isOpen() const { return getDatabase().isOpen(); }

// The backslash is escaped too, otherwise one in the text would escape the character after it. For
// example 50%_a becomes 50\%\_a. The result fits only a LIKE that declares the backslash as its
// escape character.
QString DatabaseManager::escapeLike(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == '\\' || c == '%' || c == '_') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

QList<GXUserCenterSchoolModel> DatabaseManager::querySchools(const QString& sql, const QVariantList& values,
                                                             bool withIcon) const {
    QList<GXUserCenterSchoolModel> schools;
    // Asked for once per query, not per row, and not at all when no logo is wanted.
    const QString host = withIcon ? GXBuildManager::mainHost() : QString();
    // The row indexes in the block follow the order of this list; a column put in the middle
    // shifts them.
    eachRow(getDatabase(), sql, values, {"CODE_SCHOOL", "NAME_SCHOOL", "CODE_DISTRICT", "LOGOSRC"},
            [&](const QStringList& row) {
                GXUserCenterSchoolModel school;
                school.mdlCodeSchool = row[0];
                school.mdlNameSchool = row[1];
                school.mdlCodeDistrict = row[2];
                if (withIcon) school.mdlIconUrl = host + row[3];
                schools << school;
            });
    return schools;
}

QList<GXUserCenterProvinceModel> DatabaseManager::queryProvinces(const QString& sql,
                                                                 const QVariantList& values) const {
    QList<GXUserCenterProvinceModel> provinces;
    eachRow(getDatabase(), sql, values, {"NAME_DISTRICT", "CODE_DISTRICT"}, [&](const QStringList& row) {
        GXUserCenterProvinceModel province;
        province.mdlName = row[0];
        province.mdlCode = row[1];
        provinces << province;
    });
    return provinces;
}

QList<GXUserCenterProvinceModel> DatabaseManager::provinces() const {
    return queryProvinces("select * from t_code_district where LEV_DISTRICT = 1", {});
}

std::optional<QList<GXUserCenterSchoolModel>> DatabaseManager::schoolsWithProvinceid(
    const QString& code) const {
    // nullopt means that nothing was asked for; an empty list means no school was found or the
    // query failed.
    if (code.isEmpty()) return std::nullopt;
    return querySchools("select * from t_code_school where (CODE_DISTRICT = ?) order by code_school", {code},
                        false);
}

std::optional<QList<GXUserCenterSchoolModel>> DatabaseManager::schoolsWithSearchString(
    const QString& text) const {
    if (text.isEmpty()) return std::nullopt;
    // The outer percent signs are the only wildcards: a_b is bound as %a\_b%. The doubled
    // backslash in the literal reaches SQLite as a single one.
    return querySchools("select * from t_code_school where NAME_SCHOOL like ? escape '\\'",
                        {"%" + escapeLike(text) + "%"}, false);
}

QList<std::shared_ptr<GXDistrict>> DatabaseManager::districts() const {
    QList<std::shared_ptr<GXDistrict>> districts;
    const QSqlDatabase db = getDatabase();
    if (!db.isOpen()) return districts;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral(
            "SELECT code_district, name_district, lev_district, code_parent FROM t_code_district")) ||
        !query.exec()) {
        qCInfo(lcDatabase) << "query failed:" << query.lastError().text();
        return districts;
    }
    while (query.next()) {
        auto district = std::make_shared<GXDistrict>();
        // Going through toInt() gives the code in plain decimal form; a null or non-numeric value
        // becomes "0".
        district->code = QString::number(query.value(0).toInt());
        // A null name or parent code is not assigned, so the member stays as GXDistrict's
        // construction left it.
        if (!query.value(1).isNull()) district->name = query.value(1).toString();
        district->level = query.value(2).toUInt();
        if (!query.value(3).isNull()) district->parentcode = query.value(3).toString();
        districts << district;
    }
    return districts;
}

QList<QByteArray> DatabaseManager::provincesAndSchools() const {
    QList<QByteArray> archives;
    // The loop works on a copy of each province, fills in its schools with one more query and
    // archives it at once; the schools must be set before archivedData().
    for (GXUserCenterProvinceModel province : provinces()) {
        province.mdlSchoolList =
            querySchools("select * from t_code_school where (CODE_DISTRICT = ?) order by code_school",
                         {province.mdlCode}, true);
        archives << province.archivedData();
    }
    return archives;
}

QList<QByteArray> DatabaseManager::getBeijingSchools() const {
    QList<QByteArray> archives;
    // Unlike provincesAndSchools(), the school query here has no order clause, so the schools come
    // as the database yields them.
    for (GXUserCenterProvinceModel province : queryProvinces(
             "select * from t_code_district where LEV_DISTRICT = 1 and CODE_DISTRICT = 110000", {})) {
        province.mdlSchoolList =
            querySchools("select * from t_code_school where (CODE_DISTRICT = ?)", {province.mdlCode}, true);
        archives << province.archivedData();
    }
    return archives;
}

std::optional<QList<GXUserCenterProvinceModel>> DatabaseManager::provincesAndSchoolsWithSearchString(
    const QString& text) const {
    if (text.isEmpty()) return std::nullopt;
    // Works from the schools up: find the matches, collect their distinct district codes, fetch
    // just those provinces, then hang each school under its own.
    const QList<GXUserCenterSchoolModel> schools =
        querySchools("select * from t_code_school where NAME_SCHOOL like ? escape '\\'",
                     {"%" + escapeLike(text) + "%"}, true);
    QStringList codes;
    for (const auto& school : schools) {
        if (!codes.contains(school.mdlCodeDistrict)) codes << school.mdlCodeDistrict;
    }
    // No match ends the search here with an empty list, which callers can tell from the nullopt of
    // an empty text.
    if (codes.isEmpty()) return QList<GXUserCenterProvinceModel>();
    QStringList marks;
    QVariantList values;
    // One mark per code keeps the values bound instead of spliced into the SQL: two distinct codes
    // give "in (?, ?)".
    for (const QString& code : codes) {
        marks << "?";
        values << code;
    }
    QList<GXUserCenterProvinceModel> provinces =
        queryProvinces("select * from t_code_district where LEV_DISTRICT = 1 and (CODE_DISTRICT in (" +
                           marks.join(", ") + "))",
                       values);
    // With the schools in the outer loop each province keeps them in query order. A school whose
    // district is not among the fetched level 1 rows is left out.
    for (const auto& school : schools) {
        for (auto& province : provinces) {
            if (province.mdlCode == school.mdlCodeDistrict) province.mdlSchoolList << school;
        }
    }
    return provinces;
}

void DatabaseManager::setChatStore(ChatStoreAccess* store) {
    ApplicationContext::current().setChatStore(store);
}

std::shared_ptr<ChatPartnerRecord> DatabaseManager::getSpecificUserById(const QString& code) {
    bool inserted = false;
    auto partner = findOrInsertChatter(code, inserted);
    // inserted is true only if a store was found and gave a record, so the store is not tested for
    // null again.
    if (inserted) currentChatStore()->save();
    return partner;
}

std::shared_ptr<ChatPartnerRecord> DatabaseManager::getSpecificUser(const QVariantMap& user) {
    bool inserted = false;
    auto partner = findOrInsertChatter(user.value("codeUser").toString(), inserted);
    if (!partner) return nullptr;
    // The three fields are overwritten for known partners too; a key that user lacks writes an
    // empty text.
    partner->setName(user.value("nameUser").toString());
    partner->setIconUrl(user.value("iconUser").toString());
    partner->setCertifyURL(user.value("userCertifyUrl").toString());
    // Saving waits until the fields are set, so a new partner is stored together with them.
    if (inserted) currentChatStore()->save();
    return partner;
}

qint32 DatabaseManager::getCircleMsgUnread(const QString& circleId) {
    ChatStoreAccess* store = currentChatStore();
    // Without a store the answer is 0, the same as for a circle with nothing unread.
    return store ? qint32(store->countUnreadCircleMessages(circleId)) : 0;
}
