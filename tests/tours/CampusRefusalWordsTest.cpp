// An answer of the demo peers says what was done: an act that would change nothing is refused with
// words that say why, and the lists read afterwards show that nothing changed. A nickname keeps one
// rule, the client's, on every road that changes it, refused with the words of that road's screen.
// Each row is an act through the peers' HTTP interface as one student, its answer's state and
// words, and what the lists then show as the students read them.
#include "CampusRecordReads.h"
#include "peers/PostComposerPeer.h"
#include "peers/UserCenterPeer.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QUrlQuery>

#include <functional>
#include <string>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

using campus_record_reads::envelopeOf;
using campus_record_reads::kCircles;
using campus_record_reads::kHong;
using campus_record_reads::kMing;
using campus_record_reads::rowWith;
using campus_record_reads::StateFilePeers;
using campus_record_reads::text;

// A row: the act (its answer), what the students then read, and what the two must be.
struct Case {
    std::string what;
    std::function<std::string()> act;
    std::function<std::string()> reads;
    std::string expected;
};

std::string differences(const std::vector<Case>& cases) {
    QStringList wrong;
    for (const Case& c : cases) {
        const std::string answer = c.act();
        const std::string seen = answer + "; " + c.reads();
        if (seen != c.expected)
            wrong << QStringLiteral("%1: \"%2\", not \"%3\"")
                         .arg(QString::fromStdString(c.what), QString::fromStdString(seen),
                              QString::fromStdString(c.expected));
    }
    return wrong.isEmpty() ? std::string()
                           : std::to_string(wrong.size()) + " of " + std::to_string(cases.size()) +
                                 " differ:\n" + wrong.join('\n').toStdString();
}

std::string answered(const QJsonObject& envelope) {
    return (envelope.value("state").toInt() == 1 ? "done: " : "refused: ") +
           text(envelope.value("msg")).toStdString();
}

// The codes of a list's rows ("list"), comma-joined; "none" for none.
std::string codes(const QJsonObject& data) {
    QStringList all;
    for (const QJsonValue& row : data.value("list").toArray()) all << text(row.toObject().value("codeUser"));
    return all.isEmpty() ? std::string("none") : all.join(',').toStdString();
}

// Circle 31 (棋艺社) is 小明's; 小红 is a plain member of it: not a vice-owner, not muted, not on
// its black list, applying for nothing. Each act would change nothing; on the peers that answered
// them done, every row's answer was "done: " (the lists the same).
TEST(CampusRefusalWords, AnActThatWouldChangeNothingIsRefusedWithItsWords) {
    StateFilePeers peers("refusal-words");
    peers.run([&](peers::HttpTestServer& http) {
        QNetworkAccessManager manager;
        const auto ask = [&](const QByteArray& who, const QString& path, const QUrlQuery& fields = {}) {
            return envelopeOf(manager, http, "POST", path, who, fields);
        };
        const auto circle = [&](const char* endpoint) { return kCircles + "/" + QLatin1String(endpoint); };
        const auto onHer = [&](const char* endpoint, const QUrlQuery& more) {
            QUrlQuery fields = more;
            fields.addQueryItem("codeUser", kHong);
            fields.addQueryItem("idCircle", "31");
            return answered(ask(kMing, circle(endpoint), fields));
        };
        // The circle's managers' lists as 小明 reads them, and 小红's row among its members.
        const auto list = [&](const char* endpoint) {
            return codes(ask(kMing, circle(endpoint), {{"idCircle", "31"}}).value("data").toObject());
        };
        const auto herRow = [&] {
            const QJsonObject row = rowWith(ask(kMing, circle("searchCircleMember"),
                                                {{"idCircle", "31"}, {"key", "小红"}, {"scope", "0"}})
                                                .value("data"),
                                            "codeUser", kHong);
            if (row.isEmpty()) return std::string("小红 not among its members");
            return "小红 a member, isCircleCreator2 " + text(row.value("isCircleCreator2")).toStdString() +
                   ", isShutup " + text(row.value("isShutup")).toStdString();
        };
        const auto members = [&] {
            return std::to_string(ask(kMing, circle("hostelCircleMemberList"), {{"idCircle", "31"}})
                                      .value("data")
                                      .toObject()
                                      .value("numMember")
                                      .toInt());
        };
        // Circle 31 as its owner reads it in 我的圈子.
        const auto hisCircle = [&] {
            const QJsonObject row =
                rowWith(ask(kMing, campus_record_reads::kMyCircles, {{"isNewImg", "1"}}).value("data"),
                        "idCircle", "31");
            return row.isEmpty() ? std::string("31 not in his 我的圈子")
                                 : "31 in his 我的圈子, isJoin " + text(row.value("isJoin")).toStdString();
        };
        const auto herComments = [&] {
            return std::to_string(ask(kHong, campus_record_reads::kMyComments)
                                      .value("data")
                                      .toObject()
                                      .value("list")
                                      .toArray()
                                      .size());
        };
        const std::string membersBefore = members();
        const std::string herCommentsBefore = herComments();
        const std::string herRowBefore = herRow();
        ASSERT_EQ(herRowBefore, "小红 a member, isCircleCreator2 0, isShutup 0");
        const std::string hisCircleBefore = hisCircle();
        const std::string applicationsBefore = list("getCircleMemberApply");
        const std::string mutedBefore = list("getCircleMemShutupList");
        const std::string blacklistBefore = list("getCircleBlackList");
        const std::vector<Case> cases = {
            {"a join of circle 31 without a session",
             [&] {
                 QNetworkAccessManager nobody;
                 return answered(envelopeOf(nobody, http, "POST", circle("postJoinCircle"), {},
                                            {{"action", "join"}, {"idCircle", "31"}}));
             },
             [&] { return "members " + members(); }, "refused: 请先登录; members " + membersBefore},
            {"小明's exit of his own circle 31",
             [&] {
                 return answered(
                     ask(kMing, circle("postJoinCircle"), {{"action", "exit"}, {"idCircle", "31"}}));
             },
             [&] { return hisCircle() + "; members " + members(); },
             "refused: 圈主不能退出自己的圈子; " + hisCircleBefore + "; members " + membersBefore},
            {"取消副圈主 of 小红, a plain member",
             [&] {
                 return onHer("postCircleMemManager", {{"typeMember", "0"}});
             },
             herRow, "refused: 该用户不是副圈主; " + herRowBefore},
            {"忽略 of 小红, who applies for nothing", [&] { return onHer("postCircleMemberRefuse", {}); },
             [&] { return "applications " + list("getCircleMemberApply") + "; " + herRow(); },
             "refused: 该用户没有申请加入; applications " + applicationsBefore + "; " + herRowBefore},
            {"取消禁言 of 小红, who is not muted",
             [&] {
                 return onHer("postCircleMemShutup", {{"flagShutup", "0"}});
             },
             [&] { return "muted " + list("getCircleMemShutupList") + "; " + herRow(); },
             "refused: 该用户没有被禁言; muted " + mutedBefore + "; " + herRowBefore},
            {"解除黑名单 of 小红, who is not on it",
             [&] {
                 return onHer("postCircleMemberState", {{"state", "0"}});
             },
             [&] { return "black list " + list("getCircleBlackList") + "; " + herRow(); },
             "refused: 该用户不在黑名单中; black list " + blacklistBefore + "; " + herRowBefore},
            {"小红's comment on an activity the campus does not hold",
             [&] {
                 return answered(ask(kHong, QString::fromLatin1(peers::PostComposerPeer::kCommentActivity),
                                     {{"idActivity", "a999"}, {"comments", "有人吗"}}));
             },
             [&] { return "her 我的评论 " + herComments(); },
             "refused: 活动不存在; her 我的评论 " + herCommentsBefore},
        };
        EXPECT_EQ(differences(cases), std::string());
    });
}

