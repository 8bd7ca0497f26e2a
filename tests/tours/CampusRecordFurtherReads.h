#pragma once

// Further reads of the table of CampusRecordTest.cpp: lists and counts docs/peers.md names for a
// row that the row itself did not read, each added to the row by its endpoint and read as the
// reader the doc names; and rows of their own for the actions the table did only on its way (a post
// published in a circle, a vote post, a comment on a student's post) or not at all (an activity
// joined by its form, a student muted and put on a circle's black list, a nickname saved in 账号设置,
// a greeting said twice, someone one follows put on one's black list, an activity quit after its
// form).
// They come last, after the chat rows: the circle 小明 made and 小红 joined (围棋研习社, "{circle}")
// is theirs alone.
#include "CampusRecordReads.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace campus_record_reads {

const QString kCircleMembers = QString::fromLatin1(kCircle) + "/searchCircleMember";
const QString kFollows = QStringLiteral("/sid/userCenterService/vid/getMyAttentionList");
const QString kFans = QStringLiteral("/sid/userCenterService/vid/getFanList");
const QString kAtFind = QStringLiteral("/sid/atService/vid/atFind");

// Every member of a circle (the member search with no key lists them all) as student reads them.
inline Ask membersOf(const char* student, const QString& circle) {
    return post(student, kCircleMembers, {{"idCircle", circle}, {"key", ""}, {"scope", "0"}});
}
inline Ask circleAs(const char* student, const QString& circle) {
    return post(student, kCircleInfo, {{"idCircle", circle}});
}
inline Ask postsOf(const char* student, const QString& circle) {
    return post(student, QString::fromLatin1(kCircle) + "/getCirclePostList4New",
                {{"idCircle", circle}, {"type", "commentType"}});
}

// The words of the posts of these rows; the reads of their pages name them by placeholders
// resolved from the author's 我的帖子 once published.
inline QString furtherMentionPost() { return QStringLiteral("@小红 明早八点"); }
inline QString furtherCirclePost() { return QStringLiteral("周六的棋局复盘"); }
inline QString furtherVotePost() { return QStringLiteral("下次活动选哪天"); }

// Whether the @ list (its "list" of names) offers a name, as it should.
inline Shows offers(const QString& name, bool should) {
    return [=](const QJsonValue&, const QJsonValue& after) -> std::string {
        const QJsonValue names = after.toObject().value("list");
        const bool is = names.isArray() && names.toArray().contains(QJsonValue(name));
        if (is == should) return {};
        return (should ? "does not offer " : "offers ") + name.toStdString() + ": " +
               QJsonDocument(after.toObject()).toJson(QJsonDocument::Compact).toStdString();
    };
}

// An activity's page asks its form anew: the answers it gives the form ("personalData") are empty.
inline Shows asksAnew() {
    return [](const QJsonValue&, const QJsonValue& after) -> std::string {
        const QJsonObject form = after.toObject().value("personalData").toObject();
        for (auto it = form.begin(); it != form.end(); ++it)
            if (!text(it.value()).isEmpty())
                return "the form is given " + it.key().toStdString() + " \"" +
                       text(it.value()).toStdString() + "\"";
        return {};
    };
}

