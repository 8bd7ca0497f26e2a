// Joining and quitting from the circle lists and the introduction page, offline: the step of a
// tap per relation and range, the reply texts, the codes after an accepted exchange and the
// counting of an application message.
#include "circlemodels/GXCircleJoinExchange.h"
#include "circlemodels/GXCircleJoinRoad.h"
#include "circles/CircleListJoin.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

namespace X = GXCircleJoinExchange;
using Step = X::Step;

TEST(GXCircleJoinExchangeTest, TapStepPerRelationRangeAndScreen) {
    struct Case {
        int relation, range;
        bool intro;
        Step step;
        // Filled only for Toast; the other steps leave the text empty.
        const char* text;
    };
    // Relation 1 joins, except that range 2 turns the tap into an application. Relation 4 can
    // edit, but only from the introduction page; in a list its tap does nothing. The unknown
    // relation 9 also falls to Nothing.
    const Case cases[] = {
        {0, 1, false, Step::Quit, ""},
        {0, 2, true, Step::Quit, ""},
        {1, 1, false, Step::Join, ""},
        {1, 4, false, Step::Join, ""},
        {1, 2, false, Step::Apply, ""},
        {1, 2, true, Step::Apply, ""},
        {2, 1, false, Step::Nothing, ""},
        {2, 2, true, Step::Nothing, ""},
        {3, 1, false, Step::Toast, "您已被<棋社>圈主加入黑名单，无法加入该圈子。"},
        {4, 1, false, Step::Nothing, ""},
        {4, 1, true, Step::Edit, ""},
        {9, 1, true, Step::Nothing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.relation << "/" << c.range << (c.intro ? " intro" : " list"));
        // The circle's name is passed in because the blacklist toast quotes it between angle
        // brackets.
        const auto decision = X::decide(c.relation, c.range, QStringLiteral("棋社"), c.intro);
        EXPECT_EQ(decision.step, c.step);
        EXPECT_EQ(decision.text, QString::fromUtf8(c.text));
    }
}

TEST(GXCircleJoinExchangeTest, ReplyTextsPreferMsgThenErrorTypeThenTheActionsText) {
    struct Case {
        const char* action;
        bool accepted;
        const char* msg;
        const char* data;  // JSON, or "" for none
        const char* text;
        // The applying variant takes no action, so the "other" row still gets its success text
        // where replyText has none to give.
        const char* applyText;
    };
    // The server's msg is used on a refusal only: the first row is accepted and its msg is
    // ignored. On a refusal msg beats errorType, as the row with both shows. An errorType may be a
    // number or a numeric string; an unknown one such as 7, or data that is an array, falls back
    // to the action's own text.
    const Case cases[] = {
        {"join", true, "服务器的话", "", "加入圈子成功", "申请成功"},
        {"exit", true, "", "", "退出圈子成功", "申请成功"},
        {"join", false, "", "", "加入圈子失败", "申请失败"},
        {"exit", false, "", "", "退出圈子失败", "申请失败"},
        {"join", false, "", R"({"errorType": 1})", "该圈子已被删除，无法加入", "该圈子已被删除，无法加入"},
        {"join", false, "", R"({"errorType": "2"})", "只有学校认证用户才能加入", "只有学校认证用户才能加入"},
        {"join", false, "", R"({"errorType": 3})", "只有圈主的互粉好友才能加入该圈子",
         "只有圈主的互粉好友才能加入该圈子"},
        {"join", false, "", R"({"errorType": 4})", "该圈子已超出人数限制，无法加入",
         "该圈子已超出人数限制，无法加入"},
        {"join", false, "人满了", R"({"errorType": 4})", "人满了", "人满了"},
        {"join", false, "", R"([4])", "加入圈子失败", "申请失败"},
        {"join", false, "", R"({"errorType": 7})", "加入圈子失败", "申请失败"},
        {"other", true, "", "", "", "申请成功"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " " << c.accepted << " " << c.msg << " " << c.data);
        // An empty string is not valid JSON, so it parses to a null document and stands for a
        // reply without data.
        const QVariant data = QJsonDocument::fromJson(c.data).toVariant();
        EXPECT_EQ(X::replyText(QString::fromLatin1(c.action), c.accepted, QString::fromUtf8(c.msg), data),
                  QString::fromUtf8(c.text));
        EXPECT_EQ(X::applyReplyText(c.accepted, QString::fromUtf8(c.msg), data),
                  QString::fromUtf8(c.applyText));
    }
}

