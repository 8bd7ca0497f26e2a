#pragma once

#include "demo/DemoPeople.h"
#include "demo/UserCenterDemo.h"

#include <QString>
#include <QStringList>

namespace peers::demo {

// The feed's rows by index: the newest first, an hour apart, row i by the schoolmate "2<i in four
// digits>" (row 0 and the rows past the last schoolmate begin again from the other end, so every
// row is by someone with a page). A feed post's page reads its author and time from here, as its
// row does.
inline constexpr qint64 kFeedNewest = 1765584000000LL;  // the newest row's time, in milliseconds
inline constexpr qint64 kFeedStep = 3600000LL;          // an hour between rows

inline qint64 feedRowTime(int index) { return kFeedNewest - index * kFeedStep; }
inline QString feedRowAuthor(int index) {
    const int schoolmates = schoolmateCount();
    return schoolmateCode((index + schoolmates - 1) % schoolmates);
}
// The author's own name, as their page gives it.
inline QString feedRowAuthorName(int index) {
    const auto person = demoPerson(feedRowAuthor(index));
    return person ? person->name : feedRowAuthor(index);
}

// The feed's posts in a circle, as their rows and pages name it and its lists hold them: the post
// of a row ("p<100 + row>", in kFeedPostCircle) and the vote post of a vote row ("v<row>", in
// kFeedVoteCircle), of the friends' feed and of 与我相关; their authors are members of that circle.
// A post of the same form that no row names is in no circle.
inline constexpr char kFeedPostCircle[] = "33";
inline constexpr char kFeedVoteCircle[] = "34";
QStringList feedPostIds();
QStringList feedVoteIds();
// The circle of a post of the feed's form ("p<n>" from p100, "v<n>"); empty for none.
QString feedPostCircle(const QString& postId);

// A person's own posts ("up<user code>-<n>"), the newest first, an hour apart, each person's at
// minutes of their own: their user page's rows, the user centre's lists and the post's page all give
// a post this time and this title.
inline constexpr qint64 kPersonPostNewest = 1701000000000LL;
inline qint64 personPostTime(const QString& code, int n) {
    return kPersonPostNewest - n * kFeedStep - code.toLongLong() % 59 * 60000LL;
}
inline QString personPostTitle(const QString& code, int n) {
    static const char* const kTitles[] = {"图书馆占座攻略", "周末去紫金山", "二手自行车转让", "考研经验分享",
                                          "食堂新菜品测评", "社团招新啦",   "期末复习资料",   "宿舍好物推荐"};
    return QString::fromUtf8(kTitles[(code.toLongLong() + n) % 8]);
}

}  // namespace peers::demo