// The reads of the table's rows that their lists leave out, by the row's endpoint.
inline std::map<std::string, QList<Read>> furtherReads() {
    const QString mine = QStringLiteral("@小明 一起去吧");
    const QString signature = QStringLiteral("今天也要好好学习");
    std::map<std::string, QList<Read>> reads;
    reads["commentPost"] = {{"the post's thread as his", post(kMing, kDetail, {{"idPost", "recent-1"}}),
                             listed("commContent", mine)},
                            {"the post's thread as hers", post(kHong, kDetail, {{"idPost", "recent-1"}}),
                             listed("commContent", mine)}};
    reads["topicPostWithCircle (a mention)"] = {
        {"刚刚发生 as hers", post(kHong, kRecent), listed("contentPost", furtherMentionPost())},
        {"the post's page as hers", post(kHong, kDetail, {{"idPost", "{mentionPost}"}}),
         listed("contentPost", furtherMentionPost())},
        {"his 我的家's count", get(kMing, kIndex), moved("postCount", 1)},
        {"his page's count as hers", post(kHong, kPersonPage, {{"codeUser", kMing}}), moved("numPost", 1)},
        {"his page as hers", post(kHong, kPersonPage, {{"codeUser", kMing}}),
         listed("contentPost", furtherMentionPost())}};
    reads["saveUserInfo"] = {{"his row in her 我的关注", post(kHong, kFollows),
                              holds("introduction", signature, "codeUser", kMing)}};
    reads["friendService/attention"] = {
        {"their fans as his", post(kMing, kFans, {{"codeUser", "40026"}}), listed("codeUser", kHong)},
        {"their page as his", post(kMing, kPersonPage, {{"codeUser", "40026"}}), moved("numFuns", 1)},
        {"their page as hers", post(kHong, kPersonPage, {{"codeUser", "40026"}}), holds("isAttention", "1")}};
    // The circle's isJoin for the reader: 0 a member, 1 not, 2 applied, 3 on its black list, 4 owner.
    reads["postJoinCircle (join)"] = {
        // Only a member reads a circle's members: she, once she is one.
        {"the members as hers", membersOf(kHong, "34"), listed("codeUser", kHong)},
        {"the circle's isJoin as hers", circleAs(kHong, "34"), turned("isJoin", "1", "0", "idCircle", "34")}};
    reads["postJoinCircle (apply)"] = {
        {"the circle's isJoin as hers", circleAs(kHong, "32"), turned("isJoin", "1", "2", "idCircle", "32")}};
    reads["postCircleMemberRefuse"] = {
        {"the circle's isJoin as hers", circleAs(kHong, "32"), turned("isJoin", "2", "1", "idCircle", "32")}};
    reads["postJoinCircle (exit)"] = {
        // Only a member reads a circle's members: he, until he left.
        {"the members as his", membersOf(kMing, "43"), unlisted("codeUser", kMing)},
        {"the circle as his", circleAs(kMing, "43"), turned("memberState2", "2", "4", "idCircle", "43")},
        {"the circle's isJoin as his", circleAs(kMing, "43"), turned("isJoin", "0", "1", "idCircle", "43")}};
    reads["postCircleMemShutup"] = {
        {"the member's row as his", membersOf(kMing, "31"), holds("isShutup", "1", "codeUser", "20106")}};
    reads["postCircleMemberState (black list)"] = {
        {"the members as his", membersOf(kMing, "31"), unlisted("codeUser", "20107")}};
    reads["postCircleMemberAgree"] = {
        {"the members as his", membersOf(kMing, "31"), listed("codeUser", "20180")},
        {"the circle's applications as his", circleAs(kMing, "31"),
         moved("numApply2", -1, "idCircle", "31")}};
    reads["postCreateCircle"] = {{"the circles he may still make",
                                  get(kMing, QString::fromLatin1(kCircle) + "/getNumCircleForCreate"),
                                  moved("num", -1)}};
    reads["postActivityComment"] = {{"his 我的评论's row of an activity", post(kMing, kMyComments),
                                     holds("type", "2", "content", QStringLiteral("几点集合？"))}};
    reads["setTop"] = {
        {"刚刚发生's row as his", post(kMing, kRecent), holds("isTop", "1", "idPost", "{post}")}};
    reads["setEssence"] = {
        {"刚刚发生's row as his", post(kMing, kRecent), holds("isEssence", "1", "idPost", "{post}")},
        {"her 我的帖子", post(kHong, kMyPosts), holds("isEssence", "1", "idPost", "{post}")},
        {"the circle's essence count as hers", circleAs(kHong, "31"),
         moved("numEssence", 1, "idCircle", "31")}};
    reads["cancelTop"] = {
        {"刚刚发生's row as his", post(kMing, kRecent), holds("isTop", "0", "idPost", "{post}")},
        {"her 我的帖子", post(kHong, kMyPosts), holds("isTop", "0", "idPost", "{post}")}};
    // His comment that stayed on her post told her of it (302): the post removed, no row names it.
    reads["deletePost"] = {
        {"her 与我相关", post(kHong, kFeed, {{"scope", "2"}}), unlisted("idPost", "{post}")}};
    reads["cancelEssence"] = {
        {"her 我的帖子", post(kHong, kMyPosts), holds("isEssence", "0", "idPost", "{post}")},
        {"the circle's essence count as hers", circleAs(kHong, "31"),
         moved("numEssence", -1, "idCircle", "31")}};
    return reads;
}

