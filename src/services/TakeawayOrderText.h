#pragma once

#include <QDateTime>
#include <QString>

// Texts of the takeaway order forms: the delivery moment chosen from a shop's day label and time
// slot, and the stored address text with its school and campus.
class TakeawayOrderText final {
public:
    // The moment of a day label ("MM月dd日" followed by "周" and the weekday) and a slot ("HH:mm"),
    // in local time. The labels carry no year: the year is the one that makes the day the next such
    // day on or after `now`'s date (a label for 01月02日 chosen on 31 December is next January).
    // Invalid when the label or the slot cannot be read.
    static QDateTime deliveryDateTime(const QString& dayLabel, const QString& slot, const QDateTime& now);

    // The stored address: school, campus and detail joined by single spaces.
    static QString addressText(const QString& school, const QString& campus, const QString& detail);
    // The detail of a stored address: the text after the leading school and campus names (each
    // followed by its space). Names that occur later in the detail are kept; a text that does not
    // start with them is returned whole.
    static QString addressDetail(const QString& address, const QString& school, const QString& campus);
};
