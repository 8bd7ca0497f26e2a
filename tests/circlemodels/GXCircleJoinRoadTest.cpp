/*
 * Checks the rules for joining and leaving a circle by calling them directly, without screens or a
 * server. A tap is first decided from member state, join permission and range; the reply body is
 * then read into an accepted flag and a text; a join or quit next changes the detail model in
 * place; and a notice payload carries the new relation to another model of the same circle. The
 * model tests rest on one rule: relation, member state and member count have to move together, and
 * a change that is already applied must not be counted again.
 */
#include "circlemodels/GXCircleCodes.h"
#include "circlemodels/GXCircleJoinRoad.h"

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

using GXCircleJoinRoad::Step;

// Of the states tried, only 4 leads to a step; 1, 2, 3 and 5 do nothing even where joining is
// allowed. Within state 4 the permission is looked at before the range: 0 and 2 end in a toast
// whatever the range, while 1 and 7 go on to it. There range 2 asks for an application, and 0, 1
// and 4 ask for a plain join.
TEST(GXCircleJoinRoadTest, TapDecisionByStateCanJoinAndRange) {
    struct Row {
        int state;
        int canJoin;
        int range;
        Step step;
        const char* text;
    };
    const Row rows[] = {
        {1, 1, 1, Step::Nothing, ""},
        {2, 1, 1, Step::Nothing, ""},
        {3, 1, 2, Step::Nothing, ""},
        {5, 1, 1, Step::Nothing, ""},
        {4, 0, 1, Step::Toast, "您无法加入该圈子"},
        {4, 0, 2, Step::Toast, "您无法加入该圈子"},
        {4, 2, 1, Step::Toast, "您已经被圈主拉黑, 不能加入圈子"},
        {4, 2, 2, Step::Toast, "您已经被圈主拉黑, 不能加入圈子"},
        {4, 1, 1, Step::AlertJoin, "是否加入圈子？"},
        {4, 1, 4, Step::AlertJoin, "是否加入圈子？"},
        {4, 1, 0, Step::AlertJoin, "是否加入圈子？"},
        {4, 1, 2, Step::AlertApply, "加入该圈子需申请，是否加入？"},
        {4, 7, 2, Step::AlertApply, "加入该圈子需申请，是否加入？"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.state << "/" << row.canJoin << "/" << row.range);
        const auto decision = GXCircleJoinRoad::decide(row.state, row.canJoin, row.range);
        EXPECT_EQ(decision.step, row.step);
        // QString's equality treats null and empty text as the same, so the Nothing rows pass with
        // either.
        EXPECT_EQ(decision.text, QString::fromUtf8(row.text));
    }
}

// The text is found in a fixed order: the server's own message, then the text for errorType, then
// the general failure. Type 4 alone gives the "full" text, but with the message "满了" beside it
// that message is shown. The type may come as a number or as text, as "2" does here, and a body
// that can't be parsed counts as a refusal.
TEST(GXCircleJoinRoadTest, JoinReplyTexts) {
    struct Row {
        const char* name;
        const char* body;
        bool accepted;
        const char* text;
    };
    const Row rows[] = {
        {"empty body", "", false, "加入圈子失败"},
        {"accepted", R"({"json":{"state":1,"msg":""}})", true, "加入圈子成功"},
        {"deleted", R"({"json":{"state":0,"msg":"","data":{"errorType":1}}})", false,
         "该圈子已被删除，无法加入"},
        {"school only", R"({"json":{"state":0,"data":{"errorType":"2"}}})", false,
         "只有学校认证用户才能加入"},
        {"friends only", R"({"json":{"state":0,"data":{"errorType":3}}})", false,
         "只有圈主的互粉好友才能加入该圈子"},
        {"full", R"({"json":{"state":0,"msg":"","data":{"errorType":4}}})", false,
         "该圈子已超出人数限制，无法加入"},
        {"other type", R"({"json":{"state":0,"data":{"errorType":9}}})", false, "加入圈子失败"},
        {"msg wins", R"({"json":{"state":0,"msg":"满了","data":{"errorType":4}}})", false, "满了"},
        {"not json", "<html>", false, "加入圈子失败"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto reply = GXCircleJoinRoad::readJoinReply(QByteArray(row.body));
        EXPECT_EQ(reply.accepted, row.accepted);
        EXPECT_EQ(reply.text, QString::fromUtf8(row.text));
    }
}

// The direction comes from the model's current member state: 4 joins, 2 quits and 1 is left
// untouched. Range matters on joining, where 1 gives relation 0 and 2 gives relation 2, though
// both end in state 2.
TEST(GXCircleJoinRoadTest, JoinOrQuitChangesStateThenRelation) {
    struct Row {
        int state;
        int relation;
        int range;
        int newState;
        int newRelation;
        int canOperate;
        int members;  // of 46: the circle counts a member who joined or left
    };
    const Row rows[] = {
        {4, 1, 1, 2, 0, 1, 47},  // visitor joins a public circle
        {4, 1, 2, 2, 2, 1, 47},  // an application circle: relation pending
        {2, 0, 1, 4, 1, 0, 45},  // a member quits
        {1, 4, 1, 1, 4, 0, 46},  // the owner is left alone
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.state << "/" << row.relation << "/" << row.range);
        // A new model for each row keeps the count at 46 and leaves canOperate unset, so the
        // owner's expected 0 is the untouched default.
        GXCircleDetailModel model;
        model.mdlMemberState = row.state;
        model.relation = row.relation;
        model.mdlRange = row.range;
        model.mdlNumberMember = 46;
        GXCircleJoinRoad::applyJoinOrQuit(model);
        EXPECT_EQ(model.memberState(), row.newState);
        EXPECT_EQ(model.relation, row.newRelation);
        EXPECT_EQ(model.canOperate(), row.canOperate);
        EXPECT_EQ(model.numberOfMembers(), row.members);
    }
}

