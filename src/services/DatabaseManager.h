#pragma once

#include "services/GXDistrict.h"
#include "services/GXUserCenterProvinceModel.h"
#include "services/GXUserCenterSchoolModel.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class ChatPartnerRecord;
class ChatStoreAccess;

// The read-only district and school database ("citys.sqlite" among the resources), and three
// look-ups on the chat store.
//
// Queries bind their values; a search text matches literally (its "%", "_" and "\" are not
// wildcards). A database that cannot be opened, or a failing query, gives empty lists.
class DatabaseManager final {
public:
    // The application context's database, opened on first use.
    static DatabaseManager& sharedDataManagerInstance();

    // Opens the database file read-only.
    explicit DatabaseManager(const QString& path);
    ~DatabaseManager();
    DatabaseManager(const DatabaseManager&) = delete;
    DatabaseManager& operator=(const DatabaseManager&) = delete;

    QSqlDatabase getDatabase() const;
    bool isOpen() const;

    // Every province-level district, in database order, without schools.
    QList<GXUserCenterProvinceModel> provinces() const;
    // The schools of a district ordered by school code (no logo URL); nullopt for an empty code.
    std::optional<QList<GXUserCenterSchoolModel>> schoolsWithProvinceid(const QString& code) const;
    // The schools whose name contains the text, in database order (no logo URL); nullopt for an
    // empty text.
    std::optional<QList<GXUserCenterSchoolModel>> schoolsWithSearchString(const QString& text) const;
    // Every district in database order, without sub-districts attached.
    QList<std::shared_ptr<GXDistrict>> districts() const;
    // Every province with its schools (ordered by code, with logo URLs), each archived.
    QList<QByteArray> provincesAndSchools() const;
    // The province 110000 with its schools, archived.
    QList<QByteArray> getBeijingSchools() const;
    // The matching schools (with logo URLs) under their provinces; nullopt for an empty text.
    std::optional<QList<GXUserCenterProvinceModel>> provincesAndSchoolsWithSearchString(
        const QString& text) const;

    // The chat store the look-ups below use (not owned, kept by the application context); nullptr
    // until the store is up.
    static void setChatStore(ChatStoreAccess* store);
    // The partner with the user code (the last one when several match); a new one, inserted and
    // saved, when there is none. nullptr without a store or when the fetch failed.
    static std::shared_ptr<ChatPartnerRecord> getSpecificUserById(const QString& code);
    // The partner of "codeUser": a known one gets "nameUser", "iconUser" and "userCertifyUrl"
    // (not saved); a new one is inserted with them and saved.
    static std::shared_ptr<ChatPartnerRecord> getSpecificUser(const QVariantMap& user);
    // Unread chat-room messages of the circle.
    static qint32 getCircleMsgUnread(const QString& circleId);

    // "%", "_" and "\" of a LIKE pattern escaped with "\".
    static QString escapeLike(const QString& text);

private:
    QList<GXUserCenterSchoolModel> querySchools(const QString& sql, const QVariantList& values,
                                                bool withIcon) const;
    QList<GXUserCenterProvinceModel> queryProvinces(const QString& sql, const QVariantList& values) const;

    QString _connection;
};
