#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

// The reply envelope of the community service: {"json": {"state", "status", "msg", "data"}}.
class WQJSON final {
public:
    // The envelope of a reply body, or nullptr when the body holds none (empty, not UTF-8, not
    // JSON, not an object, or no "json" object in it).
    static std::unique_ptr<WQJSON> wqjsonFromData(const QByteArray& body);

    bool state() const { return _state; }
    void setState(bool state) { _state = state; }
    bool status() const { return _status; }
    void setStatus(bool status) { _status = status; }
    // Never null: setting a null string stores the empty one.
    const QString& message() const { return _message; }
    void setMessage(const QString& message) { _message = message.isNull() ? QString("") : message; }
    // The payload as parsed (map, list, string, number, bool); invalid when missing or null.
    const QVariant& data() const { return _data; }
    void setData(const QVariant& data) { _data = data; }
    bool isSuccessful() const { return _state && _status; }

    // "\n state : 1   status : 0\n msg : ...\n data : ..."
    QString description() const;
    // The same without the payload, for logs (payloads can carry keys and tokens).
    QString logDescription() const;

private:
    bool _state = false;
    bool _status = false;
    QString _message = QString("");
    QVariant _data;
};

// The reply getter of every model parser: the value under key, where an object gives its last
// value and an array its last element (invalid when that is itself a container); invalid for a
// missing key, a null value or an empty string.
QVariant WQValueForKey(const QVariantMap& dictionary, const QString& key);
// WQValueForKey as text: strings unchanged, numbers and booleans as their text, else null.
QString WQStringForKey(const QVariantMap& dictionary, const QString& key);
