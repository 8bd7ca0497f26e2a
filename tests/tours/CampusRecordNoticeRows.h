#pragma once

// Rows of the table of CampusRecordTest.cpp for what each student keeps of their own on the campus
// (their news and announcement subscriptions, their profile as a social account completes it), a
// circle's room notice (changed by its managers only; its page and its room read the one notice)
// and the threads of the demo's posts, its own and those its lists make up (record comments like
// any other).
#include "CampusRecordReads.h"

#include "OAnnouncementService.h"
#include "ONewsService.h"

#include <vector>

namespace campus_record_reads {

// ---- the platform's news and announcements as a student calls them ----

// The news home's sources, {"sources": [{"idSource"}]}: those the caller subscribes to.
inline PlatformAsk newsHome() {
    return [](const Platform& p) {
        ::News::IndexNews index;
        const std::string refused = p.call<::News::ONewsServiceClient>(
            "oNewsService", [](auto& c) { c.send_getIndexNews(); },
            [&](auto& c) { c.recv_getIndexNews(index); });
        QJsonArray sources;
        for (const auto& source : index.subscribeSources)
            sources.append(QJsonObject{{"idSource", QString::number(source.id)}});
        return platformEnvelope(refused, {{"sources", sources}});
    };
}
// The subscription editor's sources, {"sources": [{"idSource", "status"}]}: every source with the
// caller's status of it.
inline PlatformAsk newsSources() {
    return [](const Platform& p) {
        std::vector<::News::TSubscribeSource> all;
        const std::string refused = p.call<::News::ONewsServiceClient>(
            "oNewsService", [](auto& c) { c.send_getAllSource({}); },
            [&](auto& c) { c.recv_getAllSource(all); });
        QJsonArray sources;
        for (const auto& source : all)
            sources.append(QJsonObject{{"idSource", QString::number(source.id)},
                                       {"status", QString::number(source.subscribeStatus)}});
        return platformEnvelope(refused, {{"sources", sources}});
    };
}
inline PlatformAsk subscribeNews(int64_t source, int32_t status) {
    return [=](const Platform& p) {
        return platformEnvelope(p.call<::News::ONewsServiceClient>(
            "oNewsService", [&](auto& c) { c.send_subscribeOneSource(source, status); },
            [](auto& c) { c.recv_subscribeOneSource(); }));
    };
}
// The announcements' home (the shortcut's, application 1), {"sources": [{"idSource"}]}: the
// sources the caller subscribes to.
inline PlatformAsk announcementHome() {
    return [](const Platform& p) {
        ::Announcement::AnnouncementIndex index;
        const std::string refused = p.call<::Announcement::OAnnouncementServiceClient>(
            "oAnnouncementService", [](auto& c) { c.send_initAnnouncementIndexByAppId(1); },
            [&](auto& c) { c.recv_initAnnouncementIndexByAppId(index); });
        QJsonArray sources;
        for (const auto& source : index.subscribeSourceList)
            sources.append(QJsonObject{{"idSource", QString::number(source.id)}});
        return platformEnvelope(refused, {{"sources", sources}});
    };
}
// The announcements' subscription editor, {"sources": [{"idSource", "status"}]}.
inline PlatformAsk announcementSources() {
    return [](const Platform& p) {
        ::Announcement::TSubscribeSourceQuery query;
        query.appId = 1;
        query.limit = 100;
        std::vector<::Announcement::TSubscribeSource> all;
        const std::string refused = p.call<::Announcement::OAnnouncementServiceClient>(
            "oAnnouncementService", [&](auto& c) { c.send_querySubscribeSources(query, {}); },
            [&](auto& c) { c.recv_querySubscribeSources(all); });
        QJsonArray sources;
        for (const auto& source : all)
            sources.append(QJsonObject{{"idSource", QString::number(source.id)},
                                       {"status", QString::number(source.subscribeStatus)}});
        return platformEnvelope(refused, {{"sources", sources}});
    };
}
inline PlatformAsk subscribeAnnouncements(int64_t source, bool on) {
    return [=](const Platform& p) {
        return platformEnvelope(p.call<::Announcement::OAnnouncementServiceClient>(
            "oAnnouncementService",
            [&](auto& c) {
                if (on)
                    c.send_subscribe(source);
                else
                    c.send_unsubscribe(source);
            },
            [&](auto& c) {
                if (on)
                    c.recv_subscribe();
                else
                    c.recv_unsubscribe();
            }));
    };
}

// 棋艺社's notice as the demo starts with it, and the one its owner saves.
inline QString seededChessNotice() {
    return QStringLiteral("欢迎来到棋艺社聊天室，文明交流。时间:每晚 20:00-22:00");
}
inline QString savedChessNotice() { return QStringLiteral("本周六下午改在图书馆三楼对弈"); }
// What the peers answer anyone but a circle's managers who saves its notice.
inline QString noticeRefusal() { return QStringLiteral("只有圈主和副圈主可以修改聊天室公告"); }
// The demo's own comment of 小明's the row deletes: the sixth of the thread of post p0.
inline QString seededCommentOfHis() { return QStringLiteral("p0-c6"); }
// The seeded comments of the students on posts the lists make up: his on one of his posts (his list
// of posts names it), hers on one of hers that only her 与我相关 names (a comment on it).
inline QString seededCommentOfHisPost() { return QStringLiteral("up10001-4-c4"); }
inline QString seededCommentOfHerPost() { return QStringLiteral("up10002-14-c4"); }
// A seeded comment on a circle's post, by the post's author (a member of 棋艺社: the newest of the
// comments they wrote), and one on a feed post by 20001, at the time the older page from the given
// stamp starts with.
inline QString seededCircleComment() { return QStringLiteral("31-commentType-4-c4"); }
inline QString seededFeedComment() { return QStringLiteral("p100-c1"); }
inline QUrlQuery feedCommentersPage() {
    return {{"codeUser", "20001"}, {"pageType", "more"}, {"timestamp", "1765584060001"}};
}

// The nickname 小红's social account brings when she completes it.
inline QString socialNickname() { return QStringLiteral("微博小红"); }

inline std::vector<Row> noticeRows() {
    const QString noticePath = kCircles + "/getCircleNotice";
    const QString noticeSave = kCircles + "/modifyCircleNotice";
    const auto notice = [&](const char* student) { return post(student, noticePath, {{"idCircle", "31"}}); };
    const auto chessPage = [](const char* student) {
        return post(student, kCircleInfo, {{"idCircle", "31"}});
    };
    const QString seeded = seededChessNotice();
    const QString saved = savedChessNotice();
    const QString comment = seededCommentOfHis();
    const QString commentsOnHisPage = QStringLiteral("/sid/userDetailService/vid/getUserCommentList");
    return {
        // Failed before: one copy of the subscriptions for the whole campus; a restart lost them.
        {"oNewsService subscribeOneSource (校园要闻 off)",
         platform(kMing, subscribeNews(8101, 0)),
         {{"his news home", platform(kMing, newsHome()), unlisted("idSource", "8101")},
          {"his subscription editor", platform(kMing, newsSources()),
           holds("status", "0", "idSource", "8101")},
          {"her news home", platform(kHong, newsHome()), stays("idSource", "8101")},
          {"her subscription editor", platform(kHong, newsSources()),
           holds("status", "1", "idSource", "8101")}}},
        {"oNewsService subscribeOneSource (院系风采 on)",
         platform(kMing, subscribeNews(8103, 1)),
         {{"his news home", platform(kMing, newsHome()), listed("idSource", "8103")},
          {"her news home", platform(kHong, newsHome()), absent("idSource", "8103")},
          {"her subscription editor", platform(kHong, newsSources()),
           holds("status", "0", "idSource", "8103")}}},
        {"oAnnouncementService unsubscribe",
         platform(kMing, subscribeAnnouncements(8301, false)),
         {{"his announcements", platform(kMing, announcementHome()), unlisted("idSource", "8301")},
          {"his subscription editor", platform(kMing, announcementSources()),
           holds("status", "0", "idSource", "8301")},
          {"her announcements", platform(kHong, announcementHome()), stays("idSource", "8301")}}},
        {"oAnnouncementService subscribe",
         platform(kHong, subscribeAnnouncements(8303, true)),
         {{"her announcements", platform(kHong, announcementHome()), listed("idSource", "8303")},
          {"her subscription editor", platform(kHong, announcementSources()),
           holds("status", "1", "idSource", "8303")},
          {"his announcements", platform(kMing, announcementHome()), absent("idSource", "8303")}}},
        // Failed before: a plain member changed the notice with success.
        {"circleService modifyCircleNotice (a plain member: refused)",
         post(kHong, noticeSave, {{"idCircle", "31"}, {"content", "小红改的公告"}, {"isShowNotice", "1"}}),
         {{"the notice as his", notice(kMing), holds("content", seeded)},
          {"the notice as hers", notice(kHong), holds("content", seeded)},
          {"the circle's page as hers", chessPage(kHong), holds("contentNotice", seeded, "idCircle", "31")}},
         true},
        // Failed before: the circle's page (and so the room's banner) kept a notice of its own, and
        // a restart lost the one saved.
        {"circleService modifyCircleNotice (the owner)",
         post(kMing, noticeSave,
              {{"idCircle", "31"},
               {"content", saved},
               {"isShowNotice", "1"},
               {"timeBegin", "1765000000000"},
               {"timeEnd", "1765007200000"}}),
         {{"the notice as hers", notice(kHong), holds("content", saved)},
          {"its time as hers", notice(kHong), holds("timeBegin", "1765000000000")},
          {"the circle's page as hers", chessPage(kHong), holds("contentNotice", saved, "idCircle", "31")},
          {"the circle's page shows it to her", chessPage(kHong),
           holds("isShowNotice", "1", "idCircle", "31")},
          {"the circle's page as his", chessPage(kMing), holds("contentNotice", saved, "idCircle", "31")}}},
        // Failed before: the demo's threads were no one's comments: 我的评论 never listed them, and
        // one deleted came back with a restart.
        {"postService delComment (a seeded comment)",
         post(kMing, "/sid/postService/vid/delComment", {{"idPostcomment", comment}}),
         {{"his 我的评论", wholeCommentList(kMing, kMyComments), unlisted("cmtid", comment)},
          {"his 我的家's count", get(kMing, kIndex), moved("commentCount", -1)},
          {"his comments on his page as hers",
           wholeCommentList(kHong, commentsOnHisPage, {{"codeUser", kMing}}), unlisted("cmtid", comment)},
          {"the post's page as hers (oldest first)",
           post(kHong, kDetail, {{"idPost", "p0"}, {"modeView", "1"}}), unlisted("idComment", comment)},
          {"the post's count as hers", post(kHong, kDetail, {{"idPost", "p0"}}),
           moved("countComments", -1)}}},
        // Failed before: the threads of the posts the lists make up were the post pages' own: his
        // comment there was "c4" of its post, in no 我的评论; nor were the other made-up threads'
        // comments in their authors' lists.
        {"postService delComment (his seeded comment on a made-up post)",
         post(kMing, "/sid/postService/vid/delComment", {{"idPostcomment", seededCommentOfHisPost()}}),
         {{"his 我的评论", wholeCommentList(kMing, kMyComments), unlisted("cmtid", seededCommentOfHisPost())},
          {"his 我的家's count", get(kMing, kIndex), moved("commentCount", -1)},
          {"his comments on his page as hers",
           wholeCommentList(kHong, commentsOnHisPage, {{"codeUser", kMing}}),
           unlisted("cmtid", seededCommentOfHisPost())},
          {"the post's page as hers (oldest first)",
           post(kHong, kDetail, {{"idPost", "up10001-4"}, {"modeView", "1"}}),
           unlisted("idComment", seededCommentOfHisPost())},
          {"the post's count as hers", post(kHong, kDetail, {{"idPost", "up10001-4"}}),
           moved("countComments", -1)},
          {"a circle post's comment among its author's as hers",
           post(kHong, commentsOnHisPage, {{"codeUser", "20104"}}), stays("cmtid", seededCircleComment())},
          {"the circle post's thread as his",
           post(kMing, kDetail, {{"idPost", "31-commentType-4"}, {"modeView", "1"}}),
           stays("idComment", seededCircleComment())},
          {"a feed post's comment among its author's as his",
           post(kMing, commentsOnHisPage, feedCommentersPage()), stays("cmtid", seededFeedComment())},
          {"the feed post's thread as hers", post(kHong, kDetail, {{"idPost", "p100"}, {"modeView", "1"}}),
           stays("idComment", seededFeedComment())}}},
        {"postService delComment (her seeded comment on a made-up post)",
         post(kHong, "/sid/postService/vid/delComment", {{"idPostcomment", seededCommentOfHerPost()}}),
         {{"her 我的评论", wholeCommentList(kHong, kMyComments), unlisted("cmtid", seededCommentOfHerPost())},
          {"her 我的家's count", get(kHong, kIndex), moved("commentCount", -1)},
          {"her comments on her page as his",
           wholeCommentList(kMing, commentsOnHisPage, {{"codeUser", kHong}}),
           unlisted("cmtid", seededCommentOfHerPost())},
          {"the post's page as his (oldest first)",
           post(kMing, kDetail, {{"idPost", "up10002-14"}, {"modeView", "1"}}),
           unlisted("idComment", seededCommentOfHerPost())},
          {"the post's count as his", post(kMing, kDetail, {{"idPost", "up10002-14"}}),
           moved("countComments", -1)}}},
        // Failed before: the completion was answered and dropped.
        {"/sns/oauth/updateUser",
         post(kHong, "/sns/oauth/updateUser",
              {{"nickBound", socialNickname()}, {"sex", "2"}, {"accountId", "weibo-2"}, {"source", "1"}}),
         {{"her 资料编辑", get(kHong, "/sid/userCenterService/vid/getUserInfo"),
           holds("nameUser", socialNickname())},
          {"her page as his", post(kMing, kPersonPage, {{"codeUser", kHong}}),
           holds("nameUser", socialNickname())},
          {"her page as hers", post(kHong, kPersonPage, {{"codeUser", kHong}}),
           holds("nameUser", socialNickname())},
          // Failed before: her profile was never complete, so 我的家 asked her to complete it.
          {"her 我的家", get(kHong, kIndex), holds("flagFinish", "1")}}},
    };
}

}  // namespace campus_record_reads
