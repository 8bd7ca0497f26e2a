#pragma once

// The subjects' (专题) rows of the table of CampusRecordTest.cpp: a comment on a subject, taken back
// from its page and from 我的评论 (and refused when it is someone else's), a subject kept as a
// favourite and let go, and a comment's mention, taken back and kept. The rows read subject 3
// (小红's, kept by 小明), 41 (kept by nobody) and 1.
#include "CampusRecordReads.h"

#include <vector>

namespace campus_record_reads {

// What a read must show of one part of the data (a subject page's "comment").
inline Shows inPart(const QString& part, const Shows& shows) {
    return [part, shows](const QJsonValue& before, const QJsonValue& after) {
        return shows(before.toObject().value(part), after.toObject().value(part));
    };
}

// The words of 小明's comment on subject 3; the row that takes it back names it "{subjectComment}".
inline QString subjectRowsComment() { return QStringLiteral("复习资料收到了，谢谢"); }
// The words of 小明's comment on subject 41 naming 小红 (by the name she took in the profile's row,
// before these rows); the row that takes it back names it "{subjectMention}".
inline QString subjectRowsMention() { return QStringLiteral("@小红同学 毕业典礼那天一起拍照"); }

inline std::vector<Row> subjectRows() {
    const QString kSubject = QStringLiteral("/sid/subjectService/vid");
    const QString kFavouriteSubjects = kSubject + "/myFavoriteList";
    const QString words = subjectRowsComment();
    const QString namingHer = subjectRowsMention();
    const QString namingHim = QStringLiteral("@小明 第一条评论是你写的吧");
    return {
        // Subjects (专题): a comment is the record's, in the subject's page for everyone and in its
        // writer's 我的评论 (a subject's row: type 3, the subject's id) and counts; taken back (from
        // the subject's page or from 我的评论) it leaves them all. Failed before: the page kept its
        // comments to itself, so 我的评论, 我的家's count and his page never showed it; the page never
        // said he had commented, and 我的收藏's row of the subject never moved.
        {"subjectService/comment",
         post(kMing, kSubject + "/comment", {{"idSubject", "3"}, {"comments", words}}),
         {{"the subject's page as his", post(kMing, kSubject + "/details", {{"idSubject", "3"}}),
           listed("commContent", words)},
          {"the subject's page as hers", post(kHong, kSubject + "/details", {{"idSubject", "3"}}),
           listed("commContent", words)},
          {"the subject's count as hers", post(kHong, kSubject + "/details", {{"idSubject", "3"}}),
           inPart("comment", moved("numComment", 1))},
          {"the subject as his", post(kMing, kSubject + "/details", {{"idSubject", "3"}}),
           holds("isComment", "1")},
          {"his 我的评论", post(kMing, kMyComments), listed("content", words)},
          {"his 我的评论's row of a subject", post(kMing, kMyComments), holds("type", "3", "content", words)},
          {"his 我的评论's row opens the subject", post(kMing, kMyComments),
           holds("linkId", "3", "content", words)},
          {"his 我的评论's row names whose subject it is", post(kMing, kMyComments),
           holds("codeUser", kHong, "content", words)},
          {"我的家's count", get(kMing, kIndex), moved("commentCount", 1)},
          {"his 我的收藏's row of the subject", post(kMing, kFavouriteSubjects),
           moved("numCommet", 1, "idSubject", "3")},
          {"his comments as hers",
           post(kHong, "/sid/userDetailService/vid/getUserCommentList", {{"codeUser", kMing}}),
           listed("content", words)},
          {"his page as hers", post(kHong, kPersonPage, {{"codeUser", kMing}}), listed("content", words)},
          {"her 我的评论", post(kHong, kMyComments), absent("content", words)}}},
        // Failed before: 我的评论 and 我的家's count kept the comment taken back.
        {"subjectService/delComment",
         post(kMing, kSubject + "/delComment",
              {{"idSubject", "3"}, {"idSubjectcomment", "{subjectComment}"}}),
         {{"the subject's page as hers", post(kHong, kSubject + "/details", {{"idSubject", "3"}}),
           unlisted("commContent", words)},
          {"the subject's count as hers", post(kHong, kSubject + "/details", {{"idSubject", "3"}}),
           inPart("comment", moved("numComment", -1))},
          {"the subject as his", post(kMing, kSubject + "/details", {{"idSubject", "3"}}),
           holds("isComment", "0")},
          {"his 我的评论", post(kMing, kMyComments), unlisted("content", words)},
          {"我的家's count", get(kMing, kIndex), moved("commentCount", -1)},
          {"his 我的收藏's row of the subject", post(kMing, kFavouriteSubjects),
           moved("numCommet", -1, "idSubject", "3")}}},
        // Failed before: anyone took back anyone's comment.
        {"subjectService/delComment (his comment, as hers: refused)",
         post(kHong, kSubject + "/delComment", {{"idSubject", "1"}, {"idSubjectcomment", "sc0"}}),
         {{"the subject's page as his", post(kMing, kSubject + "/details", {{"idSubject", "1"}}),
           stays("idComment", "sc0")},
          {"his 我的家's count", get(kMing, kIndex), moved("commentCount", 0)}},
         true},
        // A subject's comment taken back from 我的评论 (which takes back every kind of comment the
        // post service's way). Failed before: 我的评论 never listed it, and the page kept it.
        {"postService/delComment (a subject's comment, from 我的评论)",
         post(kHong, "/sid/postService/vid/delComment", {{"idPostcomment", "sc1"}}),
         {{"her 我的评论", post(kHong, kMyComments), unlisted("cmtid", "sc1")},
          {"我的家's count", get(kHong, kIndex), moved("commentCount", -1)},
          {"the subject's page as his", post(kMing, kSubject + "/details", {{"idSubject", "1"}}),
           unlisted("idComment", "sc1")},
          {"the subject's count as his", post(kMing, kSubject + "/details", {{"idSubject", "1"}}),
           inPart("comment", moved("numComment", -1))}}},
        // Failed before: "收藏成功", and then the subject was in no list and no count.
        {"subjectService/favorite (on)",
         post(kHong, kSubject + "/favorite", {{"idSubject", "41"}, {"action", "1"}}),
         {{"her 我的收藏 (subjects)", post(kHong, kFavouriteSubjects), listed("idSubject", "41")},
          {"我的收藏's count", post(kHong, kFavorites), moved("numFavoriteSubject", 1)},
          {"我的家's count", get(kHong, kIndex), moved("favoriteCount", 1)},
          {"the subject as hers", post(kHong, kSubject + "/details", {{"idSubject", "41"}}),
           holds("isFavorite", "1")},
          {"the subject as his", post(kMing, kSubject + "/details", {{"idSubject", "41"}}),
           holds("isFavorite", "0")},
          {"his 我的收藏 (subjects)", post(kMing, kFavouriteSubjects), absent("idSubject", "41")}}},
        // Failed before: the favourite stayed in 我的收藏 and its counts.
        {"subjectService/favorite (off)",
         post(kMing, kSubject + "/favorite", {{"idSubject", "3"}, {"action", "0"}}),
         {{"his 我的收藏 (subjects)", post(kMing, kFavouriteSubjects), unlisted("idSubject", "3")},
          {"我的收藏's count", post(kMing, kFavorites), moved("numFavoriteSubject", -1)},
          {"我的家's count", get(kMing, kIndex), moved("favoriteCount", -1)},
          {"the subject as his", post(kMing, kSubject + "/details", {{"idSubject", "3"}}),
           holds("isFavorite", "0")}}},
        // A mention in a subject's comment: the named student's 与我相关 shows it as a mention on a
        // subject (404, the subject and its name), the writer's does not; taken back, it is gone.
        // Failed before: the comment named nobody, so no 与我相关 ever showed it.
        {"subjectService/comment (a mention)",
         post(kMing, kSubject + "/comment", {{"idSubject", "41"}, {"comments", namingHer}}),
         {{"her 与我相关", post(kHong, kFeed, {{"scope", "2"}}), listed("content", namingHer)},
          {"her 与我相关's row of a subject", post(kHong, kFeed, {{"scope", "2"}}),
           holds("feedType", "404", "content", namingHer)},
          {"the subject it names", post(kHong, kFeed, {{"scope", "2"}}),
           holds("idObject", "41", "content", namingHer)},
          {"the subject's title", post(kHong, kFeed, {{"scope", "2"}}),
           holds("nameObject", QStringLiteral("毕业季"), "content", namingHer)},
          {"his 与我相关", post(kMing, kFeed, {{"scope", "2"}}), absent("content", namingHer)}}},
        {"subjectService/delComment (a mention)",
         post(kMing, kSubject + "/delComment",
              {{"idSubject", "41"}, {"idSubjectcomment", "{subjectMention}"}}),
         {{"her 与我相关", post(kHong, kFeed, {{"scope", "2"}}), unlisted("content", namingHer)}}},
        // The other way, kept through the restart of the table: 小红 names 小明 on subject 1.
        {"subjectService/comment (a mention, kept)",
         post(kHong, kSubject + "/comment", {{"idSubject", "1"}, {"comments", namingHim}}),
         {{"his 与我相关", post(kMing, kFeed, {{"scope", "2"}}),
           holds("feedType", "404", "content", namingHim)},
          {"the subject it names", post(kMing, kFeed, {{"scope", "2"}}),
           holds("idObject", "1", "content", namingHim)},
          {"her 与我相关", post(kHong, kFeed, {{"scope", "2"}}), absent("content", namingHim)}}},
    };
}

}  // namespace campus_record_reads
