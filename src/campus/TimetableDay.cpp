/*
 * Turns a timetable reply into a list of course texts, looking up a fixed list of keys in the JSON
 * object and converting each value to text.
 */
#include "campus/TimetableDay.h"

#include <QJsonDocument>
#include <QJsonObject>

const QStringList& TimetableDay::periodKeys() {
    // The order decides each course's index: "NoonAdd" comes after "Five", so it is entry 5 and
    // "Six" is entry 6.
    static const QStringList keys{"One", "Two",    "Three",  "Four",    "Five",   "NoonAdd",
                                  "Six", "Seven",  "Eight",  "Nine",    "Addone", "AddTwo",
                                  "Ten", "Eleven", "Twelve", "Thirteen"};
    return keys;
}

QString TimetableDay::textOf(const QJsonValue& value) {
    if (value.isString()) return value.toString();
    if (value.isDouble()) return QString::number(value.toDouble());
    if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString(QLatin1String(""));
}

std::optional<TimetableDay> TimetableDay::fromBody(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    TimetableDay day;
    // A missing key still appends an empty text, so the list keeps its 16 entries.
    for (const QString& key : periodKeys()) day.courses.append(textOf(object.value(key)));
    return day;
}
