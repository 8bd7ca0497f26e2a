#pragma once

// What the chat store's sources share: the columns a new message names, and how values are bound
// to the store's statements and read back. Only the store's own sources include it; the helpers
// are inline, as the hot paths of a received message call them for every value.
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace chatstore {

// The names of messageColumns(), in its order.
inline constexpr const char* kInsertedColumns[] = {
    "chatter",     "sender",     "m_msgType",       "m_msgContent", "m_fid",       "m_msgTime",
    "m_recvTime",  "m_senderId", "m_audioDuration", "m_needUpload", "isHello",     "m_circleId",
    "m_isManager", "m_flagRead", "m_productCode",   "smType",       "smParseType", "smTitle",
    "smContent",   "smImageurl", "smURL",           "smFans",       "smMembers",   "smPosts",
    "planeData",   "m_stanzaId"};

// The same names, comma-separated.
inline QString insertedColumnList() {
    QStringList names;
    for (const char* name : kInsertedColumns) names << QLatin1String(name);
    return names.join(QStringLiteral(", "));
}

inline QVariant optionalTime(const std::optional<qint64>& time) {
    return time ? QVariant::fromValue(*time) : QVariant(QMetaType::fromType<qint64>());
}

// Text is stored as text, never NULL: a null QString binds as the empty string.
inline QVariant nonNull(const QVariant& value) {
    if (value.typeId() == QMetaType::QString && value.toString().isNull()) return QStringLiteral("");
    if (value.typeId() == QMetaType::QByteArray && value.toByteArray().isNull()) return QByteArray("");
    return value;
}

inline QVariant rowOrNull(qint64 row) {
    return row > 0 ? QVariant::fromValue(row) : QVariant(QMetaType::fromType<qint64>());
}

inline std::optional<qint64> readTime(const QVariant& value) {
    if (value.isNull()) return std::nullopt;
    return value.toLongLong();
}

// SQLite's result code of a failed call (0 when there is none).
inline int resultCode(const QSqlError& error) { return error.nativeErrorCode().toInt(); }

inline void bindAll(QSqlQuery& query, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) query.bindValue(i, nonNull(values[i]));
}

// The statements a received message runs name their values ":v0", ":v1", ...: Qt binds a named
// value with one look-up, where a value by position has its name formatted again each time.
inline constexpr int kNamedValues = 32;
inline const QString& valueName(int i) {
    static const QList<QString> names = [] {
        QList<QString> list;
        for (int n = 0; n < kNamedValues; ++n) list << QStringLiteral(":v%1").arg(n);
        return list;
    }();
    return names[i];
}

inline void bindNamed(QSqlQuery& query, const QVariantList& values) {
    Q_ASSERT(values.size() <= kNamedValues);
    for (int i = 0; i < values.size(); ++i) query.bindValue(valueName(i), nonNull(values[i]));
}

}  // namespace chatstore
