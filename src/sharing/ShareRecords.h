#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class KeyedArchive;

// The records of a share-service request. Every field has a value and a set flag: a setter keeps
// the value (an absent one too) and sets the flag; an unset clears both (for `type` only the flag).
class ShareRecord {
public:
    virtual ~ShareRecord() = default;

    // "TShare(content:"…",type:1)": the fields in declaration order, texts in double quotes.
    QString description() const;
    // The fields that have a value as one compact JSON object (texts as strings, `type` always as a
    // number), written as it is: nothing inside the strings is changed.
    QByteArray jsonText() const;
    // Every field whose flag is set, under its own name.
    void encodeWithCoder(KeyedArchive& archive) const;
    // Reads every field the archive holds and sets its flag.
    void initWithCoder(const KeyedArchive& archive);

protected:
    struct Field {
        const char* name;
        bool number = false;
        QVariant value = {};  // invalid: absent
        bool isSet = false;
    };
    ShareRecord(const char* descriptionHead, QList<Field> fields);
    QString text(int index) const { return _fields[index].value.toString(); }
    bool has(int index) const { return _fields[index].value.isValid(); }
    void setText(int index, const std::optional<QString>& value);
    void unset(int index);
    bool isSet(int index) const { return _fields[index].isSet; }
    int number(int index) const { return _fields[index].value.toInt(); }
    void setNumber(int index, int value);
    void unsetFlag(int index) { _fields[index].isSet = false; }

private:
    const char* _head;
    QList<Field> _fields;
};

// The social platform's application keys.
class AppAuthorize final : public ShareRecord {
public:
    AppAuthorize();
    AppAuthorize(const QString& appId, const QString& appKey, const QString& appSecret,
                 const QString& redirectUrl);
    QString appId() const { return text(0); }
    void setAppId(const std::optional<QString>& v) { setText(0, v); }
    bool appIdIsSet() const { return isSet(0); }
    void unsetAppId() { unset(0); }
    QString appKey() const { return text(1); }
    void setAppKey(const std::optional<QString>& v) { setText(1, v); }
    bool appKeyIsSet() const { return isSet(1); }
    void unsetAppKey() { unset(1); }
    QString appSecret() const { return text(2); }
    void setAppSecret(const std::optional<QString>& v) { setText(2, v); }
    bool appSecretIsSet() const { return isSet(2); }
    void unsetAppSecret() { unset(2); }
    QString redirectUrl() const { return text(3); }
    void setRedirectUrl(const std::optional<QString>& v) { setText(3, v); }
    bool redirectUrlIsSet() const { return isSet(3); }
    void unsetRedirectUrl() { unset(3); }
};

// The user's credential on the platform.
class UserAuthorize final : public ShareRecord {
public:
    UserAuthorize();
    UserAuthorize(const QString& uid, const QString& accessToken, const QString& refreshToken);
    QString uid() const { return text(0); }
    void setUid(const std::optional<QString>& v) { setText(0, v); }
    bool uidIsSet() const { return isSet(0); }
    void unsetUid() { unset(0); }
    QString accessToken() const { return text(1); }
    void setAccessToken(const std::optional<QString>& v) { setText(1, v); }
    bool accessTokenIsSet() const { return isSet(1); }
    void unsetAccessToken() { unset(1); }
    QString refreshToken() const { return text(2); }
    void setRefreshToken(const std::optional<QString>& v) { setText(2, v); }
    bool refreshTokenIsSet() const { return isSet(2); }
    void unsetRefreshToken() { unset(2); }
};

// The share itself.
class Share final : public ShareRecord {
public:
    Share();
    Share(const QString& content, const QString& url, const QString& imageUrl, const QString& owner, int type,
          const QString& userId);
    QString content() const { return text(0); }
    void setContent(const std::optional<QString>& v) { setText(0, v); }
    bool contentIsSet() const { return isSet(0); }
    void unsetContent() { unset(0); }
    QString url() const { return text(1); }
    void setUrl(const std::optional<QString>& v) { setText(1, v); }
    bool urlIsSet() const { return isSet(1); }
    void unsetUrl() { unset(1); }
    QString imageUrl() const { return text(2); }
    void setImageUrl(const std::optional<QString>& v) { setText(2, v); }
    bool imageUrlIsSet() const { return isSet(2); }
    void unsetImageUrl() { unset(2); }
    QString owner() const { return text(3); }
    void setOwner(const std::optional<QString>& v) { setText(3, v); }
    bool ownerIsSet() const { return isSet(3); }
    void unsetOwner() { unset(3); }
    int type() const { return number(4); }
    void setType(int v) { setNumber(4, v); }
    bool typeIsSet() const { return isSet(4); }
    void unsetType() { unsetFlag(4); }
    QString userId() const { return text(5); }
    void setUserId(const std::optional<QString>& v) { setText(5, v); }
    bool userIdIsSet() const { return isSet(5); }
    void unsetUserId() { unset(5); }

    // A hand-built JSON text (type first, then the texts that have a value, unescaped). Not what
    // the requests send.
    QString JSONString() const;
};

// The application's keys on the campus platform.
class ZulAuthorize final : public ShareRecord {
public:
    ZulAuthorize();
    ZulAuthorize(const QString& domainKey, const QString& appKey);
    QString domainKey() const { return text(0); }
    void setDomainKey(const std::optional<QString>& v) { setText(0, v); }
    bool domainKeyIsSet() const { return isSet(0); }
    void unsetDomainKey() { unset(0); }
    QString appKey() const { return text(1); }
    void setAppKey(const std::optional<QString>& v) { setText(1, v); }
    bool appKeyIsSet() const { return isSet(1); }
    void unsetAppKey() { unset(1); }
};
