// What the campus sends a student goes through the rules. 小红 puts 小明 on her black list: nothing
// he does reaches her (his @ of her in a post, a comment, an activity's or a subject's comment; his
// visit to her page), read as her phone reads her notices, her 与我相关 and her 访客; and his answer
// to her comment on an activity or a subject, with words, a voice note or a picture, is refused with
// the words his client shows. A circle's lists of its people are for those they belong to: its black
// list, muted members and applications are its managers', an unknown circle lists no one, and a
// manager's 同意 and moderation ask what the circle asks of a join and of its members. Each row again
// after the peers started from their state file.
#include "CampusRecordReads.h"
#include "NoticeInbox.h"

#include "demo/CircleRules.h"
#include "demo/DemoAccounts.h"
#include "peers/PeopleDetailPeer.h"
#include "peers/PostComposerPeer.h"
#include "peers/UserCenterPeer.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace campus_record_reads;

const QString kPublish = QStringLiteral("/sid/postService/vid/topicPostWithCircle");
const QString kComment = QString::fromLatin1(peers::PostComposerPeer::kCommentPost);
const QString kActivityComment = QStringLiteral("/sid/activityService/vid/postActivityComment");
const QString kSubjectComment = QStringLiteral("/sid/subjectService/vid/comment");
const QString kCircleVid = QStringLiteral("/sid/circleService/vid");

// An endpoint's answer as the client tells it: done, or refused with its words (the errorType's
// number when it has none).
std::string told(const QJsonObject& reply) {
    if (reply.value("state").toInt() == 1) return "done";
    const QString msg = text(reply.value("msg"));
    return "refused: " +
           (msg.isEmpty() ? "errorType " + text(reply.value("data").toObject().value("errorType")) : msg)
               .toStdString();
}

struct Row {
    std::string what;
    std::function<std::string()> tryIt;
    std::string expected;
};

// A row tried: what was met, as it should be (words as the client shows them, unescaped).
void expectRow(const Row& row, const char* when) {
    const std::string met = row.tryIt();
    if (met != row.expected)
        ADD_FAILURE() << row.what << when << ": is \"" << met << "\", should be \"" << row.expected << "\"";
}

