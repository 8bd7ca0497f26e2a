/*
 * Parses a reply body into loans, one for each array entry. An empty array gives an empty list,
 * which callers can tell from the nullopt of an unreadable body.
 */
#include "campus/CampusLoan.h"

#include "campus/TimetableDay.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

std::optional<QList<CampusLoan>> CampusLoan::loansFromBody(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) return std::nullopt;
    QList<CampusLoan> loans;
    for (const QJsonValue& value : document.array()) {
        // An entry that is no object converts to an empty one, so it still adds a loan, with empty
        // fields.
        const QJsonObject loan = value.toObject();
        loans.append({TimetableDay::textOf(loan.value(QLatin1String("Name"))),
                      TimetableDay::textOf(loan.value(QLatin1String("BDate"))),
                      TimetableDay::textOf(loan.value(QLatin1String("RDate")))});
    }
    return loans;
}
