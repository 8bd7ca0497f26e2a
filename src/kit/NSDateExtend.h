#pragma once

#include <QDateTime>
#include <QString>

// Date texts of feeds, comments, chat lists, news and announcements, and calendar-day tests.
//
// "Now" is the application clock's wall time; texts use the device's time zone. Patterns are
// the usual date-format patterns ("yyyy-MM-dd HH:mm"); a week-based year "YYYY" is shown as the
// calendar year, so that late-December and early-January dates carry their own year.
class NSDateExtend final {
public:
    // List and feed time: "今天HH:mm" today, "MM-dd HH:mm" this year, else "yyyy-MM-dd HH:mm";
    // null for 0 or less.
    static QString relativeTimeString(double secondsSince1970);
    // A moment relative to now (pf::Clock's wall time), by calendar fields of the local time: a
    // null text for a negative time; "刚刚" when it is not in the past or lies in the current clock
    // hour less than 5 minutes away; "%d分钟前" in the current hour; "HH:mm" today; else
    // "yy-MM-dd HH:mm". The chat rows and the takeaway's comment and order rows show times so.
    static QString relativeTimeWithInterval(double secondsSince1970);
    // The moment ms / 1000 formatted with the pattern in the device's time zone.
    static QString stringWithTimestamp(double millisecondsSince1970, const QString& format);
    // Age text of t against the reference time: the full date for an age of 0 or less or another
    // calendar day, "刚刚" below 5 minutes, "%d分钟前" below an hour, "HH时mm分" below a day.
    static QString spacingFormTime(const QDateTime& reference, double secondsSince1970);
    // Age text of t (in local wall-clock seconds) against now shifted to local wall-clock seconds;
    // no same-day test.
    static QString spacingFormGMTTime(double secondsSince1970);
    // The date plus the device time zone's offset from GMT at that date.
    static QDateTime getAccurateDateWithDate(const QDateTime& date);
    // The moment plus the device time zone's offset from GMT.
    static QDateTime getAccurateDate(double secondsSince1970);
    static bool isSameDayWithDate(const QDateTime& a, const QDateTime& b);
    // The start (00:00) of the date's day.
    static QDateTime acquireTimeFromDate(const QDateTime& date);
    // 1 Sunday to 7 Saturday.
    static int acquireWeekDayFromDate(const QDateTime& date);

    // The date formatted with a date-format pattern in the device's time zone.
    static QString stringFromDate(const QDateTime& date, const QString& pattern);
    // The date-format pattern as a Qt format (literals quoted, "YYYY" as the calendar year).
    static QString qtFormatFromPattern(const QString& pattern);
    // Now, from the application clock.
    static QDateTime now();
};
