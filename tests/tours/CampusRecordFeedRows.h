#pragma once

// The friends' feed's rows of the table of CampusRecordTest.cpp: what 小红 does (join a circle, vote,
// post, comment on a post, an activity and a subject, join an activity, follow someone) is told
// once in the 好友动态 of 小明, who follows her, as the newest row of its first page, and as her own
// (2xx) in hers; what she takes back (quits, removes, unfollows) is told nowhere any more, and all
// she did leaves his feed while he does not follow her. They come after the rows of the other
// tables, where she quit 读书会 (34) and 小明 joined and quit activity a7.
#include "CampusRecordReads.h"

#include <QJsonArray>
#include <QNetworkAccessManager>

#include <memory>
#include <vector>

namespace campus_record_reads {

// Every page of a student's 好友动态, each page as the feed answers it ("pages"), in the order the
// client asks for them (the first page, then each older than the last row of the one before).
inline QJsonObject everyFriendsFeedPage(const QByteArray& student) {
    QNetworkAccessManager manager;
    QJsonArray pages;
    QString cursor = QStringLiteral("0");
    for (int n = 0; n < 20; ++n) {
        const QJsonObject answer = envelopeOf(manager, tourPeers()->http, "POST", kFeed, student,
                                              {{"scope", "1"}, {"timestamp", cursor}});
        if (answer.value("state").toInt() != 1) return answer;
        const QJsonArray page = answer.value("data").toObject().value("list").toArray();
        if (page.isEmpty()) break;
        pages.append(page);
        cursor = text(page.last().toObject().value("timestamp"));
    }
    return {{"state", 1}, {"data", QJsonObject{{"pages", pages}}}};
}

inline Ask friendsFeed(const char* student) {
    const QByteArray who(student);
    return {student, {}, {}, {}, [who](const Platform&) { return everyFriendsFeedPage(who); }};
}

// A row of the feed of that kind by that person whose key holds the value.
struct Told {
    int type;
    QString person;
    QString key;
    QString value;
    bool matches(const QJsonObject& row) const {
        return row.value("feedType").toInt() == type && text(row.value("codeUser")) == person &&
               text(row.value(key)) == value;
    }
};

// How often the pages tell the row, and on which page first (-1: none); a row on two pages (told
// again, or a page that repeats another's) counts twice.
inline std::pair<int, int> countTold(const QJsonValue& data, const Told& told) {
    int count = 0;
    int first = -1;
    const QJsonArray pages = data.toObject().value("pages").toArray();
    for (qsizetype p = 0; p < pages.size(); ++p)
        for (const QJsonValue& row : pages.at(p).toArray())
            if (told.matches(row.toObject())) {
                ++count;
                if (first < 0) first = int(p);
            }
    return {count, first};
}

// The row is told once after the action and not before: the newest of the first page, with the
// person's name and head.
inline Shows toldOnce(int type, const QString& person, const QString& key, const QString& value) {
    const Told told{type, person, key, value};
    return [told](const QJsonValue& before, const QJsonValue& after) -> std::string {
        if (countTold(before, told).first != 0) return "told before the action already";
        const auto [count, page] = countTold(after, told);
        if (count != 1) return "told " + std::to_string(count) + " times";
        const QJsonObject newest = after.toObject().value("pages").toArray().at(0).toArray().at(0).toObject();
        if (!told.matches(newest))
            return "not the newest row of the first page (on page " + std::to_string(page + 1) +
                   "); the newest is " + QJsonDocument(newest).toJson(QJsonDocument::Compact).toStdString();
        if (text(newest.value("nameUser")).isEmpty() || text(newest.value("iconUser")).isEmpty())
            return "the row names no person or no head";
        return {};
    };
}

// The row tells what its person chose (a vote row's "idVote"), whoever reads it.
inline Shows choseOnRow(int type, const QString& person, const QString& post, const QString& choice) {
    const Told told{type, person, QStringLiteral("idPost"), post};
    return [told, choice](const QJsonValue&, const QJsonValue& after) -> std::string {
        for (const QJsonValue& page : after.toObject().value("pages").toArray())
            for (const QJsonValue& row : page.toArray())
                if (told.matches(row.toObject())) {
                    const QString chose = text(row.toObject().value("idVote"));
                    return chose == choice ? std::string() : "idVote is \"" + chose.toStdString() + "\"";
                }
        return "not told";
    };
}

// Told before the action, and nowhere after it.
inline Shows untold(int type, const QString& person, const QString& key, const QString& value) {
    const Told told{type, person, key, value};
    return [told](const QJsonValue& before, const QJsonValue& after) -> std::string {
        if (countTold(before, told).first != 1) return "not told once before the action";
        if (countTold(after, told).first != 0) return "still told after the action";
        return {};
    };
}

// Told once before the action and after it (no longer, or again): before times, once after.
inline Shows toldAfter(int before, int type, const QString& person, const QString& key,
                       const QString& value) {
    const Told told{type, person, key, value};
    return [told, before](const QJsonValue& was, const QJsonValue& is) -> std::string {
        if (countTold(was, told).first != before)
            return "told " + std::to_string(countTold(was, told).first) + " times before the action";
        if (countTold(is, told).first != 1) return "not told once after the action";
        return {};
    };
}

// Never told (the kind is not one a student tells of themself).
inline Shows neverTold(int type, const QString& person, const QString& key, const QString& value) {
    const Told told{type, person, key, value};
    return [told](const QJsonValue&, const QJsonValue& after) -> std::string {
        return countTold(after, told).first == 0 ? std::string() : "told, but not a row of this feed";
    };
}

// Every page holds rows older than the one before (none skipped or repeated between them).
inline Shows pagedByTime() {
    return [](const QJsonValue&, const QJsonValue& after) -> std::string {
        qint64 last = std::numeric_limits<qint64>::max();
        for (const QJsonValue& page : after.toObject().value("pages").toArray())
            for (const QJsonValue& row : page.toArray()) {
                const qint64 at = text(row.toObject().value("timestamp")).toLongLong();
                if (at > last)
                    return "a row at " + std::to_string(at) + " after one at " + std::to_string(last);
                last = at;
            }
        return {};
    };
}

// The id of the first row of a student's list whose key holds the value, found once and kept (the
// row may be gone later, when the action removed it).
inline std::function<QString()> idOfRow(const char* student, const QString& list, const QString& key,
                                        const QString& value, const QString& idKey) {
    auto kept = std::make_shared<QString>();
    const QByteArray who(student);
    return [=] {
        if (kept->isEmpty()) {
            QNetworkAccessManager manager;
            *kept = text(rowWith(envelopeOf(manager, tourPeers()->http, "POST", list, who, {}).value("data"),
                                 key, value)
                             .value(idKey));
        }
        return *kept;
    };
}

inline std::vector<Row> friendsFeedRows() {
    const QString circle = QStringLiteral("34");
    const QString vote = QStringLiteral("v34");
    const QString activity = QStringLiteral("a7");
    const QString followed = QStringLiteral("20010");  // one she does not follow yet
    const QString title = QStringLiteral("周末一起去湖边写生");
    const QString comment = QStringLiteral("这张照片的光线真好");
    const QString onActivity = QStringLiteral("我也想去，还有名额吗");
    const QString onSubject = QStringLiteral("这篇专题写得很用心");
    placeholders()["{feedPost}"] = idOfRow(kHong, kMyPosts, "titlePost", title, "idPost");
    placeholders()["{feedComment}"] = idOfRow(kHong, kMyComments, "content", comment, "cmtid");
    const auto his = [](const char* what, Shows shows) {
        return Read{what, friendsFeed(kMing), std::move(shows)};
    };
    const auto hers = [](const char* what, Shows shows) {
        return Read{what, friendsFeed(kHong), std::move(shows)};
    };
    return {
        // Failed before: the friends' feed was the demo's own rows, whatever anybody did.
        {"postJoinCircle (join: 好友动态)",
         post(kHong, kCircles + "/postJoinCircle", {{"action", "join"}, {"idCircle", circle}}),
         {his("his 好友动态", toldOnce(102, kHong, "idCircle", circle)),
          hers("her 好友动态 (her own)", toldOnce(202, kHong, "idCircle", circle)),
          his("his 好友动态's pages", pagedByTime()),
          // The circle he made in the table's rows (named as its owner renamed it), his own and hers
          // to see: it stays told.
          his("his 好友动态 (the circle he made)",
              toldAfter(1, 201, kMing, "nameCircle", QStringLiteral("围棋研习社"))),
          hers("her 好友动态 (the circle he made)",
               toldAfter(1, 101, kMing, "nameCircle", QStringLiteral("围棋研习社")))}},
        {"vote (好友动态)",
         post(kHong, "/sid/postService/vid/vote", {{"idPost", vote}, {"idVoteItem", "1"}}),
         {his("his 好友动态", toldOnce(106, kHong, "idPost", vote)),
          hers("her 好友动态 (her own)", toldOnce(206, kHong, "idPost", vote)),
          // Failed before: the row told each reader their own choice as hers.
          his("her choice on his 好友动态", choseOnRow(106, kHong, vote, "1")),
          hers("her choice on her 好友动态", choseOnRow(206, kHong, vote, "1"))}},
        {"topicPostWithCircle (好友动态)",
         post(kHong, "/sid/postService/vid/topicPostWithCircle", {{"title", title}, {"content", "带上画板"}}),
         {his("his 好友动态", toldOnce(107, kHong, "titlePost", title)),
          hers("her 好友动态 (her own)", toldOnce(207, kHong, "titlePost", title))}},
        {"commentPost (好友动态)",
         post(kHong, "/sid/postService/vid/commentPost", {{"idPost", "p0"}, {"comments", comment}}),
         {his("his 好友动态", toldOnce(105, kHong, "shareComments", comment)),
          hers("her 好友动态 (her own)", toldOnce(205, kHong, "shareComments", comment))}},
        {"postJoinActivity (好友动态)",
         post(kHong, QString::fromLatin1(kActivities) + "/postJoinActivity", {{"idActivity", activity}}),
         {his("his 好友动态", toldOnce(110, kHong, "idActivity", activity)),
          hers("her 好友动态 (her own)", toldOnce(210, kHong, "idActivity", activity))}},
        {"addAttention (好友动态)",
         post(kHong, "/sid/userCenterService/vid/addAttention", {{"codeUser", followed}}),
         {his("his 好友动态", toldOnce(104, kHong, "newCodeUser", followed)),
          hers("her 好友动态 (her own)", toldOnce(204, kHong, "newCodeUser", followed))}},
        // A comment on an activity or a subject is told of those one follows only.
        {"postActivityComment (好友动态)",
         post(kHong, QString::fromLatin1(kActivities) + "/postActivityComment",
              {{"idActivity", "s2"}, {"comments", onActivity}}),
         {his("his 好友动态", toldOnce(115, kHong, "content", onActivity)),
          hers("her 好友动态", neverTold(115, kHong, "content", onActivity))}},
        {"subjectService/comment (好友动态)",
         post(kHong, "/sid/subjectService/vid/comment", {{"idSubject", "3"}, {"comments", onSubject}}),
         {his("his 好友动态", toldOnce(116, kHong, "content", onSubject)),
          hers("her 好友动态", neverTold(116, kHong, "content", onSubject))}},
        // Taken back: told nowhere any more.
        {"postJoinCircle (exit: 好友动态)",
         post(kHong, kCircles + "/postJoinCircle", {{"action", "exit"}, {"idCircle", circle}}),
         {his("his 好友动态", untold(102, kHong, "idCircle", circle)),
          hers("her 好友动态", untold(202, kHong, "idCircle", circle))}},
        {"delComment (好友动态)",
         post(kHong, "/sid/postService/vid/delComment", {{"idPostcomment", "{feedComment}"}}),
         {his("his 好友动态", untold(105, kHong, "shareComments", comment)),
          hers("her 好友动态", untold(205, kHong, "shareComments", comment))}},
        {"deletePost (好友动态)",
         post(kHong, "/sid/postService/vid/deletePost", {{"idPost", "{feedPost}"}, {"type", "1"}}),
         {his("his 好友动态", untold(107, kHong, "titlePost", title)),
          hers("her 好友动态", untold(207, kHong, "titlePost", title))}},
        {"postQuitActivity (好友动态)",
         post(kHong, QString::fromLatin1(kActivities) + "/postQuitActivity", {{"idActivity", activity}}),
         {his("his 好友动态", untold(110, kHong, "idActivity", activity)),
          hers("her 好友动态", untold(210, kHong, "idActivity", activity))}},
        {"removeAttention (好友动态)",
         post(kHong, "/sid/userCenterService/vid/removeAttention", {{"codeUser", followed}}),
         {his("his 好友动态", untold(104, kHong, "newCodeUser", followed)),
          hers("her 好友动态", untold(204, kHong, "newCodeUser", followed))}},
        // While he does not follow her, nothing she did is his to see; she still sees her own.
        {"removeAttention (of the person told: 好友动态)",
         post(kMing, "/sid/userCenterService/vid/removeAttention", {{"codeUser", kHong}}),
         {his("his 好友动态", untold(106, kHong, "idPost", vote)),
          his("his 好友动态's comment on an activity", untold(115, kHong, "content", onActivity)),
          hers("her 好友动态", toldAfter(1, 206, kHong, "idPost", vote))}},
        {"addAttention (of the person told again: 好友动态)",
         post(kMing, "/sid/userCenterService/vid/addAttention", {{"codeUser", kHong}}),
         {his("his 好友动态", toldAfter(0, 106, kHong, "idPost", vote)),
          his("his 好友动态's comment on an activity", toldAfter(0, 115, kHong, "content", onActivity)),
          his("his 好友动态 (his own follow)", toldOnce(204, kMing, "newCodeUser", kHong)),
          hers("her 好友动态 (nobody is recommended to themself)",
               neverTold(104, kMing, "newCodeUser", kHong))}},
    };
}

}  // namespace campus_record_reads
