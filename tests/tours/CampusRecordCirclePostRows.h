#pragma once

// The rows of the table of CampusRecordTest.cpp on who may post in a circle: its owner, vice-owners
// and members only. 小红 posts into 篮球社0 (circle 40, 小明's, open) as a stranger, joins it and
// posts again, is put on its black list and posts once more; applies to circle 50 (by application)
// and posts there; posts into the live events' circle 摄影协会 (32), which she was let into by the
// rows before. A refused post is in no list and no count, names no one, and leaves none of its
// pictures with the campus. Failed before: every post was taken, into any circle (each refused row:
// taken, listed, counted, its mention sent, the first one's picture kept), and the circles a post
// may go to offered every circle of the tab to everyone (the rows that read them); the accepted
// rows passed.
#include "CampusRecordReads.h"

#include "demo/CampusRecord.h"

#include <QNetworkAccessManager>

#include <vector>

namespace campus_record_reads {

// How many pictures people put up the campus keeps (the state file's part of them).
inline Ask keptPictures(const char* student) {
    return platform(student, [](const Platform&) {
        const QJsonObject pictures = peers::demo::campusRecord().toJson().value("pictures").toObject();
        return QJsonObject{{"state", 1}, {"data", QJsonObject{{"count", int(pictures.size())}}}};
    });
}

inline std::vector<Row> circlePostRows() {
    const QString kPost = QStringLiteral("/sid/postService/vid/topicPostWithCircle");
    const QString kVotePost = QStringLiteral("/sid/postService/vid/createVotePost");
    const QString kPostCircles = QStringLiteral("/sid/postService/vid/circleList");
    const QString kCirclePosts = kCircles + "/getCirclePostList4New";
    // The 互动 list of a live event: the older list of its circle's posts.
    const QString kInteraction = kCircles + "/getCirclePostList";
    // A picture 小红 uploads for the refused post, uploaded when that post is sent.
    placeholders()["{refusedPicture}"] = [] {
        QNetworkAccessManager manager;
        return uploadPng(manager, tourPeers()->http, kHong, QStringLiteral("/file/sid/post/flagTemp/0/"),
                         QStringLiteral("posters"), QStringLiteral("picture.png"), pngOf(QColor("#a03060")));
    };
    const QString stranger = QStringLiteral("篮球社里谁有空");
    const QString member = QStringLiteral("篮球社今晚训练");
    const QString blacklisted = QStringLiteral("篮球社还要我吗");
    const QString applicant = QStringLiteral("还没通过也想说两句");
    const QString live = QStringLiteral("直播现场见");
    // What a refused post of hers must have left as it was, for both students.
    const auto untouched = [&](const QString& title, const QString& circle) {
        return QList<Read>{
            {"her 我的帖子", post(kHong, kMyPosts), absent("titlePost", title)},
            {"我的家's count", get(kHong, kIndex), moved("postCount", 0)},
            {"the circle's posts as his",
             post(kMing, kCirclePosts, {{"idCircle", circle}, {"type", "commentType"}}),
             absent("titlePost", title)},
            {"the circle as his", post(kMing, kCircleInfo, {{"idCircle", circle}}),
             moved("numPost", 0, "idCircle", circle)},
            {"刚刚发生 as his", post(kMing, kRecent), absent("titlePost", title)},
            {"her page as his", post(kMing, kPersonPage, {{"codeUser", kHong}}), absent("titlePost", title)},
            {"his 与我相关 (the post names him)", post(kMing, kFeed, {{"scope", "2"}}),
             absent("titlePost", title)},
            {"the pictures the campus keeps", keptPictures(kHong), moved("count", 0)}};
    };
    return {
        {"topicPostWithCircle (a stranger to the circle: refused)",
         post(kHong, kPost,
              {{"idCircle", "40"},
               {"title", stranger},
               {"content", "@小明 打一场？"},
               {"posters", "{refusedPicture}"}}),
         untouched(stranger, "40"), true},
        {"postJoinCircle (join, to post)",
         post(kHong, kCircles + "/postJoinCircle", {{"action", "join"}, {"idCircle", "40"}}),
         {{"her circles to post in", get(kHong, kPostCircles), listed("idCircle", "40")}}},
        {"topicPostWithCircle (a member)",
         post(kHong, kPost, {{"idCircle", "40"}, {"title", member}, {"content", "七点球场集合"}}),
         {{"her 我的帖子", post(kHong, kMyPosts), listed("titlePost", member)},
          {"我的家's count", get(kHong, kIndex), moved("postCount", 1)},
          {"the circle's posts as his",
           post(kMing, kCirclePosts, {{"idCircle", "40"}, {"type", "commentType"}}),
           listed("titlePost", member)},
          {"the circle as his", post(kMing, kCircleInfo, {{"idCircle", "40"}}),
           moved("numPost", 1, "idCircle", "40")},
          {"刚刚发生 as his", post(kMing, kRecent), listed("titlePost", member)}}},
        {"postCircleMemberState (black list, no more posts)",
         post(kMing, kCircles + "/postCircleMemberState",
              {{"idCircle", "40"}, {"codeUser", kHong}, {"state", "1"}}),
         {{"her circles to post in", get(kHong, kPostCircles), unlisted("idCircle", "40")}}},
        {"createVotePost (on the circle's black list: refused)",
         post(kHong, kVotePost,
              {{"idCircle", "40"},
               {"title", blacklisted},
               {"content", "@小明 投一票"},
               {"voteType", "1"},
               {"voteItem", "[\"要\",\"不要\"]"}}),
         untouched(blacklisted, "40"), true},
        {"postJoinCircle (apply, to post)",
         post(kHong, kCircles + "/postJoinCircle",
              {{"action", "join"}, {"idCircle", "50"}, {"message", "想发帖"}}),
         {{"the circle as hers", post(kHong, kCircleInfo, {{"idCircle", "50"}}),
           turned("memberState2", "4", "3", "idCircle", "50")},
          {"her circles to post in", get(kHong, kPostCircles), absent("idCircle", "50")}}},
        {"topicPostWithCircle (an applicant: refused)",
         post(kHong, kPost, {{"idCircle", "50"}, {"title", applicant}, {"content", "@小明 先打个招呼"}}),
         untouched(applicant, "50"), true},
        // A live event's 互动 posts into its circle, which she was let into by the rows before.
        {"topicPostWithCircle (the live events' circle, let in)",
         post(kHong, kPost, {{"idCircle", "32"}, {"title", live}, {"content", "三号节目加油"}}),
         {{"the 互动 list as his",
           post(kMing, kInteraction, {{"idCircle", "32"}, {"type", "timeCreate"}, {"flagReq", "1"}}),
           listed("titlePost", live)},
          {"the 互动 list as hers",
           post(kHong, kInteraction, {{"idCircle", "32"}, {"type", "timeCreate"}, {"flagReq", "1"}}),
           listed("titlePost", live)},
          {"her circles to post in", get(kHong, kPostCircles), stays("idCircle", "32")}}},
    };
}

}  // namespace campus_record_reads