// A vote cast on a post whose page the other student read first: the page's participants (its
// strip, its participant pages and their count) and its counts are the record's when read, as
// either student. Failed before: the page kept the participants it was made with when first read,
// so she was counted and never shown.
inline std::vector<Row> votedOnAPageReadBefore() {
    const QString kMoreJoin = QStringLiteral("/sid/postService/vid/moreJoin");
    return {
        {"vote (on a page read before)",
         post(kHong, "/sid/postService/vid/vote", {{"idPost", "v5"}, {"idVoteItem", "2"}}),
         {{"the page as his (read first)", post(kMing, kDetail, {{"idPost", "v5"}}),
           joinedBy("joinList", kHong)},
          {"the page's count as his", post(kMing, kDetail, {{"idPost", "v5"}}), votedOnce("v5", "2")},
          {"the page as hers", post(kHong, kDetail, {{"idPost", "v5"}}), joinedBy("joinList", kHong)},
          {"her choice on the page", post(kHong, kDetail, {{"idPost", "v5"}}),
           holds("myVoteItem", "2", "voteType", "2")},
          {"the participants as his", get(kMing, kMoreJoin + "?idPost=v5&page=0"), joinedBy("list", kHong)},
          {"the participants' count as his", get(kMing, kMoreJoin + "?idPost=v5&page=0"), moved("count", 1)},
          {"the participants as hers", get(kHong, kMoreJoin + "?idPost=v5&page=0"),
           joinedBy("list", kHong)}}}};
}

