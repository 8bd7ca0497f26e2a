#pragma once

// The rows of the table of CampusRecordTest.cpp of people's own facts and the rows that tell them:
// a birthday saved in 资料编辑 on every screen with what it gives, the daily-login score once a day
// and in 我的家's points, an activity's participants as its count, the heads of 黑名单, whose post a
// comment on a person's page is on, 好友动态 of those one follows, an activity that names no circle,
// every person's posts their own, the shop's older comments at their times. They come after the
// friends' feed's rows (小红 follows 小明 again then).
#include "CampusRecordFeedRows.h"
#include "CampusRecordReads.h"

#include "demo/DemoPeople.h"
#include "peers/UserCenterPeer.h"

#include <QDate>
#include <QJsonArray>

#include <functional>
#include <vector>

namespace campus_record_reads {

// The age a birthday gives today.
inline QString ageToday(const QDate& born) {
    const QDate today = QDate::currentDate();
    int age = today.year() - born.year();
    if (today < born.addYears(age)) --age;
    return QString::number(age);
}

// An activity's count of participants (the key of its page or of the row whose idActivity is its
// id) is the length of its list of participants, every one a person of the campus.
inline Shows countIsItsList(const QString& activityId, const QString& key, bool row) {
    return [=](const QJsonValue&, const QJsonValue& after) -> std::string {
        const QJsonObject o = row ? rowWith(after, "idActivity", activityId) : after.toObject();
        const QStringList participants = peers::demo::campusRecord().participantsOf(activityId);
        for (const QString& code : participants)
            if (!peers::demo::campusPerson(code)) return "a participant " + code.toStdString() + " is no one";
        const int count = o.value(key).toVariant().toInt();
        if (count == participants.size()) return {};
        return key.toStdString() + " is " + std::to_string(count) + ", its participants " +
               std::to_string(participants.size());
    };
}

// Every row of a list of people (黑名单) draws the head their page shows ("iconUser", the key the
// rows of people are read by).
inline Shows headsAsTheirPages() {
    return [](const QJsonValue&, const QJsonValue& after) -> std::string {
        std::string wrong;
        int rows = 0;
        eachObject(after, [&](const QJsonObject& row) {
            const QString code = text(row.value("codeUser"));
            const auto person = peers::demo::demoPerson(code);
            if (code.isEmpty() || !person) return;
            ++rows;
            if (!text(row.value("iconUser")).endsWith(person->photo))
                wrong += code.toStdString() + "'s iconUser is \"" +
                         text(row.value("iconUser")).toStdString() + "\"; ";
        });
        if (rows == 0) return "no row names a person";
        return wrong;
    };
}

// Every row of a student's 好友动态 tells the doings of someone they follow (1xx) or their own (2xx),
// as the record has the follows now.
inline Shows onlyOfThoseFollowed(const QString& reader) {
    return [reader](const QJsonValue&, const QJsonValue& after) -> std::string {
        std::string wrong;
        for (const QJsonValue& page : after.toObject().value("pages").toArray())
            for (const QJsonValue& value : page.toArray()) {
                const QJsonObject row = value.toObject();
                const int type = row.value("feedType").toInt();
                const QString person = text(row.value("codeUser"));
                const bool own = type >= 200 && type < 300;
                const bool told =
                    own ? person == reader
                        : person != reader && peers::demo::campusRecord().follows(reader, person);
                if (!told)
                    wrong += std::to_string(type) + " by " + person.toStdString() + " at " +
                             text(row.value("timestamp")).toStdString() + "; ";
            }
        return wrong.empty() ? wrong : "rows of no one followed: " + wrong.substr(0, 300);
    };
}

// The posts of a person's page (the feed's 105 rows: title and time) are none of another person's,
// whose page ask reads.
inline Shows postsOfTheirOwn(const std::function<QJsonObject(const Ask&)>& ask, const char* reader,
                             const QString& other) {
    return [=](const QJsonValue&, const QJsonValue& after) -> std::string {
        const auto posts = [](const QJsonValue& page) {
            QStringList out;
            for (const QJsonValue& entry : page.toObject().value("feedList").toArray())
                if (entry.toObject().value("feedType").toInt() == 105)
                    out << text(entry.toObject().value("titlePost")) + "@" +
                               text(entry.toObject().value("timestamp"));
            return out;
        };
        const QStringList mine = posts(after);
        if (mine.isEmpty()) return "the page has no posts";
        const QStringList theirs = posts(ask(post(reader, kPersonPage, {{"codeUser", other}})).value("data"));
        for (const QString& p : mine)
            if (theirs.contains(p))
                return "the post " + p.toStdString() + " is " + other.toStdString() + "'s too";
        return {};
    };
}

inline std::vector<Row> peopleRows(const std::function<QJsonObject(const Ask&)>& ask) {
    const QString score = QStringLiteral("/sid/feedService/vid/score/");
    const QString profile = QString::fromLatin1(peers::UserCenterPeer::kGetUserInfo);
    const QDate born(2000, 1, 15);
    const QString birthday = born.toString(Qt::ISODate);
    const QString onHisPost = QStringLiteral("写得真好，收藏了");
    // A schoolmate 小明 follows and nobody blacklisted yet (his black list has 20028 to 20030).
    const QString blacked = QStringLiteral("20027");
    return {
        // Failed before: 我的家 kept 1995-06-01, aged 19, 双子座; her page told no age nor sign; her
        // 资料编辑 had no sex, school or year.
        {"saveUserInfo (a birthday)",
         post(kHong, QString::fromLatin1(peers::UserCenterPeer::kSaveUserInfo), {{"birthday", birthday}}),
         {{"我的家 as hers", get(kHong, kIndex), holds("dateBirth", birthday)},
          {"her age on 我的家", get(kHong, kIndex), holds("age", ageToday(born))},
          {"her star sign on 我的家", get(kHong, kIndex), holds("constellation", QStringLiteral("摩羯座"))},
          {"资料编辑 as hers", get(kHong, profile), holds("birthday", birthday)},
          {"her sex in 资料编辑", get(kHong, profile), holds("codeSex", "2")},
          {"her school in 资料编辑", get(kHong, profile), holds("nameSchool", peers::demo::kUniversity)},
          {"her year in 资料编辑", get(kHong, profile), holds("schoolYear", "2013")},
          {"her details as his", post(kMing, kPersonDetails, {{"codeUser", kHong}}),
           holds("dateBirth", birthday)},
          {"her age on her page as his", post(kMing, kPersonPage, {{"codeUser", kHong}}),
           holds("age", ageToday(born))},
          {"her star sign on her page as his", post(kMing, kPersonPage, {{"codeUser", kHong}}),
           holds("constellation", QStringLiteral("摩羯座"))}}},
        // Failed before: every call answered "每日登录 积分+5" and 我的家 stayed at 120 points.
        {"feedService score (the day's first)",
         get(kHong, score),
         {{"我的家 as hers", get(kHong, kIndex), moved("point", 5)},
          {"我的家 as his", get(kMing, kIndex), moved("point", 0)}}},
        {"feedService score (again the same day)",
         get(kHong, score),
         {{"我的家 as hers", get(kHong, kIndex), moved("point", 0)},
          {"the score as hers", get(kHong, score), holds("pointState", "")}}},
        // Failed before: 参加人数 counted 10 + n people nobody could name besides the joins.
        {"postJoinActivity (its count is its participants)",
         post(kHong, QString::fromLatin1(kActivities) + "/postJoinActivity", {{"idActivity", "a13"}}),
         {{"the activity as his", post(kMing, kActivityPage, {{"idActivity", "a13"}}), moved("numJoin", 1)},
          {"the activity's count as his", post(kMing, kActivityPage, {{"idActivity", "a13"}}),
           countIsItsList("a13", "numJoin", false)},
          {"the list's row as his", post(kMing, kActivityList),
           countIsItsList("a1", "numParticipant", true)}}},
        // Failed before: the rows gave the head as "userPhoto", which no row of people is read by.
        {"userDetailService pullBlackUser (黑名单's heads)",
         post(kMing, QString::fromLatin1(peers::UserCenterPeer::kPullBlack),
              {{"codeUser", blacked}, {"state", "1"}}),
         {{"his 黑名单", get(kMing, QString::fromLatin1(peers::UserCenterPeer::kUserBlackList)),
           listed("codeUser", blacked)},
          {"his 黑名单's heads", get(kMing, QString::fromLatin1(peers::UserCenterPeer::kUserBlackList)),
           headsAsTheirPages()}}},
        // Failed before: his page named him as the one commented on (评论小明的帖子).
        {"commentPost (on his page: whose post it is on)",
         post(kMing, "/sid/postService/vid/commentPost", {{"idPost", "up20002-0"}, {"comments", onHisPost}}),
         {{"his page as hers", post(kHong, kPersonPage, {{"codeUser", kMing}}),
           holds("codeUser", "20002", "content", onHisPost)},
          {"the author's name on his page as hers", post(kHong, kPersonPage, {{"codeUser", kMing}}),
           holds("nameUser", QStringLiteral("李俊杰"), "content", onHisPost)},
          {"his 我的评论", post(kMing, kMyComments), holds("codeUser", "20002", "content", onHisPost)}}},
        // Failed before: the demo's own rows went to every reader, of people nobody followed.
        {"addAttention (好友动态 of those followed only)",
         post(kHong, QString::fromLatin1(peers::UserCenterPeer::kAddAttention), {{"codeUser", "20004"}}),
         {{"her 好友动态", friendsFeed(kHong), onlyOfThoseFollowed(kHong)},
          {"his 好友动态", friendsFeed(kMing), onlyOfThoseFollowed(kMing)}}},
        // Failed before: 秋季长跑 named no circle yet was for a circle's members ("对象 《》圈子成员").
        {"activityService setFavorite (an activity of no circle)",
         post(kHong, QString::fromLatin1(kActivities) + "/setFavorite", {{"idActivity", "s4"}}),
         {{"her 我的收藏 (activities)", post(kHong, kFavouriteActivities), listed("idActivity", "s4")},
          {"the activity as his", post(kMing, kActivityPage, {{"idActivity", "s4"}}), holds("range", "1")}}},
        // Failed before: every person's page had the same two posts at the same minutes.
        {"postService setFavorite (a person's own post)",
         post(kMing, "/sid/postService/vid/setFavorite", {{"idPost", "up20004-0"}}),
         {{"his 我的收藏", post(kMing, kFavorites), listed("idPost", "up20004-0")},
          {"the author's page as his", post(kMing, kPersonPage, {{"codeUser", "20004"}}),
           postsOfTheirOwn(ask, kMing, "20005")},
          {"another's page as hers", post(kHong, kPersonPage, {{"codeUser", "20010"}}),
           postsOfTheirOwn(ask, kHong, "20011")}}},
        // Failed before (after the restart): the shop's own comments were dated from each start.
        {"oProductService assessing (the shop's older comments)",
         platform(kHong, Takeaway::comment(3001, "小红：又点了一次")),
         {{"the goods' comments as his", platform(kMing, Takeaway::comments(3001)),
           listed("comment", QStringLiteral("小红：又点了一次"))}}},
    };
}

}  // namespace campus_record_reads
