/*
 * Turns timestamps into display texts. Most texts go through stringFromDate, which moves the date
 * to local time and translates the date-format pattern into Qt's own format language;
 * relativeTimeWithInterval uses Qt formats directly. The age texts share one ladder, ageText,
 * after their callers have sorted out the cases it does not take. The present comes from
 * pf::Clock, not from the system calls of Qt, so all "now" comparisons follow the application
 * clock.
 */
#include "kit/NSDateExtend.h"

#include "platform/Clock.h"

#include <cmath>

namespace {
// Date-format patterns, not Qt formats: they pass through qtFormatFromPattern, which quotes the
// Chinese characters as literal text.
const QString kFullPattern = QStringLiteral("yyyy年MM月dd日 HH时mm分");
const QString kHourPattern = QStringLiteral("HH时mm分");
constexpr double kJustNow = 300;
constexpr double kHour = 3600;
constexpr double kDay = 86400;

QDateTime fromSeconds(double seconds) {
    // Rounds to the nearest millisecond, so a fraction such as .999 that is stored slightly too
    // low does not lose a millisecond.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0))).toLocalTime();
}

QString quoted(const QString& literal) {
    // Empty text must add nothing, because a bare pair of quotes means one quote character in a Qt
    // format. Inner quotes are doubled: o'clock becomes 'o''clock'.
    if (literal.isEmpty()) return {};
    QString s = literal;
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// The Qt field for a run of one pattern letter; empty when the letter has no field.
QString fieldFor(QChar letter, int count) {
    switch (letter.unicode()) {
        case 'y':
        case 'Y':
        case 'u':
            // Only a run of exactly two letters gives a two-digit year; "y" and "yyyy" both give
            // the full year.
            return count == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        case 'M':
        case 'L':
            // Runs are capped at the longest form Qt has; a longer run would be read as a second
            // field.
            return QString(qMin(count, 4), QLatin1Char('M'));
        case 'd':
            return QString(qMin(count, 2), QLatin1Char('d'));
        case 'H':
        case 'k':
            return QString(qMin(count, 2), QLatin1Char('H'));
        case 'h':
        case 'K':
            return QString(qMin(count, 2), QLatin1Char('h'));
        case 'm':
            return QString(qMin(count, 2), QLatin1Char('m'));
        case 's':
            return QString(qMin(count, 2), QLatin1Char('s'));
        case 'S':
            return count >= 3 ? QStringLiteral("zzz") : QStringLiteral("z");
        case 'a':
            return QStringLiteral("AP");
        case 'E':
            return count >= 4 ? QStringLiteral("dddd") : QStringLiteral("ddd");
        default:
            return {};
    }
}
}  // namespace

QDateTime NSDateExtend::now() {
    // wallTime is in milliseconds, while wallSeconds, used further down, is in seconds.
    return QDateTime::fromMSecsSinceEpoch(pf::Clock::shared().wallTime()).toLocalTime();
}

// Walks the pattern once, collecting literal text in `literal` and writing it out only when a
// field follows or the pattern ends. Collecting matters: two quoted pieces side by side, 'a''b',
// would read as one text with a quote inside. For "今天HH:mm" the literal 今天 is flushed before HH
// and the colon before mm, which gives '今天'HH':'mm.
QString NSDateExtend::qtFormatFromPattern(const QString& pattern) {
    QString out;
    QString literal;
    int i = 0;
    const int n = pattern.size();
    while (i < n) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            // '' is a quote; 'text' is literal text.
            if (i + 1 < n && pattern.at(i + 1) == QLatin1Char('\'')) {
                literal += QLatin1Char('\'');
                i += 2;
                continue;
            }
            int j = i + 1;
            while (j < n) {
                if (pattern.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < n && pattern.at(j + 1) == QLatin1Char('\'')) {
                        literal += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                literal += pattern.at(j);
                ++j;
            }
            // Steps past the closing quote. With no closing quote, j has reached n, the rest of
            // the pattern has become literal text and the outer loop ends.
            i = j + 1;
            continue;
        }
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) {
            int j = i;
            while (j < n && pattern.at(j) == c) ++j;
            const QString field = fieldFor(c, j - i);
            if (field.isEmpty()) {
                // Letters without a Qt field stay visible as text: the T in "ddTHH" comes out as a
                // T.
                literal += pattern.mid(i, j - i);
            } else {
                out += quoted(literal);
                literal.clear();
                out += field;
            }
            i = j;
            continue;
        }
        literal += c;
        ++i;
    }
    out += quoted(literal);
    return out;
}

QString NSDateExtend::stringFromDate(const QDateTime& date, const QString& pattern) {
    return date.toLocalTime().toString(qtFormatFromPattern(pattern));
}

