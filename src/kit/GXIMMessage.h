#pragma once

#include <QString>
#include <QVariant>

#include <memory>

// A notice received over chat (all strings), from the JSON body of a notice message.
class GXIMMessage final {
public:
    // Null for anything that is not a dictionary; otherwise a notice whose fields are set from
    // the keys "type", "message", "url", "codeUser", "nameUser", "longitude", "latitude" and
    // "timestamp", each only when present and not null (missing keys leave the field null).
    static std::shared_ptr<GXIMMessage> imMessageFromDic(const QVariant& dic);

    QString type() const { return _type; }
    void setType(const QString& v) { _type = v; }
    QString message() const { return _message; }
    void setMessage(const QString& v) { _message = v; }
    QString strurl() const { return _strurl; }
    void setStrurl(const QString& v) { _strurl = v; }
    QString usercode() const { return _usercode; }
    void setUsercode(const QString& v) { _usercode = v; }
    QString username() const { return _username; }
    void setUsername(const QString& v) { _username = v; }
    QString longitude() const { return _longitude; }
    void setLongitude(const QString& v) { _longitude = v; }
    QString latitude() const { return _latitude; }
    void setLatitude(const QString& v) { _latitude = v; }
    QString timestamp() const { return _timestamp; }
    void setTimestamp(const QString& v) { _timestamp = v; }

private:
    QString _type;
    QString _message;
    QString _strurl;
    QString _usercode;
    QString _username;
    QString _longitude;
    QString _latitude;
    QString _timestamp;
};

// Notices travel in notification user info (under "msg").
Q_DECLARE_METATYPE(std::shared_ptr<GXIMMessage>)
