#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace peers::demo {

// 与我相关 of a person, read from the campus record: what concerns them (a post or a comment on a
// post, an activity or a subject naming them, an answer to a comment of theirs, a comment on their
// post, an activity's or a subject's own text naming them), with the demo's own rows the record
// does not make (seeded: a comment on a blocked post, told to every reader as naming them), newest
// first; the addresses completed with base. A page of it: from the first row older than before on,
// count of them, then every further one of the last one's time (a next page before that time misses
// none). Costs the page, not the campus.
QJsonArray relatedTo(const QString& code, const QJsonArray& seeded, const QString& base, qint64 before,
                     int count);

// A row 与我相关 starts with, the same for each demo student: its kind (302 a comment on a post of
// theirs, 401 a post naming them, 402 a comment naming them on a post, 403 on an activity, 404 on a
// subject), what it concerns (the post, activity or subject; for 302 the number of the reader's own
// post), by whom and when.
struct RelatedSeed {
    int type = 0;
    QString target;
    QString author;
    qint64 at = 0;
};
// While the record seeds: what the seeds tell others did goes in for every demo student (a post
// naming them where its page names them, the comments, their mentions), and a schoolmate answers
// the comment of each student on 毕业季 (41).
void seedRelatedRows(const QList<RelatedSeed>& seeds);

}  // namespace peers::demo