TEST(GXCircleJoinRoadTest, ParticipationNoticePayloadAndOtherIds) {
    // Without a circle id there is nothing to match a model against, so no payload is built.
    EXPECT_TRUE(GXCircleJoinRoad::participationUserInfo(QString(), 0).isEmpty());
    const QVariantMap info = GXCircleJoinRoad::participationUserInfo(QStringLiteral("31"), 4);
    EXPECT_EQ(info.value("circleid"), QVariant(QStringLiteral("31")));
    // The relation is passed as a number but carried as text. A variant holding the number 4 would
    // not equal this one in Qt 6, so the type is checked as well.
    EXPECT_EQ(info.value("relation"), QVariant(QStringLiteral("4")));

    GXCircleDetailModel model;
    model.mdlId = QStringLiteral("31");
    model.mdlMemberState = 4;
    model.relation = 1;
    model.mdlNumberMember = 46;
    // False tells the caller that the notice was for another circle; circle 31 must keep both its
    // relation and its state.
    EXPECT_FALSE(GXCircleJoinRoad::applyParticipation(
        model, GXCircleJoinRoad::participationUserInfo(QStringLiteral("32"), 0)));
    EXPECT_EQ(model.relation, 1);
    EXPECT_EQ(model.memberState(), 4);

    EXPECT_TRUE(GXCircleJoinRoad::applyParticipation(
        model, GXCircleJoinRoad::participationUserInfo(QStringLiteral("31"), 0)));
    EXPECT_EQ(model.relation, 0);
    EXPECT_EQ(model.memberState(), 2);
    EXPECT_EQ(model.numberOfMembers(), 47);  // joined elsewhere: one member more
    EXPECT_TRUE(GXCircleJoinRoad::applyParticipation(model, {{"circleid", "31"}, {"relation", "9"}}));
    EXPECT_EQ(model.relation, 9);
    EXPECT_EQ(model.memberState(), 2);  // an unknown relation keeps the state
    EXPECT_EQ(model.numberOfMembers(), 47);
    // The same notice again (the page lent its model to the screen that joined): counted once.
    EXPECT_TRUE(GXCircleJoinRoad::applyParticipation(
        model, GXCircleJoinRoad::participationUserInfo(QStringLiteral("31"), 0)));
    // The relation went from 9 back to 0 here, but the state was 2 already. The count therefore
    // has to follow a change of state, not of relation.
    EXPECT_EQ(model.numberOfMembers(), 47);
    // Left elsewhere: one member less.
    EXPECT_TRUE(GXCircleJoinRoad::applyParticipation(
        model, GXCircleJoinRoad::participationUserInfo(QStringLiteral("31"), 1)));
    EXPECT_EQ(model.memberState(), 4);
    EXPECT_EQ(model.numberOfMembers(), 46);
}

// The badge is for states 1 and 5; 2 and 4 get none even with a positive count. 99 is still
// written out and 100 is the first count shortened to "99+", while zero and negative counts give
// an empty text.
TEST(GXCircleJoinRoadTest, ApplyBadge) {
    const struct {
        int state;
        int count;
        const char* text;
    } rows[] = {{1, 150, "99+"}, {1, 100, "99+"}, {5, 99, "99"}, {1, 0, ""},
                {1, -3, ""},     {2, 150, ""},    {4, 5, ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.state << "/" << row.count);
        EXPECT_EQ(GXCircleJoinRoad::applyBadgeText(row.state, row.count), QString::fromUtf8(row.text));
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
