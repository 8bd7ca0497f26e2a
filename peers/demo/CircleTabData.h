#pragma once

#include <QString>

#include <algorithm>

// The circle tab's 45 demo circles (ids 40 to 84), shared by the tab's lists and the circle page.
namespace peers::demo {

inline constexpr int kTabCircles = 45;
inline constexpr const char* kTabNames[] = {"篮球", "吉他", "动漫", "考研", "摄影",
                                            "桌游", "骑行", "编程", "美食"};

inline QString tabCircleId(int i) { return QString::number(40 + i); }
inline QString tabCircleName(int i) {
    return QStringLiteral("%1社%2").arg(QString::fromUtf8(kTabNames[i % 9])).arg(i);
}
// The index of a tab circle's id, or -1.
inline int tabCircleIndex(const QString& id) {
    bool ok = false;
    const int n = id.toInt(&ok);
    return ok && n >= 40 && n < 40 + kTabCircles ? n - 40 : -1;
}
// "isJoin": the current user manages the first three and has joined the next five.
inline int tabCircleRelation(int i) { return i < 3 ? 4 : i < 8 ? 0 : 1; }
inline int tabCircleRange(int i) { return i % 7 == 3 ? 2 : 1; }
inline bool tabCircleRoom(int i) { return i % 2 == 1; }
// The study circles (考研社…) take certified students only ("flagSchcertify").
inline bool tabCircleCertifiedOnly(int i) { return i % 9 == 3; }
// How many members a tab circle has: its list rows, its search row and its page say the same.
inline int tabCircleMembers(int i) { return 20 + i; }

// The circle pages' own four circles (ids 31 to 34, CirclesDemo.cpp) and their members.
inline constexpr const char* kPageCircleNames[] = {"棋艺社", "摄影协会", "跑步小组", "读书会"};
inline constexpr int kPageCircleMembers = 45;
inline QString pageCircleId(int i) { return QString::number(31 + i); }

// A circle's name by id (empty for an unknown circle).
inline QString circleName(const QString& id) {
    const int tab = tabCircleIndex(id);
    if (tab >= 0) return tabCircleName(tab);
    const int page = id.toInt() - 31;
    return page >= 0 && page < 4 ? QString::fromUtf8(kPageCircleNames[page]) : QString();
}
inline int circleMembers(const QString& id) {
    const int tab = tabCircleIndex(id);
    return tab >= 0 ? tabCircleMembers(tab) : kPageCircleMembers;
}
// Every circle's page lists 30 posts, 10 of them in the best ones; its description names it. The
// lists say the same.
inline constexpr int kCirclePosts = 30;
inline constexpr int kCircleEssence = 10;
inline QString circleDescription(const QString& id) {
    return QStringLiteral("%1的同学们在这里交流。").arg(circleName(id));
}
// The text of a circle page's post n (0 the newest), in the list and in the post's detail.
inline QString circlePostText(const QString& circleId, int n) {
    return QStringLiteral("%1的第 %2 篇帖子").arg(circleName(circleId)).arg(n + 1);
}
// The member row (its index among the circle members' codes) of the author of a circle page's post
// n, in every order: one of the circle's own member rows before its last, which is the owner's in a
// circle of fewer than 31 members, so every post of its lists is by one of its members. The circle
// pages' four and the tab's circles of more than 30 members have post n by the member of row n.
inline int circlePostAuthor(const QString& circleId, int n) {
    return n % std::min(kPageCircleMembers, circleMembers(circleId) - 1);
}
// The time of a circle page's post n, a minute apart counting down from just before the newest
// moment: its row in the list and its detail give this one.
inline constexpr qint64 kCirclePostsTop = 1700000000000LL;
inline qint64 circlePostTime(int n) { return kCirclePostsTop + 1 - (n + 1) * 60000LL; }

// The posts of other lists that are in a circle besides those of the circles' own lists and those
// students publish: their pages name the circle, its lists hold them (with the feed's, FeedRows.h)
// and their authors are its members (those past its member rows joined it as the demo began). The post pages'
// own p0 is in 摄影协会 and p4 in 读书会; 刚刚发生's post n
// ("recent-<n>") is in the tab's circle n (modulo their number).
inline constexpr const char* kPagePostsInCircles[][2] = {{"p0", "32"}, {"p4", "34"}};
inline QString pagePostCircle(const QString& postId) {
    for (const auto& [post, circle] : kPagePostsInCircles)
        if (postId == QLatin1String(post)) return QString::fromLatin1(circle);
    return {};
}
inline constexpr int kTabRecentPosts = 35;
inline QString recentPostId(int n) { return QStringLiteral("recent-%1").arg(n); }
inline QString recentPostCircle(int n) { return tabCircleId(n % kTabCircles); }

}  // namespace peers::demo