// The rows of actions the table did not read.
inline std::vector<Row> furtherRows() {
    const QString made = QStringLiteral("围棋研习社");  // the circle 小明 made, as he renamed it
    const QString inCircle = furtherCirclePost();
    const QString vote = furtherVotePost();
    return {
        // A post published in a circle: its circle's lists and count, 刚刚发生, its page and the
        // author's page, for the other student.
        {"topicPostWithCircle (in a circle)",
         post(kMing, "/sid/postService/vid/topicPostWithCircle",
              {{"idCircle", "31"}, {"title", "复盘"}, {"content", inCircle}}),
         {{"刚刚发生 as hers", post(kHong, kRecent), listed("contentPost", inCircle)},
          {"the circle's posts as hers", postsOf(kHong, "31"), listed("contentPost", inCircle)},
          {"the circle's count as hers", circleAs(kHong, "31"), moved("numPost", 1, "idCircle", "31")},
          {"his 我的帖子", post(kMing, kMyPosts), listed("contentPost", inCircle)},
          {"his 我的家's count", get(kMing, kIndex), moved("postCount", 1)},
          {"the post's page as hers", post(kHong, kDetail, {{"idPost", "{circlePost}"}}),
           holds("idCircle", "31", "contentPost", inCircle)},
          {"his page as hers", post(kHong, kPersonPage, {{"codeUser", kMing}}),
           listed("contentPost", inCircle)}}},
        {"createVotePost",
         post(kHong, "/sid/postService/vid/createVotePost",
              {{"idCircle", "31"},
               {"title", vote},
               {"content", "选一天"},
               {"voteType", "1"},
               {"voteItem", "[\"周六\",\"周日\"]"}}),
         {{"刚刚发生 as his", post(kMing, kRecent), listed("titlePost", vote)},
          {"the circle's posts as his", postsOf(kMing, "31"), listed("titlePost", vote)},
          {"the circle's count as his", circleAs(kMing, "31"), moved("numPost", 1, "idCircle", "31")},
          {"her 我的帖子", post(kHong, kMyPosts), listed("titlePost", vote)},
          {"her 我的家's count", get(kHong, kIndex), moved("postCount", 1)},
          {"the post's options as his", post(kMing, kDetail, {{"idPost", "{votePost}"}}),
           listed("voteItem", QStringLiteral("周日"))},
          {"her page as his", post(kMing, kPersonPage, {{"codeUser", kHong}}), listed("titlePost", vote)}}},
        // A comment on her post tells her (302), not him.
        {"commentPost (on her post)",
         post(kMing, "/sid/postService/vid/commentPost", {{"idPost", "{votePost}"}, {"comments", "周日吧"}}),
         {{"her 与我相关", post(kHong, kFeed, {{"scope", "2"}}),
           listed("shareComments", QStringLiteral("周日吧"))},
          {"her 与我相关's row of a comment on her post", post(kHong, kFeed, {{"scope", "2"}}),
           holds("feedType", "302", "shareComments", QStringLiteral("周日吧"))},
          {"his 与我相关", post(kMing, kFeed, {{"scope", "2"}}),
           absent("shareComments", QStringLiteral("周日吧"))}}},
        // An activity joined by its form (one open to everyone: the live events' are for their
        // circle's members): the answers are the joiner's, on its page as they read it.
        {"postJoinActivity (with its form)",
         post(kHong, QString::fromLatin1(kActivities) + "/postJoinActivity",
              {{"idActivity", "a10"}, {"realName", "王小红"}, {"tel", "13900000002"}}),
         {{"the activity as hers", post(kHong, kActivityPage, {{"idActivity", "a10"}}), holds("isJoin", "1")},
          {"her answers on it", post(kHong, kActivityPage, {{"idActivity", "a10"}}),
           listed("realName", QStringLiteral("王小红"))},
          {"the activity as his", post(kMing, kActivityPage, {{"idActivity", "a10"}}),
           absent("realName", QStringLiteral("王小红"))},
          {"her 我的活动", post(kHong, kMyActivities), listed("idActivity", "a10")}}},
        // Quit, her answers go with her: the page asks her form anew (and after a restart). Failed
        // before: the page kept giving her name and number to prefill the form.
        {"postQuitActivity (after its form)",
         post(kHong, QString::fromLatin1(kActivities) + "/postQuitActivity", {{"idActivity", "a10"}}),
         {{"the activity as hers", post(kHong, kActivityPage, {{"idActivity", "a10"}}), holds("isJoin", "0")},
          {"her answers on it", post(kHong, kActivityPage, {{"idActivity", "a10"}}),
           unlisted("realName", QStringLiteral("王小红"))},
          {"her form on it", post(kHong, kActivityPage, {{"idActivity", "a10"}}), asksAnew()},
          {"the activity as his", post(kMing, kActivityPage, {{"idActivity", "a10"}}),
           absent("realName", QStringLiteral("王小红"))},
          {"her 我的活动", post(kHong, kMyActivities), unlisted("idActivity", "a10")}}},
        // A student muted in a circle, and let speak again: the muted list, her member row and the
        // circle as she reads it.
        {"postCircleMemShutup (a student)",
         post(kMing, QString::fromLatin1(kCircle) + "/postCircleMemShutup",
              {{"idCircle", "{circle}"}, {"codeUser", kHong}, {"flagShutup", "1"}}),
         {{"the muted list as his",
           post(kMing, QString::fromLatin1(kCircle) + "/getCircleMemShutupList", {{"idCircle", "{circle}"}}),
           listed("codeUser", kHong)},
          {"her member row as his", membersOf(kMing, "{circle}"), holds("isShutup", "1", "codeUser", kHong)},
          {"the circle as hers", circleAs(kHong, "{circle}"),
           turned("isShutup", "0", "1", "nameCircle", made)}}},
        {"postCircleMemShutup (a student, off)",
         post(kMing, QString::fromLatin1(kCircle) + "/postCircleMemShutup",
              {{"idCircle", "{circle}"}, {"codeUser", kHong}, {"flagShutup", "0"}}),
         {{"the muted list as his",
           post(kMing, QString::fromLatin1(kCircle) + "/getCircleMemShutupList", {{"idCircle", "{circle}"}}),
           unlisted("codeUser", kHong)},
          {"the circle as hers", circleAs(kHong, "{circle}"),
           turned("isShutup", "1", "0", "nameCircle", made)}}},
        // A student on a circle's black list no longer finds it in 我的圈子, which would draw it under
        // 我加入的; the circle's page tells her she is on the list.
        {"postCircleMemberState (a student on the black list)",
         post(kMing, QString::fromLatin1(kCircle) + "/postCircleMemberState",
              {{"idCircle", "{circle}"}, {"codeUser", kHong}, {"state", "1"}}),
         {{"the black list as his",
           post(kMing, QString::fromLatin1(kCircle) + "/getCircleBlackList", {{"idCircle", "{circle}"}}),
           listed("codeUser", kHong)},
          {"the members as his", membersOf(kMing, "{circle}"), unlisted("codeUser", kHong)},
          {"the circle as his", circleAs(kMing, "{circle}"), moved("numMember", -1, "nameCircle", made)},
          {"her 我的圈子", post(kHong, kMyCircles), unlisted("nameCircle", made)},
          {"the circle as hers", circleAs(kHong, "{circle}"),
           turned("isJoin", "0", "3", "nameCircle", made)}}},
        // A nickname saved in 账号设置 is the one every screen and the @ list name him by, and the
        // one a mention finds; then back to his own. Failed before: the @ list offered the name he
        // had before (a name nothing else showed) until the peers started again.
        {"saveAccountInfo (nickname)",
         post(kMing, "/sid/userCenterService/vid/saveAccountInfo", {{"nameUser", "小明同学"}}),
         {{"账号设置", get(kMing, kAccountInfo), holds("nameUser", QStringLiteral("小明同学"))},
          {"资料编辑", get(kMing, "/sid/userCenterService/vid/getUserInfo"),
           holds("nameUser", QStringLiteral("小明同学"))},
          {"我的家", get(kMing, kIndex), holds("nameUser", QStringLiteral("小明同学"))},
          {"his page as hers", post(kHong, kPersonPage, {{"codeUser", kMing}}),
           holds("nameUser", QStringLiteral("小明同学"))},
          {"her 我的关注", post(kHong, kFollows),
           holds("nameUser", QStringLiteral("小明同学"), "codeUser", kMing)},
          {"her @ list", post(kHong, kAtFind), offers(QStringLiteral("小明同学"), true)},
          {"her @ list, his name before", post(kHong, kAtFind), offers(QStringLiteral("小明"), false)}}},
        {"saveAccountInfo (nickname back)",
         post(kMing, "/sid/userCenterService/vid/saveAccountInfo", {{"nameUser", "小明"}}),
         {{"his page as hers", post(kHong, kPersonPage, {{"codeUser", kMing}}),
           holds("nameUser", QStringLiteral("小明"))},
          {"her @ list", post(kHong, kAtFind), offers(QStringLiteral("小明"), true)},
          {"her @ list, the name he left", post(kHong, kAtFind), offers(QStringLiteral("小明同学"), false)}}},
        // A greeting is said once.
        {"sayHello (again: refused)",
         post(kMing, "/sid/userDetailService/vid/sayHello", {{"codeUser", "20001"}}),
         {{"the page as the greeter", post(kMing, kPersonPage, {{"codeUser", "20001"}}),
           holds("canSayHello", "0")},
          {"the page as hers", post(kHong, kPersonPage, {{"codeUser", "20001"}}), holds("canSayHello", "1")}},
         true},
        // Someone one follows, put on one's black list: the follow is dropped (theirs of him too).
        {"pullBlackUser (someone he follows)",
         post(kMing, "/sid/userDetailService/vid/pullBlackUser", {{"codeUser", "20004"}, {"state", "1"}}),
         {{"his black list", get(kMing, "/sid/userCenterService/vid/getUserBlackList"),
           listed("codeUser", "20004")},
          {"his 我的关注", post(kMing, kFollows), unlisted("codeUser", "20004")},
          {"his 我的家's count", get(kMing, kIndex), moved("attentionCount", -1)},
          {"their fans as hers", post(kHong, kFans, {{"codeUser", "20004"}}), unlisted("codeUser", kMing)},
          {"her follow of them as hers", post(kHong, kFans, {{"codeUser", "20004"}}),
           stays("codeUser", kHong)},
          {"their page as his", post(kMing, kPersonPage, {{"codeUser", "20004"}}), holds("isAttention", "0")},
          // Its entry telling a friend made (him) is gone; the first page is as long as before.
          {"the length of their page's feed as his", post(kMing, kPersonPage, {{"codeUser", "20004"}}),
           counted("feedList", 0)}}},
    };
}

// The further reads added to the table's rows and the further rows after them, with the
// placeholders of the posts they publish (resolved from their authors' 我的帖子). Ask answers a
// request as the table does.
inline void addFurtherReads(std::vector<Row>& table, const std::function<QJsonObject(const Ask&)>& ask) {
    const auto postOf = [ask](const char* author, const char* key, const QString& words) {
        return [=] {
            return text(rowWith(ask(post(author, kMyPosts)).value("data"), key, words).value("idPost"));
        };
    };
    placeholders()["{mentionPost}"] = postOf(kMing, "contentPost", furtherMentionPost());
    placeholders()["{circlePost}"] = postOf(kMing, "contentPost", furtherCirclePost());
    placeholders()["{votePost}"] = postOf(kHong, "titlePost", furtherVotePost());
    std::map<std::string, QList<Read>> reads = furtherReads();
    for (Row& row : table) {
        const auto more = reads.find(row.endpoint);
        if (more == reads.end()) continue;
        row.reads += more->second;
        reads.erase(more);
    }
    for (const auto& unread : reads) ADD_FAILURE() << "no row \"" << unread.first << "\" to read";
    for (Row& row : furtherRows()) table.push_back(std::move(row));
}

}  // namespace campus_record_reads
