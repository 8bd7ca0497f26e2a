// The demo peers keep one campus: an action of one demo student through the peers' endpoints shows
// in every list and count that tells it, read as that student and, where others see it, as the
// other student; and the campus outlives a restart of the peers with a state file. Each row of the
// table is a row of docs/peers.md; the rows marked "failed before" failed on the peers that kept
// each list in the module that served it.
#include "CampusRecordChatRows.h"
#include "CampusRecordCirclePostRows.h"
#include "CampusRecordFeedRows.h"
#include "CampusRecordFurtherReads.h"
#include "CampusRecordNoticeRows.h"
#include "CampusRecordPeopleRows.h"
#include "CampusRecordReads.h"
#include "CampusRecordRelatedRows.h"
#include "CampusRecordRestart.h"
#include "CampusRecordSubjectRows.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace campus_record_reads;

const QString kLiveDetails = QStringLiteral("/sid/liveService/vid/details");

TEST(CampusRecord, AnActionShowsInEveryListThatTellsIt) {
    // On peers of its own from the seeds: the tours after it find the campus they would alone.
    testing_support::TourPeersSetAside aside;
    // Started before the peers: a live event's times are taken from the clock as they start, and a
    // slow start must not count against how far those times may move by the restart.
    QElapsedTimer peersStarted;
    peersStarted.start();
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    Takeaway takeaway;
    QMap<QByteArray, std::string> sessions;  // each student's platform session
    const auto ask = [&](const Ask& a, const QString& postId = {}) {
        if (a.platform) {
            if (!sessions.contains(a.student))
                sessions.insert(a.student, platformSession(tourPeers()->thrift, a.student.constData()));
            return a.platform(Platform{tourPeers()->thrift, sessions.value(a.student)});
        }
        return envelopeOf(manager, tourPeers()->http, a.method, a.path, a.student,
                          withPost(a.fields, postId));
    };

    // 小红's post in 棋艺社 naming 小明, which he keeps as a favourite, for the rows of the circle
    // renamed under its posts (published first: the vote post below stays the newest).
    const QString chessTitle = QStringLiteral("周六来下棋");
    ASSERT_EQ(ask(post(kHong, "/sid/postService/vid/topicPostWithCircle",
                       {{"idCircle", "31"}, {"title", chessTitle}, {"content", "@小明 带上棋盘"}}))
                  .value("state")
                  .toInt(),
              1);
    const QString chessPost =
        text(rowWith(ask(post(kHong, kMyPosts)).value("data"), "titlePost", chessTitle).value("idPost"));
    ASSERT_FALSE(chessPost.isEmpty());
    ASSERT_EQ(
        ask(post(kMing, "/sid/postService/vid/setFavorite", {{"idPost", chessPost}})).value("state").toInt(),
        1);

    // 小红's vote post in 棋艺社, for the vote's row; 小明's post naming 小红, for the mention's.
    ASSERT_EQ(ask(post(kHong, "/sid/postService/vid/createVotePost",
                       {{"idCircle", "31"},
                        {"title", "周末去哪儿"},
                        {"content", "投一票"},
                        {"voteType", "1"},
                        {"voteItem", "[\"图书馆\",\"操场\"]"}}))
                  .value("state")
                  .toInt(),
              1);
    const QString votePost =
        text(rowWith(ask(post(kHong, kMyPosts)).value("data"), "titlePost", QStringLiteral("周末去哪儿"))
                 .value("idPost"));
    ASSERT_FALSE(votePost.isEmpty());
    // 小明's comment on her vote post naming her and his favourite of it, for the rows that take the
    // comment back and remove the post.
    const QString namingHer = QStringLiteral("@小红 这一票我投图书馆");
    ASSERT_EQ(
        ask(post(kMing, "/sid/postService/vid/commentPost", {{"idPost", votePost}, {"comments", namingHer}}))
            .value("state")
            .toInt(),
        1);
    const QString hisComment =
        text(rowWith(ask(post(kMing, kMyComments)).value("data"), "content", namingHer).value("cmtid"));
    ASSERT_FALSE(hisComment.isEmpty());
    // A second comment of his that stays on the post until it is removed.
    const QString staying = QStringLiteral("结果出来再看看");
    ASSERT_EQ(
        ask(post(kMing, "/sid/postService/vid/commentPost", {{"idPost", votePost}, {"comments", staying}}))
            .value("state")
            .toInt(),
        1);
    ASSERT_EQ(
        ask(post(kMing, "/sid/postService/vid/setFavorite", {{"idPost", votePost}})).value("state").toInt(),
        1);
    const Ask chessPosts = post(kMing, QString::fromLatin1(kCircle) + "/getCirclePostList4New",
                                {{"idCircle", "31"}, {"type", "commentType"}});
    const Ask chessPostsAsHers{kHong, chessPosts.method, chessPosts.path, chessPosts.fields, {}};
    const Ask chessEssence = post(kHong, QString::fromLatin1(kCircle) + "/getCirclePostList4New",
                                  {{"idCircle", "31"}, {"type", "best"}});

    // The circle 小明 makes (found in his 我的圈子 by its first name once made) and the icon he
    // uploads for it, for the rows of the circles made.
    const QString madeName = QStringLiteral("围棋新社");
    const QString editedName = QStringLiteral("围棋研习社");
    QString madeCircle;
    placeholders()["{circle}"] = [&] {
        if (madeCircle.isEmpty())
            madeCircle = text(rowWith(ask(post(kMing, kMyCircles)).value("data"), "nameCircle", madeName)
                                  .value("idCircle"));
        return madeCircle;
    };
    // 小明's comment on an activity naming 小红 by the nickname she takes in the profile's row (found
    // in his 我的评论 once made), for the rows of the activities' mentions.
    const QString namingHerOnS2 = QStringLiteral("@小红同学 报名的时候叫上我");
    placeholders()["{activityComment}"] = [&] {
        return text(
            rowWith(ask(post(kMing, kMyComments)).value("data"), "content", namingHerOnS2).value("cmtid"));
    };
    // 小明's comment on subject 3 (found in his 我的评论 once made), for the row that takes it back.
    const QString onTheSubject = subjectRowsComment();
    placeholders()["{subjectComment}"] = [&] {
        return text(
            rowWith(ask(post(kMing, kMyComments)).value("data"), "content", onTheSubject).value("cmtid"));
    };
    // His comment on subject 41 naming 小红, for the row that takes the mention back.
    const QString onTheSubjectNamingHer = subjectRowsMention();
    placeholders()["{subjectMention}"] = [&] {
        return text(rowWith(ask(post(kMing, kMyComments)).value("data"), "content", onTheSubjectNamingHer)
                        .value("cmtid"));
    };
    struct Forget {
        ~Forget() { placeholders().clear(); }
    } forgetPlaceholders;
    const QByteArray iconPng = pngOf(QColor("#208040"));
    const QString icon = uploadCircleIcon(manager, tourPeers()->http, kMing, iconPng);
    ASSERT_FALSE(icon.isEmpty()) << "the icon upload gave no file id";
    const QString iconUrl = tourPeers()->http.baseUrl() + "/fs/circleicons/" + icon + ".png";
    const QString kSearch = QString::fromLatin1(kCircle) + "/getSearchCircleList";
    const QString kCategory = QString::fromLatin1(kCircle) + "/catCircles/";
    const QString kPostCircles = QStringLiteral("/sid/postService/vid/circleList");
    const QUrlQuery circleFields{
        {"codeCircleCat", "c2"}, {"latitude", "-200"}, {"longitude", "-200"}, {"rangeCircle", "1"}};
    const auto withFields = [&](QUrlQuery fields) {
        for (const auto& [key, value] : circleFields.queryItems()) fields.addQueryItem(key, value);
        return fields;
    };
    // 小红's pictures for her head, her photo wall and her background.
    const QString headFile = uploadPicture(manager, tourPeers()->http, kHong, kAvatarUpload);
    const QString photoFile = uploadPicture(manager, tourPeers()->http, kHong, kPhotoUpload);
    ASSERT_FALSE(headFile.isEmpty());
    ASSERT_FALSE(photoFile.isEmpty());

    // 棋艺社's new name: a row of one of its posts that named it by the old one names it by this one.
    const QString chessRenamed = QStringLiteral("棋艺研究社");
    const auto renamed = [&](const QString& rowKey, const QString& rowValue) {
        return turned("nameCircle", QStringLiteral("棋艺社"), chessRenamed, rowKey, rowValue);
    };

    const Row rows[] = {
        // Failed before: the favourite stayed on the post; 我的收藏 and the home's count never moved.
        {"setFavorite",
         post(kHong, "/sid/postService/vid/setFavorite", {{"idPost", "p0"}}),
         {{"我的收藏", post(kHong, kFavorites), listed("idPost", "p0")},
          {"我的收藏's count", post(kHong, kFavorites), moved("numFavoritePost", 1)},
          {"我的家's count", get(kHong, kIndex), moved("favoriteCount", 1)},
          {"the post as hers", post(kHong, kDetail, {{"idPost", "p0"}}), holds("isMyFavorite", "1")},
          {"the post as his", post(kMing, kDetail, {{"idPost", "p0"}}), holds("isMyFavorite", "0")},
          {"his 我的收藏", post(kMing, kFavorites), absent("idPost", "p0")}}},
        // Failed before: a favourite taken back stayed in 我的收藏 and its counts.
        {"cancelFavorite",
         post(kMing, "/sid/postService/vid/cancelFavorite", {{"idPost", "up20002-10"}}),
         {{"我的收藏", post(kMing, kFavorites), unlisted("idPost", "up20002-10")},
          {"我的收藏's count", post(kMing, kFavorites), moved("numFavoritePost", -1)},
          {"我的家's count", get(kMing, kIndex), moved("favoriteCount", -1)}}},
        // Failed before: 我的评论, its count and the row's count never moved; the mention reached no one.
        {"commentPost",
         post(kHong, "/sid/postService/vid/commentPost",
              {{"idPost", "recent-1"}, {"comments", "@小明 一起去吧"}}),
         {{"我的评论", post(kHong, kMyComments), listed("content", QStringLiteral("@小明 一起去吧"))},
          {"我的家's count", get(kHong, kIndex), moved("commentCount", 1)},
          {"her comments on her page",
           post(kMing, "/sid/userDetailService/vid/getUserCommentList", {{"codeUser", kHong}}),
           listed("content", QStringLiteral("@小明 一起去吧"))},
          {"the post's page", post(kMing, kDetail, {{"idPost", "recent-1"}}), moved("countComments", 1)},
          {"刚刚发生's row", post(kMing, kRecent), moved("countComments", 1, "idPost", "recent-1")},
          {"his 与我相关", post(kMing, kFeed, {{"scope", "2"}}),
           listed("shareComments", QStringLiteral("@小明 一起去吧"))},
          {"her 与我相关", post(kHong, kFeed, {{"scope", "2"}}),
           absent("shareComments", QStringLiteral("@小明 一起去吧"))}}},
        // Failed before: 我的圈子 was one list for everyone; the member count never moved.
        {"postJoinCircle (join)",
         post(kHong, QString::fromLatin1(kCircle) + "/postJoinCircle",
              {{"action", "join"}, {"idCircle", "34"}}),
         {{"her 我的圈子", post(kHong, kMyCircles), listed("idCircle", "34")},
          {"the circle as his", post(kMing, kCircleInfo, {{"idCircle", "34"}}),
           moved("numMember", 1, "idCircle", "34")},
          {"the circle as hers", post(kHong, kCircleInfo, {{"idCircle", "34"}}),
           holds("memberState2", "2", "idCircle", "34")},
          {"his 我的圈子", post(kMing, kMyCircles), absent("idCircle", "34")},
          {"her 我管理的 (棋艺社 is his)", post(kHong, kMyCircles), absent("typeCircle", "1")}}},
        // Failed before: the circle stayed in 我的圈子 with its count.
        {"postJoinCircle (exit)",
         post(kMing, QString::fromLatin1(kCircle) + "/postJoinCircle",
              {{"action", "exit"}, {"idCircle", "43"}}),
         {{"his 我的圈子", post(kMing, kMyCircles), unlisted("idCircle", "43")},
          {"the circle as hers", post(kHong, kCircleInfo, {{"idCircle", "43"}}),
           moved("numMember", -1, "idCircle", "43")}}},
        // Failed before: 我的家 and his page kept their own signatures.
        {"saveUserInfo",
         post(kMing, "/sid/userCenterService/vid/saveUserInfo", {{"introduction", "今天也要好好学习"}}),
         {{"我的家", get(kMing, kIndex), holds("introduction", QStringLiteral("今天也要好好学习"))},
          {"资料编辑", get(kMing, "/sid/userCenterService/vid/getUserInfo"),
           holds("introduction", QStringLiteral("今天也要好好学习"))},
          {"his page as hers",
           post(kHong, "/sid/userDetailService/vid/getUserInfo4New", {{"codeUser", kMing}}),
           holds("introduce", QStringLiteral("今天也要好好学习"))},
          {"his details as hers",
           post(kHong, "/sid/userDetailService/vid/getUserDetail", {{"codeUser", kMing}}),
           holds("introduce", QStringLiteral("今天也要好好学习"))}}},
        // Failed before: the follows of 推荐关注 stayed in the people search; 我的关注 never moved.
        {"friendService/attention",
         post(kHong, "/sid/friendService/vid/attention", {{"action", "1"}, {"codeUsers", "40026"}}),
         {{"我的关注", post(kHong, "/sid/userCenterService/vid/getMyAttentionList"),
           listed("codeUser", "40026")},
          {"我的家's count", get(kHong, kIndex), moved("attentionCount", 1)},
          {"推荐关注", post(kHong, "/sid/friendService/vid/recommendPerson"),
           unlisted("codeUser", "40026")}}},
        // Failed before: the rows of the lists kept 0% whatever the post's page said.
        {"vote",
         post(kMing, "/sid/postService/vid/vote", {{"idPost", "{post}"}, {"idVoteItem", "1"}}),
         {{"the post's page", post(kMing, kDetail, {{"idPost", "{post}"}}), votedOnce("{post}", "1")},
          {"刚刚发生", post(kMing, kRecent), votedOnce("{post}", "1")},
          {"the circle's posts",
           post(kMing, QString::fromLatin1(kCircle) + "/getCirclePostList4New",
                {{"idCircle", "31"}, {"type", "commentType"}}),
           votedOnce("{post}", "1")},
          {"her 我的帖子", post(kHong, kMyPosts), votedOnce("{post}", "1")}}},
        // Failed before: 与我相关 was one list addressed to 小明 for everyone.
        {"topicPostWithCircle (a mention)",
         post(kMing, "/sid/postService/vid/topicPostWithCircle",
              {{"title", "图书馆见"}, {"content", "@小红 明早八点"}}),
         {{"her 与我相关", post(kHong, kFeed, {{"scope", "2"}}),
           listed("contentPost", QStringLiteral("@小红 明早八点"))},
          {"his 与我相关", post(kMing, kFeed, {{"scope", "2"}}),
           absent("contentPost", QStringLiteral("@小红 明早八点"))},
          {"his 我的帖子", post(kMing, kMyPosts), listed("contentPost", QStringLiteral("@小红 明早八点"))}}},
        {"postCircleMemShutup",
         post(kMing, QString::fromLatin1(kCircle) + "/postCircleMemShutup",
              {{"idCircle", "31"}, {"codeUser", "20106"}, {"flagShutup", "1"}}),
         {{"the muted list",
           post(kMing, QString::fromLatin1(kCircle) + "/getCircleMemShutupList", {{"idCircle", "31"}}),
           listed("codeUser", "20106")}}},
        {"postCircleMemberState (black list)",
         post(kMing, QString::fromLatin1(kCircle) + "/postCircleMemberState",
              {{"idCircle", "31"}, {"codeUser", "20107"}, {"state", "1"}}),
         {{"the black list",
           post(kMing, QString::fromLatin1(kCircle) + "/getCircleBlackList", {{"idCircle", "31"}}),
           listed("codeUser", "20107")},
          {"the circle as hers", post(kHong, kCircleInfo, {{"idCircle", "31"}}),
           moved("numMember", -1, "idCircle", "31")}}},
        {"postCircleMemberAgree",
         post(kMing, QString::fromLatin1(kCircle) + "/postCircleMemberAgree",
              {{"idCircle", "31"}, {"codeUsers", "20180"}}),
         {{"the applications",
           post(kMing, QString::fromLatin1(kCircle) + "/getCircleMemberApply", {{"idCircle", "31"}}),
           unlisted("codeUser", "20180")},
          {"the circle as hers", post(kHong, kCircleInfo, {{"idCircle", "31"}}),
           moved("numMember", 1, "idCircle", "31")}}},
        {"addAttention",
         post(kHong, "/sid/userCenterService/vid/addAttention", {{"codeUser", "20004"}}),
         {{"我的关注", post(kHong, "/sid/userCenterService/vid/getMyAttentionList"),
           listed("codeUser", "20004")},
          {"我的家's count", get(kHong, kIndex), moved("attentionCount", 1)},
          {"his fans as his", post(kMing, "/sid/userCenterService/vid/getFanList", {{"codeUser", "20004"}}),
           listed("codeUser", kHong)}}},
        {"pullBlackUser",
         post(kHong, "/sid/userDetailService/vid/pullBlackUser", {{"codeUser", "20005"}, {"state", "1"}}),
         {{"her black list", get(kHong, "/sid/userCenterService/vid/getUserBlackList"),
           listed("codeUser", "20005")},
          {"his page as hers",
           post(kHong, "/sid/userDetailService/vid/getUserInfo4New", {{"codeUser", "20005"}}),
           holds("isPullBlacked", "1")}}},

        // Activities and live events.
        {"postJoinActivity",
         post(kMing, QString::fromLatin1(kActivities) + "/postJoinActivity", {{"idActivity", "a7"}}),
         {{"his 我的活动", post(kMing, kMyActivities), listed("idActivity", "a7")},
          {"我的家's count", get(kMing, kIndex), moved("activityCount", 1)},
          {"the activity as his", post(kMing, kActivityPage, {{"idActivity", "a7"}}), holds("isJoin", "1")},
          {"the activity as hers", post(kHong, kActivityPage, {{"idActivity", "a7"}}), moved("numJoin", 1)},
          {"the list's row as hers", post(kHong, kActivityList),
           moved("numParticipant", 1, "idActivity", "a7")},
          {"his 我的活动 as hers", post(kHong, kMyActivities, {{"codeUser", kMing}}),
           listed("idActivity", "a7")},
          {"her 我的活动", post(kHong, kMyActivities), absent("idActivity", "a7")}}},
        {"postQuitActivity",
         post(kMing, QString::fromLatin1(kActivities) + "/postQuitActivity", {{"idActivity", "a7"}}),
         {{"his 我的活动", post(kMing, kMyActivities), unlisted("idActivity", "a7")},
          {"我的家's count", get(kMing, kIndex), moved("activityCount", -1)},
          {"the activity as hers", post(kHong, kActivityPage, {{"idActivity", "a7"}}), moved("numJoin", -1)},
          {"the list's row as hers", post(kHong, kActivityList),
           moved("numParticipant", -1, "idActivity", "a7")}}},
        // Failed before: the activity service kept its own favourites; 我的收藏 and the counts never
        // moved.
        {"activityService/setFavorite",
         post(kMing, QString::fromLatin1(kActivities) + "/setFavorite", {{"idActivity", "s2"}}),
         {{"the activity as his", post(kMing, kActivityPage, {{"idActivity", "s2"}}),
           holds("isMyFavorite", "1")},
          {"the activity as hers", post(kHong, kActivityPage, {{"idActivity", "s2"}}),
           holds("isMyFavorite", "0")},
          {"his 我的收藏 (activities)", post(kMing, kFavouriteActivities), listed("idActivity", "s2")},
          {"我的收藏's count", post(kMing, kFavorites), moved("activityCount", 1)},
          {"我的家's count", get(kMing, kIndex), moved("favoriteCount", 1)},
          {"her 我的收藏 (activities)", post(kHong, kFavouriteActivities), absent("idActivity", "s2")}}},
        // Failed before: the favourites 我的收藏 listed were not the activity service's, which refused.
        {"activityService/cancelFavorite",
         post(kMing, QString::fromLatin1(kActivities) + "/cancelFavorite", {{"idActivity", "a1"}}),
         {{"his 我的收藏 (activities)", post(kMing, kFavouriteActivities), unlisted("idActivity", "a1")},
          {"我的收藏's count", post(kMing, kFavorites), moved("activityCount", -1)},
          {"我的家's count", get(kMing, kIndex), moved("favoriteCount", -1)},
          {"the activity as his", post(kMing, kActivityPage, {{"idActivity", "a1"}}),
           holds("isMyFavorite", "0")}}},
        // Failed before: 我的评论, its count and his page never showed an activity's comment; the
        // activity's page never said he had commented.
        {"postActivityComment",
         post(kMing, QString::fromLatin1(kActivities) + "/postActivityComment",
              {{"idActivity", "s2"}, {"comments", "几点集合？"}}),
         {{"the activity's comments as hers", post(kHong, kActivityComments, {{"idActivity", "s2"}}),
           listed("commContent", QStringLiteral("几点集合？"))},
          {"the activity as hers", post(kHong, kActivityPage, {{"idActivity", "s2"}}),
           moved("commentSize", 1)},
          {"the activity as his", post(kMing, kActivityPage, {{"idActivity", "s2"}}),
           holds("isComment", "1")},
          {"his 我的评论", post(kMing, kMyComments), listed("content", QStringLiteral("几点集合？"))},
          {"我的家's count", get(kMing, kIndex), moved("commentCount", 1)},
          {"his comments on his page",
           post(kHong, "/sid/userDetailService/vid/getUserCommentList", {{"codeUser", kMing}}),
           listed("content", QStringLiteral("几点集合？"))}}},
        // Failed before: the activity service did not know the comments 我的评论 lists ("评论不存在"),
        // so neither the activity nor 我的评论 and its count lost it.
        {"activityService/delComment",
         post(kMing, QString::fromLatin1(kActivities) + "/delComment", {{"idActcomment", "uc22"}}),
         {{"the activity's comments as hers", post(kHong, kActivityComments, {{"idActivity", "a1"}}),
           unlisted("idComment", "uc22")},
          {"the activity as hers", post(kHong, kActivityPage, {{"idActivity", "a1"}}),
           moved("commentSize", -1)},
          // Read to its end: the demo's threads hold comments of his newer than this one.
          {"his 我的评论", wholeCommentList(kMing, kMyComments), unlisted("cmtid", "uc22")},
          {"我的家's count", get(kMing, kIndex), moved("commentCount", -1)}}},
        // Failed before: every item said "not voted" to everyone, and an item's votes counted in
        // every live event that lists an item of its id.
        {"liveService/vote",
         post(kMing, "/sid/liveService/vid/vote", {{"idLive", "5"}, {"idLiveCell", "v2"}}),
         {{"the votes as his", post(kMing, kLiveVotes, {{"idLive", "5"}}),
           moved("numPull", 1, "idLiveCell", "v2")},
          {"his vote", post(kMing, kLiveVotes, {{"idLive", "5"}}), holds("isPull", "2", "idLiveCell", "v2")},
          {"the votes as hers", post(kHong, kLiveVotes, {{"idLive", "5"}}),
           moved("numPull", 1, "idLiveCell", "v2")},
          {"her vote still to give", post(kHong, kLiveVotes, {{"idLive", "5"}}),
           holds("isPull", "1", "idLiveCell", "v2")},
          {"another event's votes", post(kHong, kLiveVotes, {{"idLive", "1"}}),
           moved("numPull", 0, "idLiveCell", "v2")}}},
        // Failed before: a student could vote for an item again and again.
        {"liveService/vote (again)",
         post(kMing, "/sid/liveService/vid/vote", {{"idLive", "5"}, {"idLiveCell", "v2"}}),
         {{"the votes as hers", post(kHong, kLiveVotes, {{"idLive", "5"}}),
           moved("numPull", 0, "idLiveCell", "v2")}},
         true},
        // The takeaway's cart, orders and receiving are each student's own. Every row with a read
        // as the other student failed before (all but removeItems, deleteAddress, deletePerson):
        // one cart, one order list and one receiving list for every caller, so the other's reads
        // showed the action and 小红 opened 小明's order.
        {"oCartService addItem (hers)",
         platform(kHong, Takeaway::addItem(3005, 1)),
         {{"her cart", platform(kHong, Takeaway::cart()), listed("productId", "3005")},
          {"her cart's count", platform(kHong, Takeaway::cartCount()), moved("count", 1)},
          {"her shop page's count", platform(kHong, Takeaway::shopPageCount(2002)), moved("quantity", 1)},
          {"his cart", platform(kMing, Takeaway::cart()), absent("productId", "3005")},
          {"his cart's count", platform(kMing, Takeaway::cartCount()), moved("count", 0)},
          {"his shop page's count", platform(kMing, Takeaway::shopPageCount(2002)), moved("quantity", 0)}}},
        {"oCartService addItem",
         platform(kMing, Takeaway::addItem(3010, 2)),
         {{"his cart", platform(kMing, Takeaway::cart()), listed("productId", "3010")},
          {"his cart's count", platform(kMing, Takeaway::cartCount()), moved("count", 2)},
          {"her cart", platform(kHong, Takeaway::cart()), absent("productId", "3010")},
          {"her cart's count", platform(kHong, Takeaway::cartCount()), moved("count", 0)}}},
        {"oCartService updateItem",
         platform(kMing, Takeaway::updateItem(3010, 5)),
         {{"his cart", platform(kMing, Takeaway::cart()), holds("quantity", "5", "productId", "3010")},
          {"his cart's count", platform(kMing, Takeaway::cartCount()), moved("count", 3)},
          {"her cart's count", platform(kHong, Takeaway::cartCount()), moved("count", 0)}}},
        {"oCartService removeItems",
         platform(kMing, Takeaway::removeLineOf(3010)),
         {{"his cart", platform(kMing, Takeaway::cart()), unlisted("productId", "3010")},
          {"his cart's count", platform(kMing, Takeaway::cartCount()), moved("count", -5)}}},
        {"oCartService clearItems",
         platform(kMing, Takeaway::clearItems()),
         {{"his cart's count", platform(kMing, Takeaway::cartCount()), holds("count", "0")},
          {"her cart", platform(kHong, Takeaway::cart()), stays("productId", "3005")},
          {"her cart's count", platform(kHong, Takeaway::cartCount()), moved("count", 0)}}},
        {"oOrderService batchCreateOrderWithEx",
         platform(kMing, takeaway.submit(2001, 3002, "小明")),
         {{"his open orders", platform(kMing, Takeaway::orders(Takeaway::openTab())),
           listed("id", "{order}")},
          {"his open orders' total", platform(kMing, Takeaway::orders(Takeaway::openTab())),
           moved("total", 1)},
          {"the order's page", platform(kMing, takeaway.orderPage()), holds("status", "2")},
          {"her open orders", platform(kHong, Takeaway::orders(Takeaway::openTab())),
           absent("id", "{order}")},
          {"the order's page as hers", platform(kHong, takeaway.orderPage()),
           holds("refused", "订单不存在")}}},
        {"oOrderService cancelOrder",
         platform(kMing, takeaway.cancelOrder()),
         {{"his open orders", platform(kMing, Takeaway::orders(Takeaway::openTab())),
           unlisted("id", "{order}")},
          {"his finished orders", platform(kMing, Takeaway::orders(Takeaway::finishedTab())),
           listed("id", "{order}")},
          {"the order's page", platform(kMing, takeaway.orderPage()), holds("status", "6")},
          {"her finished orders", platform(kHong, Takeaway::orders(Takeaway::finishedTab())),
           absent("id", "{order}")}}},
        {"oReceivingService saveAddress",
         platform(kMing, takeaway.saveAddress("东湖校区7栋502")),
         {{"his addresses", platform(kMing, Takeaway::addresses()), listed("address", "东湖校区7栋502")},
          {"his default address", platform(kMing, Takeaway::defaults(3002)),
           holds("lastAddress", "东湖校区7栋502")},
          {"her addresses", platform(kHong, Takeaway::addresses()), absent("address", "东湖校区7栋502")},
          {"her default address", platform(kHong, Takeaway::defaults(3002)), holds("lastAddress", "")}}},
        {"oReceivingService savePerson",
         platform(kMing, takeaway.savePerson("林同学", "13912345678")),
         {{"his receiving persons", platform(kMing, Takeaway::persons()), listed("name", "林同学")},
          {"his default person", platform(kMing, Takeaway::defaults(3002)), holds("lastContacter", "林同学")},
          {"her receiving persons", platform(kHong, Takeaway::persons()), absent("name", "林同学")},
          {"her default person", platform(kHong, Takeaway::defaults(3002)), holds("lastContacter", "")}}},
        {"oReceivingService deleteAddress",
         platform(kMing, takeaway.deleteAddress()),
         {{"his addresses", platform(kMing, Takeaway::addresses()), unlisted("id", "{address}")}}},
        {"oReceivingService deletePerson",
         platform(kMing, takeaway.deletePerson()),
         {{"his receiving persons", platform(kMing, Takeaway::persons()), unlisted("id", "{person}")}}},
        // What a student ordered of a goods item counts against their own limit; the pieces sold
        // and the buyers are the shop's, the same for everyone. Failed before: the ordered count
        // was the shop's, so his order lowered what her limit left her (and her cart line kept the
        // shop's count of when she added it), and no order moved the pieces sold or the buyers.
        {"oOrderService batchCreateOrderWithEx (his limit)",
         platform(kMing, takeaway.submit(2002, 3005, "小明")),
         {{"the goods as his", platform(kMing, Takeaway::goods(3005)), moved("orderCount", 1)},
          {"what his limit leaves him", platform(kMing, Takeaway::goods(3005)), moved("left", -1)},
          {"the goods as hers", platform(kHong, Takeaway::goods(3005)), moved("orderCount", 0)},
          {"what her limit leaves her", platform(kHong, Takeaway::goods(3005)), moved("left", 0)},
          {"her cart's line", platform(kHong, Takeaway::cart()),
           holds("orderCount", "0", "productId", "3005")},
          {"the pieces sold as hers", platform(kHong, Takeaway::goods(3005)), moved("soldCount", 1)},
          // He was a buyer of it already: one of the demo's orders of his holds two.
          {"the buyers as hers", platform(kHong, Takeaway::goods(3005)), moved("soldOrderCount", 0)}}},
        {"oOrderService batchCreateOrderWithEx (her limit)",
         platform(kHong, takeaway.submit(2002, 3005, "小红")),
         {{"the goods as hers", platform(kHong, Takeaway::goods(3005)), moved("orderCount", 1)},
          {"what her limit leaves her", platform(kHong, Takeaway::goods(3005)), moved("left", -1)},
          {"her cart's line", platform(kHong, Takeaway::cart()),
           holds("orderCount", "1", "productId", "3005")},
          {"the goods as his", platform(kMing, Takeaway::goods(3005)), moved("orderCount", 0)},
          {"the pieces sold as his", platform(kMing, Takeaway::goods(3005)), moved("soldCount", 1)},
          {"the buyers as his", platform(kMing, Takeaway::goods(3005)), moved("soldOrderCount", 1)}}},
        // A buyer again is no new buyer.
        {"oOrderService batchCreateOrderWithEx (a buyer again)",
         platform(kMing, takeaway.submit(2002, 3005, "小明")),
         {{"the goods as his", platform(kMing, Takeaway::goods(3005)), moved("orderCount", 1)},
          {"the goods as hers", platform(kHong, Takeaway::goods(3005)), moved("orderCount", 0)},
          {"the pieces sold as hers", platform(kHong, Takeaway::goods(3005)), moved("soldCount", 1)},
          {"the buyers as hers", platform(kHong, Takeaway::goods(3005)), moved("soldOrderCount", 0)}}},
        // A cancelled order gives its pieces back: to his limit and out of the pieces sold (he is
        // still a buyer: his first order stands). Failed before: his limit stayed used.
        {"oOrderService cancelOrder (gives the pieces back)",
         platform(kMing, takeaway.cancelOrder()),
         {{"the goods as his", platform(kMing, Takeaway::goods(3005)), moved("orderCount", -1)},
          {"what his limit leaves him", platform(kMing, Takeaway::goods(3005)), moved("left", 1)},
          {"the goods as hers", platform(kHong, Takeaway::goods(3005)), moved("orderCount", 0)},
          {"the pieces sold as hers", platform(kHong, Takeaway::goods(3005)), moved("soldCount", -1)},
          {"the buyers as hers", platform(kHong, Takeaway::goods(3005)), moved("soldOrderCount", 0)}}},
        // The circles made and edited, their people, and a follow taken back.
        // Failed before: a circle made was kept nowhere; no list, search or page had it.
        {"postCreateCircle",
         post(kMing, QString::fromLatin1(kCircle) + "/postCreateCircle",
              withFields({{"nameCircle", madeName}, {"descCircle", "一起下围棋"}})),
         {{"his 我的圈子, 我管理的", post(kMing, kMyCircles), listed("nameCircle", madeName)},
          {"his 我的圈子's row", post(kMing, kMyCircles), holds("typeCircle", "1", "nameCircle", madeName)},
          {"its page as his", post(kMing, kCircleInfo, {{"idCircle", "{circle}"}}),
           holds("memberState2", "1", "nameCircle", madeName)},
          {"its members", post(kMing, kCircleInfo, {{"idCircle", "{circle}"}}),
           holds("numMember", "1", "nameCircle", madeName)},
          {"its member list",
           post(kMing, QString::fromLatin1(kCircle) + "/hostelCircleMemberList", {{"idCircle", "{circle}"}}),
           holds("isCircleCreator2", "1", "codeUser", kMing)},
          {"its posts",
           post(kMing, QString::fromLatin1(kCircle) + "/getCirclePostList4New",
                {{"idCircle", "{circle}"}, {"type", "commentType"}}),
           holds("totalCount", "0")},
          {"its page as hers", post(kHong, kCircleInfo, {{"idCircle", "{circle}"}}),
           holds("memberState2", "4", "nameCircle", madeName)},
          {"her search", post(kHong, kSearch, {{"nameCircle", "围棋"}}), listed("nameCircle", madeName)},
          {"her 学习 category", post(kHong, kCategory, {{"codeCat", "c2"}}), listed("nameCircle", madeName)},
          {"his circles as hers",
           post(kHong, QString::fromLatin1(kCircle) + "/getCreateCircleList4New", {{"codeUser", kMing}}),
           listed("nameCircle", madeName)},
          {"his circles to post in", get(kMing, kPostCircles), listed("nameCircle", madeName)},
          {"her 我的圈子", post(kHong, kMyCircles), absent("nameCircle", madeName)}}},
        // Failed before: the circle made could not be joined (no such circle).
        {"postJoinCircle (a circle made)",
         post(kHong, QString::fromLatin1(kCircle) + "/postJoinCircle",
              {{"action", "join"}, {"idCircle", "{circle}"}}),
         {{"her 我的圈子", post(kHong, kMyCircles), listed("nameCircle", madeName)},
          {"its page as his", post(kMing, kCircleInfo, {{"idCircle", "{circle}"}}),
           moved("numMember", 1, "nameCircle", madeName)},
          {"its member list as his",
           post(kMing, QString::fromLatin1(kCircle) + "/hostelCircleMemberList", {{"idCircle", "{circle}"}}),
           listed("codeUser", kHong)},
          {"its page as hers", post(kHong, kCircleInfo, {{"idCircle", "{circle}"}}),
           holds("memberState2", "2", "nameCircle", madeName)}}},
        // Failed before: an edit was answered and kept nowhere.
        {"postEditCircle",
         post(kMing, QString::fromLatin1(kCircle) + "/postEditCircle",
              withFields({{"idCircle", "{circle}"},
                          {"nameCircle", editedName},
                          {"idImage", icon},
                          {"descCircle", "每周六下午对弈"}})),
         {{"its page", post(kMing, kCircleInfo, {{"idCircle", "{circle}"}}),
           listed("nameCircle", editedName)},
          {"its page's introduction", post(kMing, kCircleInfo, {{"idCircle", "{circle}"}}),
           holds("descCircle", QStringLiteral("每周六下午对弈"), "nameCircle", editedName)},
          {"its page's icon", post(kHong, kCircleInfo, {{"idCircle", "{circle}"}}),
           holds("imageCircle", iconUrl, "nameCircle", editedName)},
          {"his 我的圈子", post(kMing, kMyCircles), holds("imageCircle", iconUrl, "nameCircle", editedName)},
          {"her 我的圈子", post(kHong, kMyCircles),
           holds("descCircle", QStringLiteral("每周六下午对弈"), "nameCircle", editedName)},
          {"her search", post(kHong, kSearch, {{"nameCircle", "围棋"}}), unlisted("nameCircle", madeName)},
          {"her search for the new name", post(kHong, kSearch, {{"nameCircle", "研习"}}),
           listed("nameCircle", editedName)},
          {"her 学习 category", post(kHong, kCategory, {{"codeCat", "c2"}}),
           holds("imageCircle", iconUrl, "nameCircle", editedName)},
          {"his circles to post in", get(kMing, kPostCircles), listed("nameCircle", editedName)}}},
        // Passed before: the standing was the record's already; the row was not tested.
        {"postCircleMemManager (on)",
         post(kMing, QString::fromLatin1(kCircle) + "/postCircleMemManager",
              {{"codeUser", kHong}, {"idCircle", "31"}, {"typeMember", "2"}}),
         {{"the member rows as his",
           post(kMing, QString::fromLatin1(kCircle) + "/searchCircleMember",
                {{"idCircle", "31"}, {"key", "小红"}, {"scope", "0"}}),
           turned("isCircleCreator2", "0", "2", "codeUser", kHong)},
          {"her 我的圈子, 我管理的", post(kHong, kMyCircles),
           turned("typeCircle", "2", "1", "idCircle", "31")},
          {"the circle as hers", post(kHong, kCircleInfo, {{"idCircle", "31"}}),
           turned("memberState2", "2", "5", "idCircle", "31")}}},
        {"postCircleMemManager (off)",
         post(kMing, QString::fromLatin1(kCircle) + "/postCircleMemManager",
              {{"codeUser", kHong}, {"idCircle", "31"}, {"typeMember", "0"}}),
         {{"the member rows as his",
           post(kMing, QString::fromLatin1(kCircle) + "/searchCircleMember",
                {{"idCircle", "31"}, {"key", "小红"}, {"scope", "0"}}),
           turned("isCircleCreator2", "2", "0", "codeUser", kHong)},
          {"her 我的圈子", post(kHong, kMyCircles), turned("typeCircle", "1", "2", "idCircle", "31")},
          {"the circle as hers", post(kHong, kCircleInfo, {{"idCircle", "31"}}),
           turned("memberState2", "5", "2", "idCircle", "31")}}},
        {"postJoinCircle (apply)",
         post(kHong, QString::fromLatin1(kCircle) + "/postJoinCircle",
              {{"idCircle", "32"}, {"action", "join"}, {"message", "我想加入"}}),
         {{"the applications as his",
           post(kMing, QString::fromLatin1(kCircle) + "/getCircleMemberApply", {{"idCircle", "32"}}),
           listed("message", QStringLiteral("我想加入"))},
          {"the circle as hers", post(kHong, kCircleInfo, {{"idCircle", "32"}}),
           turned("memberState2", "4", "3", "idCircle", "32")},
          {"the circle's applications as his", post(kMing, kCircleInfo, {{"idCircle", "32"}}),
           moved("numApply2", 1, "idCircle", "32")}}},
        {"postCircleMemberRefuse",
         post(kMing, QString::fromLatin1(kCircle) + "/postCircleMemberRefuse",
              {{"idCircle", "32"}, {"codeUser", kHong}}),
         {{"the applications as his",
           post(kMing, QString::fromLatin1(kCircle) + "/getCircleMemberApply", {{"idCircle", "32"}}),
           unlisted("codeUser", kHong)},
          {"the circle as hers", post(kHong, kCircleInfo, {{"idCircle", "32"}}),
           turned("memberState2", "3", "4", "idCircle", "32")},
          {"the circle's applications as his", post(kMing, kCircleInfo, {{"idCircle", "32"}}),
           moved("numApply2", -1, "idCircle", "32")},
          {"her 我的圈子", post(kHong, kMyCircles), absent("idCircle", "32")}}},
        // 小红 follows 小明 in the demo's seeds: she takes it back, then follows him again.
        {"removeAttention",
         post(kHong, "/sid/userCenterService/vid/removeAttention", {{"codeUser", kMing}}),
         {{"her 我的关注", post(kHong, "/sid/userCenterService/vid/getMyAttentionList"),
           unlisted("codeUser", kMing)},
          {"her 我的家's count", get(kHong, kIndex), moved("attentionCount", -1)},
          {"his fans as his", post(kMing, "/sid/userCenterService/vid/getFanList"),
           unlisted("codeUser", kHong)},
          {"his 我的家's count", get(kMing, kIndex), moved("fanCount", -1)},
          {"his page as hers",
           post(kHong, "/sid/userDetailService/vid/getUserInfo4New", {{"codeUser", kMing}}),
           turned("isAttention", "1", "0", "nameUser", QStringLiteral("小明"))},
          {"his fans on his page as hers",
           post(kHong, "/sid/userDetailService/vid/getUserInfo4New", {{"codeUser", kMing}}),
           moved("numFuns", -1)}}},
        {"addAttention (back)",
         post(kHong, "/sid/userCenterService/vid/addAttention", {{"codeUser", kMing}}),
         {{"her 我的关注", post(kHong, "/sid/userCenterService/vid/getMyAttentionList"),
           listed("codeUser", kMing)},
          {"his fans as his", post(kMing, "/sid/userCenterService/vid/getFanList"),
           listed("codeUser", kHong)},
          {"his 我的家's count", get(kMing, kIndex), moved("fanCount", 1)},
          {"his page as hers",
           post(kHong, "/sid/userDetailService/vid/getUserInfo4New", {{"codeUser", kMing}}),
           turned("isAttention", "0", "1", "nameUser", QStringLiteral("小明"))}}},
        // People's own facts.
        // Failed before: the home refused the head (the account roads' upload stand-in answered a
        // file id the home never had), and every row and page kept the demo's head.
        {"updateUserPhoto",
         post(kHong, "/sid/userCenterService/vid/updateUserPhoto", {{"fileId", headFile}}),
         {{"我的家", get(kHong, kIndex), newHead("photoUser", kHong)},
          {"her page as his", post(kMing, kPersonPage, {{"codeUser", kHong}}), newHead("photoUser", kHong)},
          {"her details as his", post(kMing, kPersonDetails, {{"codeUser", kHong}}),
           newHead("photoUser", kHong)},
          {"his fans", post(kMing, "/sid/userCenterService/vid/getFanList", {{"codeUser", kMing}}),
           newHead("iconUser", kHong, "codeUser", kHong)},
          {"his 我的关注", post(kMing, "/sid/userCenterService/vid/getMyAttentionList"),
           newHead("iconUser", kHong, "codeUser", kHong)},
          {"找朋友 as his", post(kMing, "/sid/findPersonService/vid/findPerson", {{"key", "小红"}}),
           newHead("iconUser", kHong, "codeUser", kHong)},
          {"his chat friends", post(kMing, "/sid/imService/vid/chatFriends"),
           newHead("iconUser", kHong, "codeUser", kHong)},
          // (A circle she joined: only its members search its members.)
          {"a circle's members as hers",
           post(kHong, QString::fromLatin1(kCircle) + "/searchCircleMember",
                {{"idCircle", "34"}, {"scope", "0"}, {"key", "小红"}}),
           newHead("imageUser", kHong, "codeUser", kHong)},
          {"her post in 刚刚发生 as his", post(kMing, kRecent),
           newHead("iconCreator", kHong, "idPost", "{post}")},
          {"her comment on the post's page", post(kMing, kDetail, {{"idPost", "recent-1"}}),
           newHead("iconUser", kHong, "commContent", QStringLiteral("@小明 一起去吧"))}}},
        // Failed before: the home refused the photo (the registration's upload stand-in answered
        // in its place), and her page showed the demo's six photos whatever her home held.
        {"newUpdatePhoto",
         post(kHong, "/sid/userCenterService/vid/newUpdatePhoto", {{"idNewPhoto", photoFile}}),
         {{"我的家", get(kHong, kIndex), counted("photoList", 1)},
          {"我的家's count", get(kHong, kIndex), moved("photoCount", 1)},
          {"her page as his", post(kMing, kPersonPage, {{"codeUser", kHong}}), counted("photoList", 1)}}},
        // Failed before: her page kept the demo's background (her home showed the new one).
        {"setBgImg",
         post(kHong, "/sid/userCenterService/vid/setBgImg", {{"idPhoto", "demo-10002-3"}}),
         {{"我的家", get(kHong, kIndex), endsWith("bgImg", "/fs/home/demo-photo-3.png")},
          {"her page as his", post(kMing, kPersonPage, {{"codeUser", kHong}}),
           endsWith("bgImg", "/fs/home/demo-photo-3.png")}}},
        {"addBound",
         post(kHong, "/sid/userCenterService/vid/addBound", {{"source", "01"}, {"accessToken", "t"}}),
         {{"账号设置", get(kHong, kAccountInfo), holds("sinaBound", "1")},
          {"the share's bound list", post(kHong, kBoundList), holds("sina", "1")},
          {"his bound list", post(kMing, kBoundList), holds("sina", "0")},
          {"his 账号设置", get(kMing, kAccountInfo), holds("sinaBound", "0")}}},
        {"removeBound",
         post(kHong, "/sid/userCenterService/vid/removeBound", {{"source", "01"}}),
         {{"账号设置", get(kHong, kAccountInfo), holds("sinaBound", "0")},
          {"the share's bound list", post(kHong, kBoundList), holds("sina", "0")}}},
        // Failed before: 资料编辑 kept its own e-mail.
        {"saveAccountInfo",
         post(kHong, "/sid/userCenterService/vid/saveAccountInfo", {{"mail", "hong@new.example"}}),
         {{"账号设置", get(kHong, kAccountInfo), holds("mail", "hong@new.example")},
          {"资料编辑", get(kHong, "/sid/userCenterService/vid/getUserInfo"),
           holds("mail", "hong@new.example")},
          {"his 账号设置", get(kMing, kAccountInfo), holds("mail", "10001@school.example")}}},
        {"saveNoticeSet",
         post(kHong, "/sid/userCenterService/vid/saveNoticeSet", {{"flagStranger", "0"}}),
         {{"her settings", get(kHong, "/sid/userCenterService/vid/getNoticeSetInfo"),
           holds("flagStranger", "0")},
          {"his settings", get(kMing, "/sid/userCenterService/vid/getNoticeSetInfo"),
           holds("flagStranger", "1")}}},
        {"saveNotifyrecSet",
         post(kHong, "/sid/userCenterService/vid/saveNotifyrecSet", {{"flagAt", "0"}}),
         {{"her reminders", get(kHong, "/sid/userCenterService/vid/getNotifyrecInfo"), holds("flagAt", "0")},
          {"his reminders", get(kMing, "/sid/userCenterService/vid/getNotifyrecInfo"),
           holds("flagAt", "1")}}},
        {"modifyAlias",
         post(kMing, "/sid/userDetailService/vid/modifyAlias",
              {{"codeUser", kHong}, {"aliasAttention", "同桌"}}),
         {{"her page as his", post(kMing, kPersonPage, {{"codeUser", kHong}}),
           holds("aliasAttention", QStringLiteral("同桌"))},
          {"her details as his", post(kMing, kPersonDetails, {{"codeUser", kHong}}),
           holds("aliasAttention", QStringLiteral("同桌"))},
          {"her page as hers", post(kHong, kPersonPage, {{"codeUser", kHong}}),
           holds("aliasAttention", "")}}},
        // Failed before: only 资料编辑 kept the fields; her page, her details and 我的家 kept the
        // demo's.
        {"saveUserInfo (profile)",
         post(kHong, "/sid/userCenterService/vid/saveUserInfo",
              {{"nameUser", "小红同学"}, {"codeDepartment", "03"}, {"mobile", "13900000002"}}),
         {{"资料编辑", get(kHong, "/sid/userCenterService/vid/getUserInfo"),
           holds("nameUser", QStringLiteral("小红同学"))},
          {"我的家", get(kHong, kIndex), holds("nameDepartment", QStringLiteral("机械工程学院"))},
          {"her page as his", post(kMing, kPersonPage, {{"codeUser", kHong}}),
           holds("nameUser", QStringLiteral("小红同学"))},
          {"her page's department as his", post(kMing, kPersonPage, {{"codeUser", kHong}}),
           holds("nameDepartment", QStringLiteral("机械工程学院"))},
          {"her details as his", post(kMing, kPersonDetails, {{"codeUser", kHong}}),
           holds("mobile", "13900000002")},
          {"his fans", post(kMing, "/sid/userCenterService/vid/getFanList", {{"codeUser", kMing}}),
           holds("nameUser", QStringLiteral("小红同学"), "codeUser", kHong)},
          {"his chat friends", post(kMing, "/sid/imService/vid/chatFriends"),
           holds("nameUser", QStringLiteral("小红同学"), "codeUser", kHong)},
          {"the chat's look-up as his",
           post(kMing, "/sid/findPersonService/vid/userInfo", {{"codeUser", kHong}}),
           holds("nameUser", QStringLiteral("小红同学"))}}},
        {"sayHello",
         post(kMing, "/sid/userDetailService/vid/sayHello", {{"codeUser", "20001"}}),
         {{"the page as the greeter", post(kMing, kPersonPage, {{"codeUser", "20001"}}),
           holds("canSayHello", "0")},
          {"the page as hers", post(kHong, kPersonPage, {{"codeUser", "20001"}}),
           holds("canSayHello", "1")}}},
        // Failed before: the conversation let go stayed in the chat friends.
        {"delChatFriend",
         post(kMing, "/sid/imService/vid/delChatFriend", {{"codeUser", kHong}}),
         {{"his chat friends", post(kMing, "/sid/imService/vid/chatFriends"), unlisted("codeUser", kHong)},
          {"her chat friends", post(kHong, "/sid/imService/vid/chatFriends"),
           holds("nameUser", "小明", "codeUser", kMing)}}},
        // Moderation of posts and taking a comment back, on her vote post in 棋艺社 (his circle).
        // A comment taken back leaves the thread, the counts, 我的评论 and 与我相关 of the one it named.
        {"delComment",
         post(kMing, "/sid/postService/vid/delComment", {{"idPostcomment", hisComment}}),
         {{"the thread as hers", post(kHong, kDetail, {{"idPost", "{post}"}}),
           unlisted("idComment", hisComment)},
          {"the post's count", post(kHong, kDetail, {{"idPost", "{post}"}}), moved("countComments", -1)},
          {"刚刚发生's row", post(kHong, kRecent), moved("countComments", -1, "idPost", "{post}")},
          {"his 我的评论", post(kMing, kMyComments), unlisted("cmtid", hisComment)},
          {"我的家's count", get(kMing, kIndex), moved("commentCount", -1)},
          {"her 与我相关", post(kHong, kFeed, {{"scope", "2"}}), unlisted("shareComments", namingHer)}}},
        // Failed before: a post published in a circle had no moderators (the owner was refused), and
        // the rows kept their own marks whatever the page said.
        {"setTop",
         post(kMing, "/sid/postService/vid/setTop", {{"idPost", "{post}"}}),
         {{"the circle's row as his", chessPosts, holds("isTop", "1", "idPost", "{post}")},
          {"the circle's row as hers", chessPostsAsHers, holds("isTop", "1", "idPost", "{post}")},
          {"the post as hers", post(kHong, kDetail, {{"idPost", "{post}"}}), holds("isTop", "1")},
          {"her 我的帖子", post(kHong, kMyPosts), holds("isTop", "1", "idPost", "{post}")},
          {"the circle's pinned posts as hers", chessPostsAsHers, among("stickPosts", "{post}", true)}}},
        {"setEssence",
         post(kMing, "/sid/postService/vid/setEssence", {{"idPost", "{post}"}}),
         {{"the circle's row as his", chessPosts, holds("isEssence", "1", "idPost", "{post}")},
          {"the circle's row as hers", chessPostsAsHers, holds("isEssence", "1", "idPost", "{post}")},
          {"the post as hers", post(kHong, kDetail, {{"idPost", "{post}"}}), holds("isEssence", "1")},
          {"the circle's essence as hers", chessEssence, among("list", "{post}", true)},
          {"the essence count", chessEssence, moved("totalCount", 1)}}},
        {"cancelTop",
         post(kMing, "/sid/postService/vid/cancelTop", {{"idPost", "{post}"}}),
         {{"the circle's row as hers", chessPostsAsHers, holds("isTop", "0", "idPost", "{post}")},
          {"the post as his", post(kMing, kDetail, {{"idPost", "{post}"}}), holds("isTop", "0")},
          {"the circle's pinned posts as hers", chessPostsAsHers, among("stickPosts", "{post}", false)}}},
        {"cancelEssence",
         post(kMing, "/sid/postService/vid/cancelEssence", {{"idPost", "{post}"}}),
         {{"the circle's row as hers", chessPostsAsHers, holds("isEssence", "0", "idPost", "{post}")},
          {"the post as his", post(kMing, kDetail, {{"idPost", "{post}"}}), holds("isEssence", "0")},
          {"the circle's essence as hers", chessEssence, among("list", "{post}", false)},
          {"the essence count", chessEssence, moved("totalCount", -1)}}},
        // Failed before: the removed post stayed in every list and count but its page.
        {"deletePost",
         post(kHong, "/sid/postService/vid/deletePost", {{"idPost", "{post}"}, {"type", "1"}}),
         {{"the post's page", post(kMing, kDetail, {{"idPost", "{post}"}}), unlisted("idPost", "{post}")},
          {"刚刚发生", post(kMing, kRecent), unlisted("idPost", "{post}")},
          {"the circle's posts", chessPosts, unlisted("idPost", "{post}")},
          {"the circle's count", post(kMing, kCircleInfo, {{"idCircle", "31"}}),
           moved("numPost", -1, "idCircle", "31")},
          {"her 我的帖子", post(kHong, kMyPosts), unlisted("idPost", "{post}")},
          {"her 我的家's count", get(kHong, kIndex), moved("postCount", -1)},
          {"his 我的收藏", post(kMing, kFavorites), unlisted("idPost", "{post}")},
          {"his 我的收藏's count", post(kMing, kFavorites), moved("numFavoritePost", -1)},
          {"her posts as his", post(kMing, "/sid/userDetailService/vid/getUserPost", {{"codeUser", kHong}}),
           unlisted("idPost", "{post}")},
          {"her page's count",
           post(kMing, "/sid/userDetailService/vid/getUserInfo4New", {{"codeUser", kHong}}),
           moved("numPost", -1)},
          // Failed before: his comment on the removed post stayed in 我的评论 and its count.
          {"his 我的评论", post(kMing, kMyComments), unlisted("content", staying)},
          {"his 我的家's comment count", get(kMing, kIndex), moved("commentCount", -1)}}},

        // The live events' circle is 摄影协会 of the circle pages (小明 its vice-owner, 小红 a visitor
        // after the rows above): her application and his answer show on the events as on the circle.
        // Failed before: the events named a circle "1" that no circle page knew, and kept the
        // standings in it apart from every circle's.
        {"postJoinCircle (a live event's circle)",
         post(kHong, QString::fromLatin1(kCircle) + "/postJoinCircle",
              {{"idCircle", "32"}, {"action", "join"}, {"message", "看了直播想加入"}}),
         {{"the event as hers", post(kHong, kLiveDetails, {{"idLive", "5"}}),
           turned("memberState", "4", "3", "idCircle", "32")},
          {"the circle as hers", post(kHong, kCircleInfo, {{"idCircle", "32"}}),
           turned("memberState2", "4", "3", "idCircle", "32")},
          {"the event as his", post(kMing, kLiveDetails, {{"idLive", "5"}}),
           holds("memberState", "5", "idCircle", "32")}}},
        {"postCircleMemberAgree (a live event's circle)",
         post(kMing, QString::fromLatin1(kCircle) + "/postCircleMemberAgree",
              {{"idCircle", "32"}, {"codeUsers", kHong}}),
         {{"the event as hers", post(kHong, kLiveDetails, {{"idLive", "5"}}),
           turned("memberState", "3", "2", "idCircle", "32")},
          {"another event as hers", post(kHong, kLiveDetails, {{"idLive", "1"}}),
           turned("memberState", "3", "2", "idCircle", "32")},
          {"her 我的圈子", post(kHong, kMyCircles), listed("idCircle", "32")},
          {"the circle as his", post(kMing, kCircleInfo, {{"idCircle", "32"}}),
           moved("numMember", 1, "idCircle", "32")}}},
        // Failed before: an activity comment's mention reached no one's 与我相关.
        {"postActivityComment (a mention)",
         post(kMing, QString::fromLatin1(kActivities) + "/postActivityComment",
              {{"idActivity", "s2"}, {"comments", namingHerOnS2}}),
         {{"her 与我相关", post(kHong, kFeed, {{"scope", "2"}}), listed("content", namingHerOnS2)},
          {"the activity it names", post(kHong, kFeed, {{"scope", "2"}}),
           holds("idObject", "s2", "content", namingHerOnS2)},
          {"his 与我相关", post(kMing, kFeed, {{"scope", "2"}}), absent("content", namingHerOnS2)}}},
        {"activityService/delComment (a mention)",
         post(kMing, QString::fromLatin1(kActivities) + "/delComment",
              {{"idActcomment", "{activityComment}"}}),
         {{"her 与我相关", post(kHong, kFeed, {{"scope", "2"}}), unlisted("content", namingHerOnS2)}}},
        // The people every student reaches. Failed before: a circle's member (刚刚发生's authors
        // among them) was no one the user centre knew, and following them was refused.
        {"addAttention (a circle member)",
         post(kHong, "/sid/userCenterService/vid/addAttention", {{"codeUser", "20107"}}),
         {{"her 我的关注", post(kHong, "/sid/userCenterService/vid/getMyAttentionList"),
           listed("codeUser", "20107")},
          {"the member's fans as his",
           post(kMing, "/sid/userCenterService/vid/getFanList", {{"codeUser", "20107"}}),
           listed("codeUser", kHong)},
          {"the member's page as his",
           post(kMing, "/sid/userDetailService/vid/getUserInfo4New", {{"codeUser", "20107"}}),
           moved("numFuns", 1)},
          {"the member's page as hers",
           post(kHong, "/sid/userDetailService/vid/getUserInfo4New", {{"codeUser", "20107"}}),
           holds("isAttention", "1")}}},
        // Failed before: the circles a post may go to had none of the circle pages' own four, not
        // even the ones the student was in.
        {"postJoinCircle (exit a circle page's circle)",
         post(kHong, QString::fromLatin1(kCircle) + "/postJoinCircle",
              {{"action", "exit"}, {"idCircle", "34"}}),
         {{"her circles to post in", get(kHong, kPostCircles), unlisted("idCircle", "34")},
          {"her 我的圈子", post(kHong, kMyCircles), unlisted("idCircle", "34")},
          {"his circles to post in (棋艺社 is his)", get(kMing, kPostCircles), stays("idCircle", "31")},
          // Failed before: a post's page told everyone but its moderators they were not in its circle.
          {"a post's page of the circle as hers", post(kHong, kDetail, {{"idPost", "34-commentType-1"}}),
           turned("isJoin", "0", "1", "idPost", "34-commentType-1")}}},
        // Failed before: a person's page showed only the demo's own entries, never what they posted.
        {"topicPostWithCircle (on the author's page)",
         post(kHong, "/sid/postService/vid/topicPostWithCircle",
              {{"title", "新学期"}, {"content", "开学第一天"}}),
         {{"her page as his", post(kMing, kPersonPage, {{"codeUser", kHong}}),
           listed("contentPost", QStringLiteral("开学第一天"))},
          {"her page as hers", post(kHong, kPersonPage, {{"codeUser", kHong}}),
           listed("contentPost", QStringLiteral("开学第一天"))}}},
        // A circle renamed under the posts published in it: every row of those posts and their pages
        // name it as its owner saved it, for both students.
        // Failed before: each row and page kept the name the post was published under, and the
        // pages of the circle's own posts named no circle at all.
        {"postEditCircle (a circle with posts)",
         post(kMing, QString::fromLatin1(kCircle) + "/postEditCircle",
              {{"idCircle", "31"},
               {"nameCircle", chessRenamed},
               {"descCircle", "每周六下午对弈"},
               {"codeCircleCat", "c1"},
               {"rangeCircle", "1"},
               {"latitude", "-200"},
               {"longitude", "-200"}}),
         {{"刚刚发生 as his", post(kMing, kRecent), renamed("idPost", chessPost)},
          {"刚刚发生 as hers", post(kHong, kRecent), renamed("idPost", chessPost)},
          {"the circle's posts as his", chessPosts, renamed("idPost", chessPost)},
          {"the circle's posts as hers", chessPostsAsHers, renamed("idPost", chessPost)},
          {"the circle's older list as hers",
           post(kHong, QString::fromLatin1(kCircle) + "/getCirclePostList", {{"idCircle", "31"}}),
           renamed("idPost", chessPost)},
          {"her 我的帖子", post(kHong, kMyPosts), renamed("idPost", chessPost)},
          {"his 我的收藏", post(kMing, kFavorites), renamed("idPost", chessPost)},
          {"his 与我相关", post(kMing, kFeed, {{"scope", "2"}}), renamed("idPost", chessPost)},
          {"her posts as his", post(kMing, "/sid/userDetailService/vid/getUserPost", {{"codeUser", kHong}}),
           renamed("idPost", chessPost)},
          {"her page's feed as his", post(kMing, kPersonPage, {{"codeUser", kHong}}),
           renamed("idPost", chessPost)},
          {"the post's page as his", post(kMing, kDetail, {{"idPost", chessPost}}),
           renamed("idPost", chessPost)},
          {"the post's page as hers", post(kHong, kDetail, {{"idPost", chessPost}}),
           renamed("idPost", chessPost)},
          {"a page of the circle's own posts as hers", post(kHong, kDetail, {{"idPost", "31-commentType-1"}}),
           renamed("idPost", "31-commentType-1")}}},
        // An order that would take a student beyond what a goods item's limit leaves them, or beyond
        // its stock, is refused whole and moves nothing: not their orders, not what they ordered,
        // not the pieces sold or the buyers, not the stock (what is left is still there to order).
        // What a student ordered of a goods item is what their orders hold, the demo's seeded
        // orders of 小明 among them. Failed before: the peer took every such order (the stock
        // went below nothing), and 小明's ordered pieces left out most of his orders.
        {"oOrderService batchCreateOrderWithEx (beyond his limit: refused)",
         platform(kMing, takeaway.submitLines(2002, {{3004, 5}}, "小明")),
         {{"his open orders' total", platform(kMing, Takeaway::orders(Takeaway::openTab())),
           moved("total", 0)},
          {"the goods as his", platform(kMing, Takeaway::goods(3004)), moved("orderCount", 0)},
          {"the pieces sold as hers", platform(kHong, Takeaway::goods(3004)), moved("soldCount", 0)},
          {"the buyers as hers", platform(kHong, Takeaway::goods(3004)), moved("soldOrderCount", 0)}},
         true},
        {"oOrderService batchCreateOrderWithEx (two lines beyond the stock: refused)",
         platform(kHong, takeaway.submitLines(2002, {{3006, 2}, {3006, 2}}, "小红")),
         {{"her open orders' total", platform(kHong, Takeaway::orders(Takeaway::openTab())),
           moved("total", 0)},
          {"the goods as hers", platform(kHong, Takeaway::goods(3006)), moved("orderCount", 0)},
          {"the pieces sold as his", platform(kMing, Takeaway::goods(3006)), moved("soldCount", 0)}},
         true},
        {"oOrderService batchCreateOrderWithEx (all the stock leaves her)",
         platform(kHong, takeaway.submitLines(2002, {{3006, 3}}, "小红")),
         {{"the goods as hers", platform(kHong, Takeaway::goods(3006)), moved("orderCount", 3)},
          {"what her limit leaves her", platform(kHong, Takeaway::goods(3006)), holds("left", "0")},
          {"the pieces sold as his", platform(kMing, Takeaway::goods(3006)), moved("soldCount", 3)},
          {"the goods as his", platform(kMing, Takeaway::goods(3006)), moved("orderCount", 0)}}},
        {"oOrderService batchCreateOrderWithEx (all his limit leaves him)",
         platform(kMing, takeaway.submitLines(2002, {{3004, 4}}, "小明")),
         {{"the goods as his", platform(kMing, Takeaway::goods(3004)), moved("orderCount", 4)},
          {"what his limit leaves him", platform(kMing, Takeaway::goods(3004)), holds("left", "0")},
          {"every goods item as his, against his orders", platform(kMing, Takeaway::orderedAsOrdersHold()),
           holds("differences", "")},
          {"every goods item as hers, against her orders", platform(kHong, Takeaway::orderedAsOrdersHold()),
           holds("differences", "")},
          {"the goods as hers", platform(kHong, Takeaway::goods(3004)), moved("orderCount", 0)},
          {"the pieces sold as hers", platform(kHong, Takeaway::goods(3004)), moved("soldCount", 4)}}},
        {"oOrderService batchCreateOrderWithEx (one beyond his limit: refused)",
         platform(kMing, takeaway.submitLines(2002, {{3004, 1}}, "小明")),
         {{"his open orders' total", platform(kMing, Takeaway::orders(Takeaway::openTab())),
           moved("total", 0)},
          {"the goods as his", platform(kMing, Takeaway::goods(3004)), moved("orderCount", 0)},
          {"the pieces sold as hers", platform(kHong, Takeaway::goods(3004)), moved("soldCount", 0)}},
         true},
    };
    // Then a vote on a page read before, the rows of the subjects, the chats (after a chat friend
    // let go) and 与我相关 (headers).
    std::vector<Row> table(std::begin(rows), std::end(rows));
    for (Row& row : votedOnAPageReadBefore()) table.push_back(std::move(row));  // CampusRecordFurtherReads.h
    for (const std::vector<Row>& more :
         {subjectRows(), chatRows(), relatedRows([&](const Ask& a) { return ask(a); })})
        table.insert(table.end(), more.begin(), more.end());
    // Who may post in a circle (CampusRecordCirclePostRows.h), after the live events' circle let her in.
    for (Row& row : circlePostRows()) table.push_back(std::move(row));
    for (Row& row : friendsFeedRows()) table.push_back(std::move(row));
    // People's own facts and the rows that tell them (CampusRecordPeopleRows.h).
    for (Row& row : peopleRows([&](const Ask& a) { return ask(a); })) table.push_back(std::move(row));
    for (Row& row : ownRecordRows()) table.push_back(std::move(row));
    addFurtherReads(table, [&](const Ask& a) { return ask(a, votePost); });  // CampusRecordFurtherReads.h
    // Subscriptions, room notices, the demo's threads, a social account's completion (last: her
    // nickname changes).
    for (Row& row : noticeRows()) table.push_back(std::move(row));
    for (const Row& row : table) {
        SCOPED_TRACE(row.endpoint);
        QList<QJsonValue> before;
        for (const Read& read : row.reads) before.append(ask(read.ask, votePost).value("data"));
        const QJsonObject done = ask(row.action, votePost);
        // Some services write their state as text.
        EXPECT_EQ(text(done.value("state")), QString::fromLatin1(row.refused ? "0" : "1"))
            << QJsonDocument(done).toJson().toStdString();
        if (row.answers) {
            EXPECT_EQ(text(done.value("data")), QString::fromUtf8(row.answers));
        }
        for (qsizetype i = 0; i < row.reads.size(); ++i) {
            const Read& read = row.reads.at(i);
            SCOPED_TRACE(read.what);
            const QJsonValue after = ask(read.ask, votePost).value("data");
            // The reads name the post by its placeholder: the rows and pages name it by its id.
            const std::string wrong = [&] {
                const auto swap = [&](const QJsonValue& v) {
                    QByteArray json = QJsonDocument(QJsonObject{{"v", v}}).toJson();
                    json.replace(votePost.toUtf8(), "{post}");
                    for (auto made = takeaway.made().begin(); made != takeaway.made().end(); ++made)
                        json.replace('"' + made.value().toUtf8() + '"', '"' + made.key().toUtf8() + '"');
                    return QJsonDocument::fromJson(json).object().value("v");
                };
                return read.shows(swap(before.at(i)), swap(after));
            }();
            EXPECT_EQ(wrong, std::string());
        }
    }

    // The peers started again from their state file, as the run command's next start would, tell
    // every row as they told it before; the students log in to the platform again.
    readsOutliveRestart(
        table, [&](const Ask& a) { return ask(a, votePost); },
        [&] {
            sessions.clear();
            return testing_support::restartTourPeers() != nullptr;
        },
        peersStarted);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