// A nickname on each road that changes it, for an account made on the spot (小新同学): too short
// ("短", 2 counted), too long (16 letters), a character outside the rule ("小新-改"), then one that
// passes. Each row's answer and the name its page shows 小明 and its account settings show itself.
// On the peers that had a rule of their own on each road: 账号设置 and the completion took every
// one, 资料编辑 refused "短" as "昵称不合法" and took "小新-改", and so did a social completion.
TEST(CampusRefusalWords, ANicknameKeepsTheClientsRuleOnEveryRoad) {
    StateFilePeers peers("nickname-rule");
    peers.run([&](peers::HttpTestServer& http) {
        QNetworkAccessManager manager;
        const QByteArray made = campus_record_reads::registerOnTheSpot(http, QStringLiteral("小新同学"));
        ASSERT_FALSE(made.isEmpty());
        const auto ask = [&](const QString& path, const QUrlQuery& fields, const QByteArray& who) {
            return envelopeOf(manager, http, "POST", path, who, fields);
        };
        const auto names = [&] {
            const QJsonObject page =
                ask(campus_record_reads::kPersonPage, {{"codeUser", made}}, kMing).value("data").toObject();
            const QJsonObject settings =
                ask(campus_record_reads::kAccountInfo, {}, made).value("data").toObject();
            return "page " + text(page.value("nameUser")).toStdString() + ", settings " +
                   text(settings.value("nameUser")).toStdString();
        };
        struct Road {
            const char* what;
            QString path;
            const char* field;
            const char* tooShortOrLong;  // the words for a length outside the rule
            const char* outsideTheSet;   // the words for a character outside it
        };
        const char* kLength = "昵称长度应为4-10";
        const char* kCharacters = "昵称仅支持中文、字母、数字以及\"_\"。";
        const Road roads[] = {
            {"账号设置", QStringLiteral("/sid/userCenterService/vid/saveAccountInfo"), "nameUser", kLength,
             kCharacters},
            {"the completion", QStringLiteral("/sid/registerTokenService/vid/saveUserInfo"), "nameUser",
             "昵称长度须为2-5个字", "昵称仅支持中文、字母、数字以及\"_\""},
            {"资料编辑", QString::fromLatin1(peers::UserCenterPeer::kSaveUserInfo), "nameUser", kLength,
             kCharacters},
            {"a social account's completion", QStringLiteral("/sns/oauth/updateUser"), "nickBound", kLength,
             kCharacters},
        };
        const std::string unchanged = "page 小新同学, settings 小新同学";
        std::vector<Case> cases;
        for (const Road& road : roads) {
            const auto act = [&, road](const QString& name) {
                return [&, road, name] { return answered(ask(road.path, {{road.field, name}}, made)); };
            };
            const std::string prefix = std::string(road.what) + ": ";
            cases.push_back({prefix + "短", act(QStringLiteral("短")), names,
                             std::string("refused: ") + road.tooShortOrLong + "; " + unchanged});
            cases.push_back({prefix + "16 letters", act(QStringLiteral("abcdefghijklmnop")), names,
                             std::string("refused: ") + road.tooShortOrLong + "; " + unchanged});
            cases.push_back({prefix + "小新-改", act(QStringLiteral("小新-改")), names,
                             std::string("refused: ") + road.outsideTheSet + "; " + unchanged});
        }
        // One that passes is taken, and shown everywhere.
        cases.push_back({"账号设置: 小新_2号",
                         [&] {
                             return answered(ask(roads[0].path, {{"nameUser", "小新_2号"}}, made));
                         },
                         names, "done: 修改成功; page 小新_2号, settings 小新_2号"});
        EXPECT_EQ(differences(cases), std::string());
    });
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