TEST(CampusGate, NothingABlacklistedStudentDoesReachesTheOneWhoBlacklistedHimAlsoAfterARestart) {
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const auto ask = [&](const char* student, const QString& path, const QUrlQuery& fields = {},
                         const QByteArray& method = "POST") {
        return envelopeOf(manager, tourPeers()->http, method, path, student, fields);
    };
    const auto visitors = [&] { return number(ask(kHong, kIndex, {}, "GET").value("data"), "visitorCount"); };
    const int herVisitors = visitors();
    ASSERT_EQ(told(ask(kHong, QString::fromLatin1(peers::UserCenterPeer::kPullBlack),
                       {{"codeUser", kMing}, {"state", "1"}})),
              "done");

    // Her phone's notices; logged in again after a restart.
    std::unique_ptr<NoticeInbox> hers;
    const auto login = [&] {
        hers = std::make_unique<NoticeInbox>(QString::fromLatin1(kHong));
        return hers->waitOnline();
    };
    ASSERT_TRUE(login()) << "her phone did not log in to the chat server";

    // What she met of his deed: the answer he got, the notices from him, whether her 与我相关's first
    // page says his words, and how her 访客 moved.
    int serial = 0;
    const auto reaches = [&](const std::function<QJsonObject(const QString& said)>& deed) -> std::string {
        const QString said = QStringLiteral("标记%1").arg(++serial);
        if (!hers->take()) return "her notices never came";
        const int before = visitors();
        const std::string answer = told(deed(said));
        const auto notices = hers->take();
        if (!notices) return answer + "; her notices never came";
        QStringList types;
        for (const QVariantMap& notice : *notices)
            if (notice.value("codeUser").toString() == QLatin1String(kMing))
                types << notice.value("type").toString();
        const QJsonArray related = ask(kHong, kFeed, {{"scope", "2"}, {"timestamp", "0"}})
                                       .value("data")
                                       .toObject()
                                       .value("list")
                                       .toArray();
        const bool inRelated = QString::fromUtf8(QJsonDocument(related).toJson()).contains(said);
        return answer + "; told: " + (types.isEmpty() ? "nothing" : types.join(',').toStdString()) +
               "; 与我相关: " + (inRelated ? "his row" : "none") + "; 访客 +" +
               std::to_string(visitors() - before);
    };
    const std::string reachesNothing = "done; told: nothing; 与我相关: none; 访客 +0";
    const std::string commentRefused =
        "refused: 对方已将你加入黑名单，你不能评论Ta; told: nothing; 与我相关: none; 访客 +0";

    // A post of his, in 棋艺社 (his circle, hers too), to comment on.
    ASSERT_EQ(told(ask(kMing, kPublish, {{"idCircle", "31"}, {"title", "残局"}, {"content", "今天的残局"}})),
              "done");
    const QString hisPost =
        text(rowWith(ask(kMing, kMyPosts).value("data"), "titlePost", "残局").value("idPost"));
    ASSERT_FALSE(hisPost.isEmpty());
    // Her comments on an activity and a subject, for him to answer; their ids as the record keeps them.
    const auto herComment = [&](const QString& path, const char* key, const QString& target,
                                const char* kind) {
        EXPECT_EQ(told(ask(kHong, path, {{QString::fromLatin1(key), target}, {"comments", "她的评论"}})),
                  "done");
        for (const auto& c : peers::demo::campusRecord().commentsOn(QString::fromLatin1(kind), target))
            if (c.author == QLatin1String(kHong)) return c.id;
        return QString();
    };
    const QString onActivity = herComment(kActivityComment, "idActivity", "a1", "2");
    const QString onSubject = herComment(kSubjectComment, "idSubject", "3", "3");
    ASSERT_FALSE(onActivity.isEmpty() || onSubject.isEmpty());

    std::vector<Row> rows = {
        {"his @ of her in a post",
         [&] {
             return reaches([&](const QString& said) {
                 return ask(kMing, kPublish,
                            {{"idCircle", "31"}, {"title", said}, {"content", "@小红 " + said}});
             });
         },
         reachesNothing},
        {"his @ of her in a comment on his post",
         [&] {
             return reaches([&](const QString& said) {
                 return ask(kMing, kComment, {{"idPost", hisPost}, {"comments", "@小红 " + said}});
             });
         },
         reachesNothing},
        {"his @ of her in an activity's comment",
         [&] {
             return reaches([&](const QString& said) {
                 return ask(kMing, kActivityComment, {{"idActivity", "a1"}, {"comments", "@小红 " + said}});
             });
         },
         reachesNothing},
        {"his @ of her in a subject's comment",
         [&] {
             return reaches([&](const QString& said) {
                 return ask(kMing, kSubjectComment, {{"idSubject", "3"}, {"comments", "@小红 " + said}});
             });
         },
         reachesNothing},
        {"his visit to her page",
         [&] {
             return reaches([&](const QString&) {
                 return ask(kMing, QString::fromLatin1(peers::PeopleDetailPeer::kUserInfo),
                            {{"codeUser", kHong}});
             });
         },
         reachesNothing},
        {"his answer to her comment on an activity",
         [&] {
             return reaches([&](const QString& said) {
                 return ask(kMing, kActivityComment,
                            {{"idActivity", "a1"}, {"idActComment", onActivity}, {"comments", said}});
             });
         },
         commentRefused},
        {"his answer to her comment on a subject",
         [&] {
             return reaches([&](const QString& said) {
                 return ask(kMing, kSubjectComment,
                            {{"idSubject", "3"}, {"idComment", onSubject}, {"comments", said}});
             });
         },
         commentRefused},
    };
    // His answer carrying a voice note or a picture and no text asks her black list as words do.
    // Failed before: "done; told: nothing; ..." on the activity, "refused: 评论内容不能为空; ..." on
    // the subject.
    for (const char* carried : {"audio", "poster"}) {
        rows.push_back({std::string("his answer to her comment on an activity with only its ") + carried,
                        [&, carried] {
                            return reaches([&](const QString&) {
                                return ask(kMing, kActivityComment,
                                           {{"idActivity", "a1"},
                                            {"idActComment", onActivity},
                                            {QString::fromLatin1(carried), "f1"}});
                            });
                        },
                        commentRefused});
        rows.push_back({std::string("his answer to her comment on a subject with only its ") + carried,
                        [&, carried] {
                            return reaches([&](const QString&) {
                                return ask(kMing, kSubjectComment,
                                           {{"idSubject", "3"},
                                            {"idComment", onSubject},
                                            {QString::fromLatin1(carried), "f1"}});
                            });
                        },
                        commentRefused});
    }
    for (const char* when : {"", ", after a restart"}) {
        if (*when) {
            hers.reset();
            ASSERT_TRUE(testing_support::restartTourPeers()) << "the peers did not start again";
            ASSERT_TRUE(login()) << "her phone did not log in again";
        }
        for (const Row& row : rows) expectRow(row, when);
    }
    // He never came into her 访客.
    EXPECT_EQ(visitors(), herVisitors);
}

