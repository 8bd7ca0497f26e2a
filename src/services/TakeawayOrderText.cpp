/*
 * Reads a delivery moment from form labels, and joins or splits the stored address text.
 */
#include "services/TakeawayOrderText.h"

#include <QRegularExpression>

QDateTime TakeawayOrderText::deliveryDateTime(const QString& dayLabel, const QString& slot,
                                              const QDateTime& now) {
    static const QRegularExpression dayPattern(QStringLiteral("^(\\d{1,2})月(\\d{1,2})日"));
    static const QRegularExpression slotPattern(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const int weekday = dayLabel.indexOf(QStringLiteral("周"));
    // The pattern is anchored only at the start, so text between the day and the weekday is
    // ignored.
    const auto day = dayPattern.match(weekday >= 0 ? dayLabel.left(weekday) : dayLabel);
    const auto time = slotPattern.match(slot.trimmed());
    if (!day.hasMatch() || !time.hasMatch()) return {};
    const int month = day.captured(1).toInt();
    const int dayOfMonth = day.captured(2).toInt();
    const QTime clock(time.captured(1).toInt(), time.captured(2).toInt());
    if (!clock.isValid()) return {};
    // 29 February may be up to eight years away; no other day is more than one.
    for (int year = now.date().year(); year <= now.date().year() + 8; ++year) {
        const QDate date(year, month, dayOfMonth);
        // On 1 March 2096 a label for 29 February gives 2104, as 2100 is no leap year. Only dates
        // are compared, so an earlier slot today still gives today.
        if (date.isValid() && date >= now.date()) return QDateTime(date, clock, now.timeSpec());
    }
    return {};
}

QString TakeawayOrderText::addressText(const QString& school, const QString& campus, const QString& detail) {
    return school + QLatin1Char(' ') + campus + QLatin1Char(' ') + detail;
}

QString TakeawayOrderText::addressDetail(const QString& address, const QString& school,
                                         const QString& campus) {
    QString rest = address;
    const auto strip = [&rest](const QString& name) {
        // Every text starts with an empty string, so an empty name is refused here.
        if (name.isEmpty() || !rest.startsWith(name)) return false;
        rest = rest.mid(name.size());
        if (rest.startsWith(QLatin1Char(' '))) rest = rest.mid(1);
        return true;
    };
    // "North East Room 5" with school "North" and campus "East" becomes "East Room 5", then "Room
    // 5". The campus is tried only once the school has matched.
    if (!strip(school)) return address;
    strip(campus);
    return rest;
}
