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
#include "demo/FeedRows.h"
#include "peers/PeopleDetailPeer.h"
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

// The data of an answer is this text (a report's "1" for a first, "2" for a second).
inline Shows answered(const QString& value) {
    return [value](const QJsonValue&, const QJsonValue& after) -> std::string {
        return text(after) == value ? std::string() : "answered \"" + text(after).toStdString() + "\"";
    };
}

// Every entry of a person's page telling they voted (106) is a vote the record has them among the
// voters of, and tells what they chose.
inline Shows votesOfTheirOwn(const QString& person) {
    return [person](const QJsonValue&, const QJsonValue& after) -> std::string {
        std::string wrong;
        int votes = 0;
        for (const QJsonValue& value : after.toObject().value("feedList").toArray()) {
            const QJsonObject entry = value.toObject();
            if (entry.value("feedType").toInt() != 106) continue;
            ++votes;
            const QString post = text(entry.value("idPost"));
            const QStringList chose = peers::demo::campusRecord().votesOn(post).value(person);
            if (chose.isEmpty())
                wrong += post.toStdString() + ": not among its voters; ";
            else if (text(entry.value("idVote")) != chose.join(','))
                wrong += post.toStdString() + ": tells \"" + text(entry.value("idVote")).toStdString() +
                         "\", they chose \"" + chose.join(',').toStdString() + "\"; ";
        }
        return votes == 0 ? "the page tells no vote" : wrong;
    };
}

// The rows of a person's home town, their profile's completeness, the point of a first comment, the
// votes their page tells and reports: each the record's, for whoever asks.
inline std::vector<Row> ownRecordRows() {
    const QString profile = QString::fromLatin1(peers::UserCenterPeer::kGetUserInfo);
    const QString comment = QStringLiteral("/sid/postService/vid/commentPost");
    const QString accuse = QStringLiteral("/sid/accuseService/vid/postAccuse");
    const QUrlQuery report{{"item", "post"}, {"id", "p3"}, {"type", "1"}};
    // A schoolmate's post neither student commented on, and a thread with a comment to answer.
    const QString firstPoint = QStringLiteral("up20006-3");
    // 小明's page past its first entries (the posts published in the table are newer): his vote.
    const QUrlQuery hisOlderEntries{{"codeUser", kMing},
                                    {"timestamp", QString::number(peers::demo::personPostTime(kMing, 1))}};
    const QUrlQuery herOlderEntries{{"codeUser", kHong},
                                    {"timestamp", QString::number(peers::demo::personPostTime(kHong, 1))}};
    const QString feeds = QString::fromLatin1(peers::PeopleDetailPeer::kUserFeeds);
    return {
        // Failed before: her 资料编辑 kept no name for the code, and her details as his said
        // 江苏省南京市, the page's own.
        {"saveUserInfo (a home town)",
         post(kHong, QString::fromLatin1(peers::UserCenterPeer::kSaveUserInfo), {{"districtCode", "110400"}}),
         {{"资料编辑 as hers", get(kHong, profile), holds("nameHometown", QStringLiteral("海淀区"))},
          {"its code in 资料编辑", get(kHong, profile), holds("codeHometown", "110400")},
          {"her details as his", post(kMing, kPersonDetails, {{"codeUser", kHong}}),
           holds("nameHometown", QStringLiteral("海淀区"))},
          {"her details as hers", post(kHong, kPersonDetails, {{"codeUser", kHong}}),
           holds("nameHometown", QStringLiteral("海淀区"))},
          // Failed before: only the first account was complete; 小红 was asked to complete hers.
          {"her whole profile on 我的家", get(kHong, kIndex), holds("flagFinish", "1")},
          {"his whole profile on 我的家", get(kMing, kIndex), holds("flagFinish", "1")}}},
        // Failed before: the page told "积分+1" and 我的积分 never moved.
        {"commentPost (her first on a post: a point)",
         post(kHong, comment, {{"idPost", firstPoint}, {"comments", "第一次来这里留言"}}),
         {{"我的家 as hers", get(kHong, kIndex), moved("point", 1)},
          {"the post as hers", post(kHong, kDetail, {{"idPost", firstPoint}}),
           turned("isComment", "0", "1", "idPost", firstPoint)},
          {"我的家 as his", get(kMing, kIndex), moved("point", 0)}}},
        {"commentPost (her second on it: none)",
         post(kHong, comment, {{"idPost", firstPoint}, {"comments", "再补充一句"}}),
         {{"我的家 as hers", get(kHong, kIndex), moved("point", 0)}}},
        {"commentPost (an answer to a comment: none)",
         post(kHong, comment, {{"idPost", "p100"}, {"comments", "同意"}, {"idComments", "p100-c1"}}),
         {{"我的家 as hers", get(kHong, kIndex), moved("point", 0)},
          {"the post as hers", post(kHong, kDetail, {{"idPost", "p100"}}), holds("isComment", "1")}}},
        // Failed before: a page told its person voted in votes nobody voted in (投给 "", 0%(0)), and
        // told each reader their own choice as the person's.
        {"postService vote (a vote his page tells he took part in)",
         post(kHong, "/sid/postService/vid/vote", {{"idPost", "v10001-2"}, {"idVoteItem", "2"}}),
         {{"his page as hers", post(kHong, feeds, hisOlderEntries),
           holds("idVote", "1", "idPost", "v10001-2")},
          {"his page as his", post(kMing, feeds, hisOlderEntries),
           holds("idVote", "1", "idPost", "v10001-2")},
          {"its count on his page as his", post(kMing, feeds, hisOlderEntries), votedOnce("v10001-2", "2")},
          {"his page's votes as hers", post(kHong, feeds, hisOlderEntries), votesOfTheirOwn(kMing)},
          {"her page's votes as his", post(kMing, feeds, herOlderEntries), votesOfTheirOwn(kHong)}}},
        // Failed before: one set of reports for the whole campus, lost at a restart: her first
        // report of a post he had reported was answered as a second.
        {"accuseService postAccuse (his first of a post)", post(kMing, accuse, report), {}, false, "1"},
        {"accuseService postAccuse (hers of the post he reported)",
         post(kHong, accuse, report),
         {},
         false,
         "1"},
        {"accuseService postAccuse (his again)",
         post(kMing, accuse, report),
         {{"his report once more", post(kMing, accuse, report), answered("2")},
          {"her report once more", post(kHong, accuse, report), answered("2")}},
         false,
         "2"},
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