TEST(CampusGate, ACirclesListsOfItsPeopleAndItsManagersActsAskItsRulesAlsoAfterARestart) {
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const auto ask = [&](const QByteArray& who, const QString& path, const QUrlQuery& fields) {
        return envelopeOf(manager, tourPeers()->http, "POST", path, who, fields);
    };
    const auto answer = [&](const QByteArray& who, const char* path, const QUrlQuery& fields) {
        return [=, &ask] { return told(ask(who, kCircleVid + "/" + path, fields)); };
    };
    // An account made on the spot: a stranger to every circle, not certified by the school.
    struct Forget {
        ~Forget() { peers::demo::forgetCreatedAccounts(); }
    } forget;
    peers::demo::CreatedAccount made;
    made.idsNo = "mail:gate@school.edu";
    made.userCode = peers::demo::nextCreatedUserCode(10301);
    made.chatKey = "chat-gate";
    made.mail = "gate@school.edu";
    made.nickname = "路人";
    ASSERT_TRUE(peers::demo::addCreatedAccount(made));
    const QByteArray stranger = QByteArray::fromStdString(made.userCode);
    peers::demo::CampusRecord& record = peers::demo::campusRecord();
    using Standing = peers::demo::CampusRecord::Standing;

    // A circle of his that takes applications, full but for her application: he makes it, she
    // applies, and 63 others are members.
    ASSERT_EQ(
        told(ask(kMing, kCircleVid + "/postCreateCircle", {{"nameCircle", "申请圈"}, {"rangeCircle", "2"}})),
        "done");
    QString full;
    for (const auto& circle : record.madeCircles())
        if (circle.name == QStringLiteral("申请圈")) full = circle.id;
    ASSERT_FALSE(full.isEmpty());
    ASSERT_EQ(told(ask(kHong, kCircleVid + "/postJoinCircle", {{"action", "join"}, {"idCircle", full}})),
              "done");
    for (int i = 1; i < peers::demo::CircleRules::kMemberCap; ++i)
        record.setStanding(full, QString::number(29000 + i), Standing::Member);
    // 考研社3 (43) takes certified students only, by application: the stranger's application is
    // from before (a join of theirs is refused now); 小明 is its vice-owner.
    const QString study = QStringLiteral("43");
    record.setStanding(study, QString::fromLatin1(stranger), Standing::Applicant, QStringLiteral("想加入"));
    record.setStanding(study, QString::fromLatin1(kMing), Standing::Vice);
    // Her place in the full circle: 2 while she applies, 0 a member.
    const auto herPlace = [&] {
        return text(ask(kHong, kCircleVid + "/getCircleInfo4New", {{"idCircle", full}})
                        .value("data")
                        .toObject()
                        .value("circle")
                        .toObject()
                        .value("isJoin"));
    };

    const QUrlQuery chess{{"idCircle", "31"}};
    const QUrlQuery unknown{{"idCircle", "999"}};
    const std::string membersOnly = "refused: 只有圈子成员才能查看，请先加入圈子哦";
    const std::string managersOnly = "refused: 没有权限";
    const std::string noCircle = "refused: 该圈子不存在";
    std::vector<Row> rows;
    const auto named = [](const char* list, const char* how) { return std::string(list) + how; };
    // 棋艺社 (31): 小明 owns it, 小红 is a member, the stranger is none.
    for (const char* list : {"getCircleBlackList", "getCircleMemShutupList", "getCircleMemberApply"}) {
        rows.push_back({named(list, " of 棋艺社 as a stranger"), answer(stranger, list, chess), membersOnly});
        rows.push_back({named(list, " of 棋艺社 as a member"), answer(kHong, list, chess), managersOnly});
        rows.push_back({named(list, " of 棋艺社 as its owner"), answer(kMing, list, chess), "done"});
        rows.push_back({named(list, " of an unknown circle"), answer(kMing, list, unknown), noCircle});
    }
    for (const char* list : {"hostelCircleMemberList", "hostelCircleOnlineMemberList"})
        rows.push_back({named(list, " of an unknown circle"), answer(kMing, list, unknown), noCircle});
    rows.push_back({"searchCircleMember of an unknown circle",
                    answer(kMing, "searchCircleMember", {{"idCircle", "999"}, {"key", "小"}}), noCircle});
    rows.push_back({"同意 past the cap",
                    [&] {
                        const std::string agreed = told(ask(kMing, kCircleVid + "/postCircleMemberAgree",
                                                            {{"idCircle", full}, {"codeUsers", kHong}}));
                        return agreed + "; isJoin " + herPlace().toStdString();
                    },
                    "refused: 该圈子已超出人数限制，无法加入; isJoin 2"});
    rows.push_back({"同意 past a certified-only rule",
                    answer(kMing, "postCircleMemberAgree", {{"idCircle", study}, {"codeUsers", stranger}}),
                    "refused: 只有学校认证用户才能加入"});
    rows.push_back({"the owner mutes someone not in his circle",
                    answer(kMing, "postCircleMemShutup",
                           {{"idCircle", "31"}, {"codeUser", stranger}, {"flagShutup", "1"}}),
                    "refused: 禁言失败"});
    rows.push_back(
        {"the owner blacklists someone not in his circle",
         answer(kMing, "postCircleMemberState", {{"idCircle", "31"}, {"codeUser", stranger}, {"state", "1"}}),
         "refused: 拉黑失败"});
    // Refused with their words, the stranger's place as it was. Failed before: each was "done",
    // and nothing changed.
    const auto strangersPlace = [&] {
        return text(ask(stranger, kCircleVid + "/getCircleInfo4New", {{"idCircle", "31"}})
                        .value("data")
                        .toObject()
                        .value("circle")
                        .toObject()
                        .value("isJoin"))
            .toStdString();
    };
    rows.push_back({"the owner makes someone not in his circle a vice-owner",
                    [&] {
                        return told(ask(kMing, kCircleVid + "/postCircleMemManager",
                                        {{"idCircle", "31"}, {"codeUser", stranger}, {"typeMember", "2"}})) +
                               "; isJoin " + strangersPlace();
                    },
                    "refused: 该用户不是圈子成员; isJoin 1"});
    rows.push_back({"同意 for someone who never applied",
                    [&] {
                        return told(ask(kMing, kCircleVid + "/postCircleMemberAgree",
                                        {{"idCircle", "31"}, {"codeUsers", stranger}})) +
                               "; isJoin " + strangersPlace();
                    },
                    "refused: 该用户没有申请加入; isJoin 1"});
    for (const char* when : {"", ", after a restart"}) {
        if (*when) ASSERT_TRUE(testing_support::restartTourPeers()) << "the peers did not start again";
        for (const Row& row : rows) expectRow(row, when);
    }
    // The refused stayed applicants: his applications list shows them.
    const QJsonValue applying =
        ask(kMing, kCircleVid + "/getCircleMemberApply", {{"idCircle", full}}).value("data");
    EXPECT_FALSE(rowWith(applying, "codeUser", kHong).isEmpty());
}

