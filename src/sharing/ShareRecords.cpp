/*
 * Keeps the values of several kinds of record in one generic table of named fields and turns that
 * table into readable text, JSON or archive entries. A subclass hands its field names to the base
 * constructor, and its accessors in the header reach them by position, so the order of a table and
 * those indexes must change together. The outputs walk the same table but test a field
 * differently: JSON asks whether a text has a value, the archive asks for the set flag.
 */
#include "sharing/ShareRecords.h"

#include "interfaces/KeyedArchive.h"

#include <QJsonDocument>

// The head and the field names are kept as bare pointers, so they must outlive the record; the
// string literals the subclasses pass do.
ShareRecord::ShareRecord(const char* descriptionHead, QList<Field> fields)
    : _head(descriptionHead), _fields(std::move(fields)) {}

void ShareRecord::setText(int index, const std::optional<QString>& value) {
    // No value gives an invalid QVariant, an empty QString a valid one: jsonText leaves out the
    // first and writes the second as "".
    _fields[index].value = value ? QVariant(*value) : QVariant();
    _fields[index].isSet = true;
}

void ShareRecord::unset(int index) {
    _fields[index].value = QVariant();
    _fields[index].isSet = false;
}

void ShareRecord::setNumber(int index, int value) {
    _fields[index].value = value;
    _fields[index].isSet = true;
}

QString ShareRecord::description() const {
    QString text = QString::fromLatin1(_head);
    for (qsizetype i = 0; i < _fields.size(); ++i) {
        const Field& field = _fields[i];
        if (i > 0) text += QLatin1Char(',');
        text += QString::fromLatin1(field.name) + QLatin1Char(':');
        if (field.number)
            text += QString::number(field.value.toInt());
        else
            text += QLatin1Char('"') + field.value.toString() + QLatin1Char('"');
    }
    return text + QLatin1Char(')');
}

QByteArray ShareRecord::jsonText() const {
    // The set flag plays no part here, so after unsetType the last number is still written.
    // QJsonObject sorts its keys, so the output does not follow the table's order.
    QJsonObject object;
    for (const Field& field : _fields) {
        if (field.number)
            object.insert(QString::fromLatin1(field.name), field.value.toInt());  // 0 when never set
        else if (field.value.isValid())
            object.insert(QString::fromLatin1(field.name), field.value.toString());
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

void ShareRecord::encodeWithCoder(KeyedArchive& archive) const {
    for (const Field& field : _fields) {
        // A text set to no value still passes this test and goes out as a null string, which
        // initWithCoder turns back into an absent value.
        if (!field.isSet) continue;
        if (field.number)
            archive.encodeInt32(field.name, field.value.toInt());
        else
            archive.encodeString(field.name, field.value.isValid() ? field.value.toString() : QString());
    }
}

void ShareRecord::initWithCoder(const KeyedArchive& archive) {
    for (Field& field : _fields) {
        // A field the archive lacks keeps its earlier value and flag, so decoding into a used
        // record merges with what it held.
        if (!archive.containsValueForKey(field.name)) continue;
        if (field.number) {
            field.value = archive.decodeInt32(field.name);
        } else {
            const QString value = archive.decodeString(field.name);
            field.value = value.isNull() ? QVariant() : QVariant(value);
        }
        field.isSet = true;
    }
}

AppAuthorize::AppAuthorize()
    : ShareRecord("TAppAuthorize(", {{"appId"}, {"appKey"}, {"appSecret"}, {"redirectUrl"}}) {}

AppAuthorize::AppAuthorize(const QString& appId, const QString& appKey, const QString& appSecret,
                           const QString& redirectUrl)
    : AppAuthorize() {
    setAppId(appId);
    setAppKey(appKey);
    setAppSecret(appSecret);
    setRedirectUrl(redirectUrl);
}

UserAuthorize::UserAuthorize()
    : ShareRecord("TUserAuthorize(", {{"uid"}, {"accessToken"}, {"refreshToken"}}) {}

UserAuthorize::UserAuthorize(const QString& uid, const QString& accessToken, const QString& refreshToken)
    : UserAuthorize() {
    setUid(uid);
    setAccessToken(accessToken);
    setRefreshToken(refreshToken);
}

Share::Share()
    : ShareRecord("TShare(", {{"content"}, {"url"}, {"imageUrl"}, {"owner"}, {"type", true}, {"userId"}}) {}

Share::Share(const QString& content, const QString& url, const QString& imageUrl, const QString& owner,
             int type, const QString& userId)
    : Share() {
    setContent(content);
    setUrl(url);
    setImageUrl(imageUrl);
    setOwner(owner);
    setType(type);
    setUserId(userId);
}

QString Share::JSONString() const {
    // With type 1 and only the content "hi" this builds {"type":1,"content":"hi"}. The numbers in
    // the list are table positions; 4 is left out because type is already written here.
    QString json = QStringLiteral("{\"type\":%1").arg(type());
    const std::pair<const char*, int> texts[] = {
        {"content", 0}, {"url", 1}, {"imageUrl", 2}, {"owner", 3}, {"userId", 5}};
    for (const auto& [name, index] : texts)
        if (has(index)) json += QStringLiteral(",\"%1\":\"%2\"").arg(QString::fromLatin1(name), text(index));
    return json + QLatin1Char('}');
}

ZulAuthorize::ZulAuthorize() : ShareRecord("TZulAuthorize(", {{"domainKey"}, {"appKey"}}) {}

ZulAuthorize::ZulAuthorize(const QString& domainKey, const QString& appKey) : ZulAuthorize() {
    setDomainKey(domainKey);
    setAppKey(appKey);
}
