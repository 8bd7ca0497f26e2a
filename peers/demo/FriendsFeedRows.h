#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>

// The friends' feed's rows that the campus record makes, beside the demo's own: what the people the
// reader follows did since the campus was seeded (the 1xx kinds) and what the reader did (the 2xx
// kinds of what a student tells of themself).
namespace peers::demo {

// The rows as reader reads them, newest first, each at the time of its fact: a circle made or
// joined, someone followed, a post published, commented on or voted on, an activity joined, and
// (only of the people followed) a comment on an activity or a subject. A fact taken back (a circle
// quit, a comment or post removed, an unfollow) makes no row; nor does one about the reader's
// following of themself. Addresses are completed with base. Rows of one time come in the order of
// the people (the reader, then those followed, newest follow first) and, for one person, of the
// kinds above. Read one at a time from a time on: a page costs its rows and the few facts of each
// person, not everything the people ever commented.
class FriendsFeedRows final {
public:
    // The rows older than before.
    FriendsFeedRows(const QString& reader, const QString& base, qint64 before);
    ~FriendsFeedRows();
    FriendsFeedRows(const FriendsFeedRows&) = delete;
    FriendsFeedRows& operator=(const FriendsFeedRows&) = delete;
    // The next row; an empty object once none is left.
    QJsonObject next();

private:
    struct Reading;
    std::unique_ptr<Reading> _reading;
};

}  // namespace peers::demo