// 同意全部 in a circle with room for 13 of its 15 applicants: the answer names the 13 it admitted
// and says the join's words for the two it left out. Each applicant reads their place as their
// client does (the circle's isJoin, 我的圈子), the owner his applications and the circle's count;
// the same after a restart, and a second 同意全部 then admits no one and says so.
TEST(CampusGate, AgreeingToEveryApplicationAdmitsWhomTheCircleHasRoomForAndSaysWhoAlsoAfterARestart) {
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const auto ask = [&](const QByteArray& who, const char* path, const QUrlQuery& fields) {
        return envelopeOf(manager, tourPeers()->http, "POST", kCircleVid + "/" + path, who, fields);
    };
    struct Forget {
        ~Forget() { peers::demo::forgetCreatedAccounts(); }
    } forget;
    peers::demo::CampusRecord& record = peers::demo::campusRecord();
    using Standing = peers::demo::CampusRecord::Standing;

    // 小明's circle by application, 51 members with him.
    ASSERT_EQ(told(ask(kMing, "postCreateCircle", {{"nameCircle", "十三席"}, {"rangeCircle", "2"}})), "done");
    QString circle;
    for (const auto& made : record.madeCircles())
        if (made.name == QStringLiteral("十三席")) circle = made.id;
    ASSERT_FALSE(circle.isEmpty());
    const int room = 13;
    for (int i = 1; i < peers::demo::CircleRules::kMemberCap - room; ++i)
        record.setStanding(circle, QString::number(29000 + i), Standing::Member);
    // Fifteen students apply, each from an account of their own.
    QList<QByteArray> applicants;
    for (int i = 0; i < room + 2; ++i) {
        peers::demo::CreatedAccount made;
        made.idsNo = QStringLiteral("mail:apply%1@school.edu").arg(i).toStdString();
        made.userCode = peers::demo::nextCreatedUserCode(10301);
        made.chatKey = "chat-apply";
        made.mail = QStringLiteral("apply%1@school.edu").arg(i).toStdString();
        made.nickname = QStringLiteral("申请人%1").arg(i).toStdString();
        ASSERT_TRUE(peers::demo::addCreatedAccount(made));
        applicants << QByteArray::fromStdString(made.userCode);
        ASSERT_EQ(told(ask(applicants.last(), "postJoinCircle",
                           {{"action", "join"}, {"idCircle", circle}, {"message", "想加入"}})),
                  "done");
    }
    const QUrlQuery ofCircle{{"idCircle", circle}};
    const auto codes = [](const QJsonValue& list, const char* key) {
        QStringList out;
        for (const QJsonValue& row : list.toArray())
            out << (key ? text(row.toObject().value(QLatin1String(key))) : text(row));
        return out.join(',').toStdString();
    };
    // 同意全部 as his client sends it (no one named): done or refused, whom it admitted, its words.
    const auto agreeAll = [&] {
        const QJsonObject reply =
            ask(kMing, "postCircleMemberAgree", {{"idCircle", circle}, {"codeUsers", ""}});
        return told(reply) +
               " | admitted: " + codes(reply.value("data").toObject().value("admitted"), nullptr) +
               " | words: " + text(reply.value("msg")).toStdString();
    };
    // What each applicant reads: the circle's isJoin on its page, and whether their 我的圈子 lists it.
    const auto applicantsRead = [&] {
        std::vector<std::string> read;
        for (const QByteArray& code : applicants) {
            const QJsonObject page = ask(code, "getCircleInfo4New", ofCircle);
            const std::string isJoin =
                text(page.value("data").toObject().value("circle").toObject().value("isJoin")).toStdString();
            const QJsonObject mine = ask(code, "newIndex/", {});
            const bool listed =
                QStringList(QString::fromStdString(
                                codes(mine.value("data").toObject().value("circleList"), "idCircle"))
                                .split(','))
                    .contains(circle);
            read.push_back(code.toStdString() + ": isJoin " + isJoin + (listed ? ", 我的圈子" : ""));
        }
        return read;
    };
    std::vector<std::string> admittedRead;
    QStringList admitted;
    for (int i = 0; i < applicants.size(); ++i) {
        const std::string code = applicants[i].toStdString();
        admittedRead.push_back(code + (i < room ? ": isJoin 0, 我的圈子" : ": isJoin 2"));
        if (i < room) admitted << QString::fromLatin1(applicants[i]);
    }
    const std::string full = QString::fromUtf8("该圈子已超出人数限制，无法加入").toStdString();
    // What the owner reads: the applications left and the circle's member count.
    const auto ownerReads = [&] {
        return "applications: " +
               codes(ask(kMing, "getCircleMemberApply", ofCircle).value("data").toObject().value("list"),
                     "codeUser") +
               " | members " +
               text(ask(kMing, "getCircleInfo4New", ofCircle)
                        .value("data")
                        .toObject()
                        .value("circle")
                        .toObject()
                        .value("numMember"))
                   .toStdString();
    };
    const std::string leftOut = applicants[room].toStdString() + "," + applicants[room + 1].toStdString();

    EXPECT_EQ(agreeAll(), "done | admitted: " + admitted.join(',').toStdString() + " | words: " + full);
    for (const char* when : {"", "after a restart"}) {
        SCOPED_TRACE(when);
        if (*when) {
            ASSERT_TRUE(testing_support::restartTourPeers()) << "the peers did not start again";
        }
        EXPECT_EQ(applicantsRead(), admittedRead);
        EXPECT_EQ(ownerReads(), "applications: " + leftOut + " | members 64");
    }
    // Full now: nobody is admitted, and the answer says so.
    EXPECT_EQ(agreeAll(), "refused: " + full + " | admitted:  | words: " + full);
    EXPECT_EQ(ownerReads(), "applications: " + leftOut + " | members 64");
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
