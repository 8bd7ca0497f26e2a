#pragma once

#include <QJsonArray>
#include <QString>

namespace peers::demo {

// 与我相关 of a person, read from the campus record: what concerns them (a post or a comment on a
// post, an activity or a subject naming them, an answer to a comment of theirs on a post, a comment
// on their post), with the demo's own rows the record does not make (seeded, addressed to the first
// student and to nobody else), newest first; the addresses completed with base.
QJsonArray relatedTo(const QString& code, const QJsonArray& seeded, const QString& base);

}  // namespace peers::demo
