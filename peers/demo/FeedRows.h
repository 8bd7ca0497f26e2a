#pragma once

#include "demo/DemoPeople.h"

#include <QChar>
#include <QString>

namespace peers::demo {

// The feed's rows by index: the newest first, an hour apart, row i by the person "2<i in four
// digits>". A feed post's page reads its author and time from here, as its row does.
inline constexpr qint64 kFeedNewest = 1765584000000LL;  // the newest row's time, in milliseconds
inline constexpr qint64 kFeedStep = 3600000LL;          // an hour between rows

inline qint64 feedRowTime(int index) { return kFeedNewest - index * kFeedStep; }
inline QString feedRowAuthor(int index) { return QStringLiteral("2%1").arg(index, 4, 10, QChar('0')); }
// A demo person's own name; anyone else is named by the row's index.
inline QString feedRowAuthorName(int index) {
    const auto person = demoPerson(feedRowAuthor(index));
    return person ? person->name : QStringLiteral("同学%1").arg(index);
}

// A person's own posts ("up<user code>-<n>"), the newest first, an hour apart: their user page's
// rows, the user centre's lists and the post's page all give a post this time.
inline constexpr qint64 kPersonPostNewest = 1701000000000LL;
inline qint64 personPostTime(int n) { return kPersonPostNewest - n * kFeedStep; }

}  // namespace peers::demo
