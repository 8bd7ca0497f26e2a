#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// What the friends' feed's rows tell people did, held against the campus record: a row that says
// someone made or joined a circle, followed someone or voted is served only when the record holds it.
namespace peers::demo {

// While the record seeds: the people the feed's rows name did what the rows tell (joined the circles,
// followed the people, voted on the posts), at the rows' times.
void seedFeedClaims(const QList<QJsonObject>& rows);

// Whether a row of the friends' feed is true of the record as reader reads it, made so where it
// can be: a row whose person the record does not hold it for names a demo person it holds it for;
// its lists keep only what the record holds (the follows, the voters, the circles joined, the
// friends in common of the reader and the new friend); a vote's counts are its page's. A circle the
// campus does not know (a blocked one among them) is left as the row names it. False: the row is
// left out (nobody did it, or it would recommend the reader to themself).
bool heldByRecord(QJsonObject& row, const QString& reader, const QString& base);

// Whether a row of the friends' feed (held by the record) is the reader's to see: the doings of
// someone they follow (1xx, and rows of no kind), or their own (2xx).
bool toldTo(const QJsonObject& row, const QString& reader);

// A person a feed row names in one of its lists (those who voted, follows, mentions, friends in
// common), as their page shows them, addresses completed with base.
QJsonObject personEntry(const QString& code, const QString& base);
// Each person of such a list (their "codeUser": the mentions a text makes, say) as personEntry names
// them.
QJsonArray personEntries(const QJsonArray& people, const QString& base);

}  // namespace peers::demo