QString NSDateExtend::relativeTimeString(double secondsSince1970) {
    if (secondsSince1970 <= 0) return {};
    // Today and the year are compared in local time, so a moment just before local midnight
    // already counts as yesterday.
    const QDate today = now().date();
    const QDateTime t = fromSeconds(secondsSince1970);
    QString pattern;
    if (t.date() == today) {
        pattern = QStringLiteral("今天HH:mm");
    } else if (t.date().year() == today.year()) {
        pattern = QStringLiteral("MM-dd HH:mm");
    } else {
        pattern = QStringLiteral("yyyy-MM-dd HH:mm");
    }
    return stringFromDate(t, pattern);
}

QString NSDateExtend::stringWithTimestamp(double millisecondsSince1970, const QString& format) {
    return stringFromDate(fromSeconds(millisecondsSince1970 / 1000.0), format);
}

namespace {
// The age ladder of both age texts, for an age (seconds) of 0 or more.
QString ageText(double age, const QDateTime& t) {
    // The limits are exclusive: 299 s is still "刚刚", 300 s gives 5 minutes, 3599 s gives 59
    // because the fraction is cut, and 3600 s moves on to the clock time.
    if (age < kJustNow) return QStringLiteral("刚刚");
    if (age < kHour) return QStringLiteral("%1分钟前").arg(int(age / 60));
    return NSDateExtend::stringFromDate(t, age < kDay ? kHourPattern : kFullPattern);
}
}  // namespace

QString NSDateExtend::spacingFormTime(const QDateTime& reference, double secondsSince1970) {
    const QDateTime t = fromSeconds(secondsSince1970);
    const double age = reference.toMSecsSinceEpoch() / 1000.0 - secondsSince1970;
    if (age <= 0 || !isSameDayWithDate(reference, t)) return stringFromDate(t, kFullPattern);
    return ageText(age, t);
}

QString NSDateExtend::spacingFormGMTTime(double secondsSince1970) {
    const QDateTime reference = getAccurateDateWithDate(now());
    const QDateTime t = fromSeconds(secondsSince1970);
    const double age = reference.toMSecsSinceEpoch() / 1000.0 - secondsSince1970;
    // Zero passes here and reads "刚刚", whereas spacingFormTime gives the full date for an age of
    // zero.
    if (age < 0) return stringFromDate(t, kFullPattern);
    return ageText(age, t);
}

QDateTime NSDateExtend::getAccurateDateWithDate(const QDateTime& date) {
    // This moves the instant itself and is not a zone conversion: at GMT+8 the result lies 28800
    // seconds later. Compare it only with times shifted in the same way.
    return date.addSecs(date.toLocalTime().offsetFromUtc());
}

QDateTime NSDateExtend::getAccurateDate(double secondsSince1970) {
    return getAccurateDateWithDate(fromSeconds(secondsSince1970));
}

bool NSDateExtend::isSameDayWithDate(const QDateTime& a, const QDateTime& b) {
    return a.toLocalTime().date() == b.toLocalTime().date();
}

QDateTime NSDateExtend::acquireTimeFromDate(const QDateTime& date) {
    // startOfDay gives the first moment that exists on that day, which matters in zones where a
    // clock change skips midnight.
    return date.toLocalTime().date().startOfDay();
}

int NSDateExtend::acquireWeekDayFromDate(const QDateTime& date) {
    // Qt counts Monday as 1 to Sunday as 7. Sunday gives 7 % 7 + 1 = 1, Monday 2 and Saturday 7.
    return date.toLocalTime().date().dayOfWeek() % 7 + 1;
}

QString NSDateExtend::relativeTimeWithInterval(double x) {
    if (x < 0) return {};
    const double current = pf::Clock::shared().wallSeconds();
    if (current - x <= 0) return QStringLiteral("刚刚");
    const QDateTime then = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(x * 1000));
    const QDateTime nowTime = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(current * 1000));
    if (then.date() != nowTime.date()) return then.toString(QStringLiteral("yy-MM-dd HH:mm"));
    // Compares clock hours, not elapsed time: 10:58 seen at 11:01 shows "10:58", though only three
    // minutes have passed.
    if (then.time().hour() != nowTime.time().hour()) return then.toString(QStringLiteral("HH:mm"));
    // Only the minute numbers are subtracted, seconds being ignored: 10:01:59 seen at 10:06:00
    // counts as 5 minutes.
    const int minutes = std::abs(nowTime.time().minute() - then.time().minute());
    if (minutes < 5) return QStringLiteral("刚刚");
    return QStringLiteral("%1分钟前").arg(minutes);
}
