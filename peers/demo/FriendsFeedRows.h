#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// The friends' feed's rows that the campus record makes, beside the demo's own: what the people the
// reader follows did since the campus was seeded (the 1xx kinds) and what the reader did (the 2xx
// kinds of what a student tells of themself).
namespace peers::demo {

// The rows as reader reads them, newest first, each at the time of its fact: a circle made or
// joined, someone followed, a post published, commented on or voted on, an activity joined, and
// (only of the people followed) a comment on an activity or a subject. A fact taken back (a circle
// quit, a comment or post removed, an unfollow) makes no row; nor does one about the reader's
// following of themself. Addresses are completed with base.
QList<QJsonObject> friendsFeedRows(const QString& reader, const QString& base);

}  // namespace peers::demo