TEST(GXCircleJoinExchangeTest, CodesAfterAnAcceptedExchange) {
    struct Row {
        int relation, range;
        const char* action;
        int after;
        int members;  // of 46: the row counts a member who joined or left, not an applicant
    };
    // Joining with range 2 leaves relation 2, a pending application, and the count stays at 46.
    // With ranges 1 and 4 the relation becomes 0 and the count 47.
    const Row rows[] = {{1, 1, "join", 0, 47},
                        {1, 4, "join", 0, 47},
                        {1, 2, "join", 2, 46},
                        {0, 1, "exit", 1, 45},
                        {0, 2, "exit", 1, 45}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "row " << r.relation << " " << r.range << " " << r.action);
        // Builds a fresh circle on each call, so the two lists below share no row and a change to
        // one cannot hide a fault in the other.
        const auto row = [&] {
            auto circle = std::make_shared<GXCircleModel>();
            circle->mdlId = QStringLiteral("c1");
            circle->relation = r.relation;
            circle->mdlRange = r.range;
            circle->mdlNumberMember = 46;
            return circle;
        };
        // The row whose button joined or left, then told of it by its own notice.
        const GXCircleList own{row()};
        // The row changes first and hears the notice second. After a public join it already has
        // relation 0 and 47 members, and the notice must still report a match without raising the
        // count to 48.
        X::applyToRow(*own.first(), QString::fromLatin1(r.action));
        EXPECT_EQ(own.first()->relation, r.after);
        EXPECT_EQ(own.first()->numberOfMembers(), r.members);
        const QVariantMap notice = GXCircleJoinRoad::participationUserInfo(QStringLiteral("c1"), r.after);
        EXPECT_TRUE(CircleListJoin::applyNotice(own, notice));
        EXPECT_EQ(own.first()->numberOfMembers(), r.members);
        // A row of another list, told of a join or leave on another screen, once and again.
        const GXCircleList other{row()};
        // The first notice moves the count, for instance from 46 to 47, and the repeat must leave
        // it there. Repeats are harmless only if the count follows a change of relation, not the
        // arrival of a notice.
        for (int heard = 0; heard < 2; ++heard) {
            EXPECT_TRUE(CircleListJoin::applyNotice(other, notice));
            EXPECT_EQ(other.first()->relation, r.after);
            EXPECT_EQ(other.first()->numberOfMembers(), r.members) << "heard " << heard + 1;
        }
    }

    struct Detail {
        const char* name;
        int state, relation, range;
        const char* action;
        // Expected after the exchange: member state, right to operate, right to join, and
        // relation.
        int state2, operate2, canJoin2, relation2;
        int members2;  // of 46: the circle counts a member who joined or left
    };
    // Leaving ends at state 4 with relation 1 for a member, a vice-owner and a pending applicant
    // alike, but the applicant was never counted, so 46 stays 46. The owner's exit must change
    // nothing. A join leads to state 2 in a public circle and to state 3, still without the right
    // to operate, where range is 2.
    const Detail details[] = {
        {"member quits", 2, 0, 1, "exit", 4, 0, 1, 1, 45},
        {"vice-owner quits", 5, 0, 1, "exit", 4, 0, 1, 1, 45},
        {"a pending applicant's quit", 3, 2, 2, "exit", 4, 0, 1, 1, 46},
        {"owner stays owner", 1, 4, 1, "exit", 1, 1, 0, 4, 46},
        {"visitor joins a public circle", 4, 1, 1, "join", 2, 1, 0, 0, 47},
        {"visitor applies", 4, 1, 2, "join", 3, 0, 0, 2, 46},
    };
    for (const Detail& d : details) {
        SCOPED_TRACE(d.name);
        GXCircleDetailModel model;
        model.mdlMemberState = d.state;
        // Only the visitor starts without the right to operate, so quitting has to clear it and a
        // public join has to set it.
        model.mdlCanOperate = d.state == 4 ? 0 : 1;
        // Starts at 0 in every row, so the 1 expected after quitting can come only from
        // applyToDetail.
        model.mdlCanJoin = 0;
        model.relation = d.relation;
        model.mdlRange = d.range;
        if (d.state == 1) model.mdlCanOperate = 1;
        model.mdlNumberMember = 46;
        X::applyToDetail(model, QString::fromLatin1(d.action));
        EXPECT_EQ(model.memberState(), d.state2);
        EXPECT_EQ(model.mdlCanOperate.toInt(), d.operate2);
        EXPECT_EQ(model.mdlCanJoin.toInt(), d.canJoin2);
        EXPECT_EQ(model.relation, d.relation2);
        EXPECT_EQ(model.numberOfMembers(), d.members2);
    }
}

TEST(GXCircleJoinExchangeTest, ApplicationMessagesCountWideCharactersTwice) {
    struct Case {
        QString message;
        int left;
    };
    // A message has 30 units: 15 Chinese characters use 15 × 2 = 30 and leave 0, a sixteenth
    // leaves -2. The result goes below zero instead of stopping there, so a caller can tell how
    // far over the message is. An accented é counts as one unit: 1 + 29 leaves 0.
    const Case cases[] = {
        {QString(), 30},
        {QString(15, QChar(0x4E2D)), 0},
        {QString(16, QChar(0x4E2D)), -2},
        {QString(30, QLatin1Char('a')), 0},
        {QString(31, QLatin1Char('a')), -1},
        {QStringLiteral("é") + QString(29, QLatin1Char('a')), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.size());
        EXPECT_EQ(X::unitsLeft(c.message), c.left);
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
