#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class WQJSON;

// One announcement of the community service.
class SysNotice final {
public:
    // Empty for a missing or null value (and for anything that is not an object).
    static std::optional<SysNotice> sysnoticeFromDictionary(const QVariant& dictionary);
    // The notices of a reply's "data" ({"count", "list"}): none when the count is 0 or the list is
    // missing; nothing (an unreadable reply) when "data" is not an object.
    static std::optional<QList<SysNotice>> noticesFromEnvelope(const WQJSON& envelope);

    QString title() const { return _title; }
    void setTitle(const QString& title) { _title = title; }
    QString content() const { return _content; }
    void setContent(const QString& content) { _content = content; }
    QString timestamp() const { return _timestamp; }
    void setTimestamp(const QString& timestamp) { _timestamp = timestamp; }

private:
    QString _title;
    QString _content;
    QString _timestamp;
};
