#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// One library loan as the academic web service's "book.aspx" tells it: the book's title, the day it
// was borrowed and the day it is due, each as the service writes it (a missing, null or empty value
// is the empty string: a loan may come without a due date).
struct CampusLoan {
    QString title;
    QString borrowedOn;
    QString dueOn;

    bool operator==(const CampusLoan&) const = default;

    // The loans of a reply body, in reply order ("Name", "BDate", "RDate" of each entry);
    // nullopt when the body is no JSON array.
    static std::optional<QList<CampusLoan>> loansFromBody(const QByteArray& body);
};
