#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

// One day of the student's timetable as the academic web service's "timetable.aspx" tells it: the
// course of each of the day's 16 periods, in period order ("One" … "Thirteen"), as the service
// writes it; a free period (missing, null or empty) is the empty string.
struct TimetableDay {
    static constexpr int kPeriods = 16;

    QStringList courses;  // kPeriods entries

    bool operator==(const TimetableDay&) const = default;

    // The keys of the periods, in period order.
    static const QStringList& periodKeys();
    // The day of a reply body; nullopt when the body is no JSON object.
    static std::optional<TimetableDay> fromBody(const QByteArray& body);
    // A value of an academic reply as text: a string as it is, a number in its shortest form,
    // true/false; missing, null and anything else give the empty string.
    static QString textOf(const QJsonValue& value);
};
