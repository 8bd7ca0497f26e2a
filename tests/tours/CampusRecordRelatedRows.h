#pragma once

// 与我相关's rows of the table of CampusRecordTest.cpp: an answer to someone's comment on an activity
// and on a subject reaches the answered student's 与我相关 as a comment on that activity (403) or
// subject (404), with the answer's text, and the comment lists tell whom it answers; an answer that
// also names them with @ is told once. The rows read activity a7 and subject 3.
#include "CampusRecordReads.h"

#include <functional>
#include <vector>

namespace campus_record_reads {

// The words of 小红's comment on activity a7, which 小明 answers; found in her 我的评论 once made.
inline QString relatedRowsActivityComment() { return QStringLiteral("这次活动要带什么？"); }
// 小红's comment on subject 3 the demo starts with, which 小明 answers.
inline QString relatedRowsSubjectComment() { return QStringLiteral("校门口那家煎饼果子才是第一"); }

// A row of the data whose key holds value is there once (not told twice).
inline Shows listedOnce(const QString& key, const QString& value) {
    return [key, value](const QJsonValue&, const QJsonValue& after) -> std::string {
        int times = 0;
        eachObject(after, [&](const QJsonObject& o) { times += text(o.value(key)) == value ? 1 : 0; });
        return times == 1 ? std::string() : "listed " + std::to_string(times) + " times";
    };
}

// The rows, with the placeholders of the comments they answer ("{herActivityComment}",
// "{herSubjectComment}") resolved through ask when a request is made.
inline std::vector<Row> relatedRows(const std::function<QJsonObject(const Ask&)>& ask) {
    const QString activityComment = QString::fromLatin1(kActivities) + "/postActivityComment";
    const QString subjectComment = QStringLiteral("/sid/subjectService/vid/comment");
    const QString subjectPage = QStringLiteral("/sid/subjectService/vid/details");
    const QString hers = relatedRowsActivityComment();
    const QString herOnTheSubject = relatedRowsSubjectComment();
    placeholders()["{herActivityComment}"] = [ask, hers] {
        return text(rowWith(ask(post(kHong, kMyComments)).value("data"), "content", hers).value("cmtid"));
    };
    placeholders()["{herSubjectComment}"] = [ask, herOnTheSubject, subjectPage] {
        const QJsonValue page = ask(post(kHong, subjectPage, {{"idSubject", "3"}})).value("data");
        return text(rowWith(page, "commContent", herOnTheSubject).value("idComment"));
    };
    const QString answer = QStringLiteral("带上水杯就行");
    const QString answerNamingHer = QStringLiteral("@小红同学 记得带相机");
    const QString onTheSubject = QStringLiteral("下次带我去尝尝");
    // The activity's comments, newest first.
    const auto comments = [](const char* student) {
        return post(student, kActivityComments, {{"idActivity", "a7"}, {"modeView", "1"}});
    };
    const Ask herRelated = post(kHong, kFeed, {{"scope", "2"}});
    const Ask hisRelated = post(kMing, kFeed, {{"scope", "2"}});
    return {
        {"postActivityComment (hers, to be answered)",
         post(kHong, activityComment, {{"idActivity", "a7"}, {"comments", hers}}),
         {{"the activity's comments as his", comments(kMing), listed("commContent", hers)}}},
        // Failed before: the answer reached nobody (the peers kept no one it answered), and the
        // activity's comments never said whom it answered.
        {"postActivityComment (an answer)",
         post(kMing, activityComment,
              {{"idActivity", "a7"}, {"idActComment", "{herActivityComment}"}, {"comments", answer}}),
         {{"her 与我相关", herRelated, listed("content", answer)},
          {"her 与我相关's row of an activity", herRelated, holds("feedType", "403", "content", answer)},
          {"the activity it opens", herRelated, holds("idObject", "a7", "content", answer)},
          {"the activity's comments as hers", comments(kHong),
           holds("replyCodeUser", kHong, "commContent", answer)},
          {"the activity's comments as his", comments(kMing),
           holds("replyNameUser", QStringLiteral("小红同学"), "commContent", answer)},
          {"his 与我相关", hisRelated, absent("content", answer)}}},
        // An answer that names her too is one row of hers, not two (held before as well: only the
        // mention reached her then).
        {"postActivityComment (an answer naming her)",
         post(
             kMing, activityComment,
             {{"idActivity", "a7"}, {"idActComment", "{herActivityComment}"}, {"comments", answerNamingHer}}),
         {{"her 与我相关", herRelated, listedOnce("content", answerNamingHer)},
          {"his 与我相关", hisRelated, absent("content", answerNamingHer)}}},
        // Failed before: the subject's page kept whom an answer answered to itself, and 与我相关 told
        // only the comments that named someone.
        {"subjectService/comment (an answer)",
         post(kMing, subjectComment,
              {{"idSubject", "3"}, {"idComment", "{herSubjectComment}"}, {"comments", onTheSubject}}),
         {{"her 与我相关", herRelated, listed("content", onTheSubject)},
          {"her 与我相关's row of a subject", herRelated, holds("feedType", "404", "content", onTheSubject)},
          {"the subject it opens", herRelated, holds("idObject", "3", "content", onTheSubject)},
          {"the subject's page as hers", post(kHong, subjectPage, {{"idSubject", "3"}}),
           holds("replyCodeUser", kHong, "commContent", onTheSubject)},
          {"his 与我相关", hisRelated, absent("content", onTheSubject)}}},
    };
}

}  // namespace campus_record_reads
