/*
 * Builds the maps that become chat packets and reads values back out of received ones. The private
 * and room builders fill in their own fields, then share two helpers for device facts and
 * position. toText() turns a finished map into JSON and parse() does the reverse. The readers
 * text(), integer() and timestampMs() accept a value whether it was sent as a string or as a
 * number.
 */
#include "chat/GXChatBody.h"

#include "platform/DeviceInfo.h"
#include "services/GXBuildManager.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Inserts into the caller's map. "operator" is there even when carrier() finds no known name; its
// value is then empty.
void addClientFacts(QVariantMap& body) {
    const auto& device = pf::DeviceInfo::shared();
    body.insert(QStringLiteral("numVersion"), device.bundleVersion());
    body.insert(QStringLiteral("platform"), QStringLiteral("iphone"));
    body.insert(QStringLiteral("operator"), GXChatBody::carrier());
    body.insert(QStringLiteral("os"),
                QStringLiteral("%1 %2").arg(device.systemName(), device.systemVersion()));
}

// "%f" writes six decimals: 31.2304 becomes "31.230400", and an unknown position "0.000000".
void addLocation(QVariantMap& body, GXChatBody::Location location) {
    body.insert(QStringLiteral("latitude"), QString::asprintf("%f", location.latitude));
    body.insert(QStringLiteral("longitude"), QString::asprintf("%f", location.longitude));
}

}  // namespace

QVariantMap GXChatBody::privateMessage(const QString& type, const QString& message, const QString& audioTime,
                                       Location location) {
    QVariantMap body{
        {"type", type}, {"message", message}, {"codeProduct", GXBuildManager::tarvelProductCode()}};
    // For the other types audioTime is dropped, whatever the caller passed.
    if (type == QLatin1String("3")) body.insert(QStringLiteral("audioTime"), audioTime);
    addClientFacts(body);
    addLocation(body, location);
    return body;
}

QVariantMap GXChatBody::roomMessage(const QString& type, const QString& message, const QString& audioTime,
                                    const QString& circleId, Location location) {
    QVariantMap body{{"type", type}, {"message", message}, {"idCircle", circleId}};
    // Text takes the short form; the position is still added below for every type.
    if (type == QLatin1String("1")) {
        body.insert(QStringLiteral("codeProduct"), QStringLiteral("102"));
    } else {
        body.insert(QStringLiteral("codeProduct"), GXBuildManager::tarvelProductCode());
        addClientFacts(body);
        if (type == QLatin1String("3")) body.insert(QStringLiteral("audioTime"), audioTime);
    }
    addLocation(body, location);
    return body;
}

QVariantMap GXChatBody::roomJoin(const QString& circleId) {
    return {{"type", "101"}, {"codeProduct", "102"}, {"idCircle", circleId}};
}

// Differs from roomJoin() in the type alone; codeProduct is "102" in both.
QVariantMap GXChatBody::roomQuit(const QString& circleId) {
    return {{"type", "102"}, {"codeProduct", "102"}, {"idCircle", circleId}};
}

QString GXChatBody::toText(const QVariantMap& body) {
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(body)).toJson(QJsonDocument::Compact));
}

std::optional<QVariantMap> GXChatBody::parse(const QString& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Valid JSON such as "[1]" is refused too, while "{}" gives an empty map, not none.
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object().toVariantMap();
}

qint64 GXChatBody::timestampMs(const QVariantMap& body, qint64 fallback) {
    const QVariant value = body.value(QStringLiteral("timestamp"));
    if (value.isNull() || !value.isValid()) return fallback;
    bool ok = false;
    // Decimal text or a JSON number; a fractional value keeps its whole milliseconds.
    const qint64 asInteger = value.toString().toLongLong(&ok);
    if (ok) return asInteger;
    // Reached by text that is no plain integer: "1500.7" gives 1500, and "abc" the fallback.
    const double asDouble = value.toString().toDouble(&ok);
    return ok ? static_cast<qint64>(asDouble) : fallback;
}

QString GXChatBody::text(const QVariantMap& body, const QString& key) {
    const QVariant value = body.value(key);
    if (!value.isValid() || value.isNull()) return {};
    // A whole double goes through qint64 and prints as plain digits, without fraction or exponent;
    // 2.5 falls through to toString().
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        if (number == static_cast<double>(static_cast<qint64>(number)))
            return QString::number(static_cast<qint64>(number));
    }
    return value.toString();
}

// Going through text() lets "7" and 7.0 both give 7; 2.5 gives 0, because toInt() refuses a
// fraction.
int GXChatBody::integer(const QVariantMap& body, const QString& key) { return text(body, key).toInt(); }

QString GXChatBody::bundleVersion() {
    const QString version = pf::DeviceInfo::shared().bundleVersion();
    return version.isEmpty() ? QStringLiteral("1.0") : version;
}

QString GXChatBody::carrier() {
    const QString name = pf::DeviceInfo::shared().carrierName();
    static const QStringList kKnown{QStringLiteral("中国移动"), QStringLiteral("中国联通"),
                                    QStringLiteral("中国电信")};
    // The match is exact: a name with extra words counts as unknown.
    return kKnown.contains(name) ? name : QString();
}
