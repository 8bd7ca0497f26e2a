// The activity and live-event models offline: key spellings and fallbacks of the list, detail,
// live, vote and shake parsers, the raw state of quit and favourite replies and the next-page rule.
#include "activities/ActivitiesService.h"
#include "activities/GXActivityDetailsModel.h"
#include "activities/GXDirectModel.h"
#include "activities/GXDirectShakeModel.h"
#include "activities/GXDirectVoteModel.h"
#include "interfaces/KeyedArchive.h"
#include "services/GXServiceURLs.h"
#include "support/ScopedApplicationContext.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

// Text that is no JSON object parses to an empty map, so a typing slip in a case would read just
// like the bare reply "{}". Numbers stay numeric and quoted digits stay text, which lets the cases
// try both spellings of a key.
QVariantMap dic(const char* json) { return QJsonDocument::fromJson(json).object().toVariantMap(); }

TEST(ActivitiesModelsTest, DetailReplyFillsTheModel) {
    struct Case {
        const char* name;
        const char* json;
        QString stateActivity, methodJoin, acMember;
        int isJoin, isFavorite, range;
        bool everCommented;
        int photos;
        int comments;
        // What fillFromDetail returns. Of these replies, just the one with an empty comment list
        // ends the paging; a null or absent list leaves it open.
        bool endsPaging;
    };
    // Ranges 1 to 3 give a member text, and range 4 keeps its number while the text stays empty.
    // "isComment" counts for 1 but not for 2. An empty photo object still counts as a photo,
    // giving 2, whereas a null comment is skipped, giving 1 out of two entries.
    const Case cases[] = {
        {"bare reply", R"({})", "0", "0", "", 0, 0, 0, false, 0, 0, false},
        {"range 1", R"({"range":"1","isJoin":1,"isMyFavorite":"1","isComment":"1"})", "0", "0", "所有用户", 1,
         1, 1, true, 0, 0, false},
        {"range 2", R"({"range":2,"isComment":2})", "0", "0", "认证用户", 0, 0, 2, false, 0, 0, false},
        {"range 3 names the circle", R"({"range":3,"nameCircle":"跑团"})", "0", "0", "《跑团》圈子成员", 0, 0,
         3, false, 0, 0, false},
        {"range 4 leaves the member text", R"({"range":4})", "0", "0", "", 0, 0, 4, false, 0, 0, false},
        {"taken down, form join", R"({"statActivity":"1","methodJoin":"2"})", "1", "2", "", 0, 0, 0, false, 0,
         0, false},
        {"null photos and comments", R"({"photos":null,"comments":null})", "0", "0", "", 0, 0, 0, false, 0, 0,
         false},
        {"photos and an empty first comment page",
         R"({"photos":[{"minUrl":"m","midUrl":null},{}],"comments":[]})", "0", "0", "", 0, 0, 0, false, 2, 0,
         true},
        {"comments skip nulls",
         R"({"comments":[null,{"idComment":"1","cmtid":"1","content":"a"}],"commentSize":"1"})", "0", "0", "",
         0, 0, 0, false, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for every row, so that a value left by one reply cannot satisfy the
        // expectations of the next.
        GXActivityDetailsModel model;
        // The id is the argument: none of the replies carries one, and the model must still end up
        // with "42".
        const bool ends = model.fillFromDetail(QStringLiteral("42"), dic(c.json));
        EXPECT_EQ(model.mdlId, "42");
        EXPECT_EQ(model.mdlStateActivity.toString(), c.stateActivity);
        EXPECT_EQ(model.mdlMethodJoin, c.methodJoin);
        EXPECT_EQ(model.mdlAcMember, c.acMember);
        EXPECT_EQ(model.mdlIsJoin.toInt(), c.isJoin);
        EXPECT_EQ(model.mdlIsFavorite.toInt(), c.isFavorite);
        EXPECT_EQ(model.mdlRange, c.range);
        EXPECT_EQ(model.everCommented, c.everCommented);
        EXPECT_EQ(model.mdlPhotos.size(), c.photos);
        EXPECT_EQ(model.mdlComments.size(), c.comments);
        EXPECT_EQ(ends, c.endsPaging);
    }
    // The table compares sizes and flags; this second reply looks inside the photo and the
    // participant. A null text becomes an empty one, and the number 13800 is read as "13800".
    GXActivityDetailsModel model;
    model.fillFromDetail("1", dic(R"({"photos":[{"minUrl":"m","midUrl":null}],"codeActivitytype":"05",
        "nameActivitytype":"体育","personalData":{"realName":"R","tel":13800,"qq":null}})"));
    EXPECT_EQ(model.mdlPhotos.value(0).mdlMinUrl, "m");
    EXPECT_EQ(model.mdlPhotos.value(0).mdlMiddleUrl, "");
    EXPECT_EQ(model.mdlCodeActivityType, "05");
    EXPECT_EQ(model.mdlNameActivityType, "体育");
    EXPECT_EQ(model.mdlParticipant.mdlRealName, "R");
    EXPECT_EQ(model.mdlParticipant.mdlTel, "13800");
    EXPECT_EQ(model.mdlParticipant.mdlQQ, "");
    // A count below zero is held at 0, so taking one off an empty total cannot show a negative
    // number.
    model.setNumberComments(-1);
    EXPECT_EQ(model.numberComments(), 0);
}

TEST(ActivitiesModelsTest, PaidMeansACostAboveZero) {
    // The cost is text. Empty text and "abc" count as free, as does a negative sum, while "0.01"
    // is paid, so the comparison must not cut the cost to a whole number.
    const std::pair<const char*, bool> cases[] = {{"", false},    {"0", false},  {"abc", false},
                                                  {"12.5", true}, {"-1", false}, {"0.01", true}};
    for (const auto& [cost, paid] : cases) {
        SCOPED_TRACE(cost);
        GXActivityDetailsModel model;
        model.mdlCost = QString::fromUtf8(cost);
        EXPECT_EQ(model.isPaid(), paid);
    }
}

TEST(ActivitiesModelsTest, QuitAndFavouriteRepliesReadTheRawState) {
    struct Case {
        const char* body;
        bool accepted;
        const char* message;
    };
    // The state must lie under "json" and be the number 1 or the text "1". A JSON true is refused
    // although it would convert to 1, and a state at the top level is not looked at.
    const Case cases[] = {
        {R"({"json":{"state":1}})", true, ""},
        {R"({"json":{"state":"1"}})", true, ""},
        {R"({"json":{"state":true,"msg":"x"}})", false, "x"},
        {R"({"json":{"state":2,"msg":""}})", false, ""},
        {R"({"json":{"state":0,"msg":"已收藏"}})", false, "已收藏"},
        {R"({"state":1})", false, ""},
        {"", false, ""},
        {"not json", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Seeded with a leftover text, so that the cases expecting an empty message prove that the
        // call overwrites it, even for an empty or unreadable body.
        QString message = QStringLiteral("stale");
        EXPECT_EQ(ActivitiesService::rawStateAccepted(c.body, &message), c.accepted);
        EXPECT_EQ(message, QString::fromUtf8(c.message));
    }
}

TEST(ActivitiesModelsTest, NextPageJoinsTheMainHostOnlyAsAPath) {
    testing_support::ScopedApplicationContext context;
    const QString host = GXServiceURLs::mainHost();
    EXPECT_EQ(ActivitiesService::nextPageURL("/sid/activityService/vid/kivActivityList?p=2"),
              host + "/sid/activityService/vid/kivActivityList?p=2");
    EXPECT_EQ(ActivitiesService::nextPageURL("http://elsewhere.example/list"), "");
    // This begins with a slash as well, but two slashes introduce a host name, so a test for a
    // single leading slash would let a foreign host through.
    EXPECT_EQ(ActivitiesService::nextPageURL("//elsewhere.example/list"), "");
    EXPECT_EQ(ActivitiesService::nextPageURL(""), "");

    const ActivitiesService::ActivityPage page = ActivitiesService::activityPageFromData(
        dic(R"({"activityList":[{"idActivity":"1"},null,{"idActivity":"2"}],"nextPage":"/n","posters":""})"));
    // Three entries, one of them null, leave two activities. The assertion stops the test here if
    // the count is wrong, before index 1 is read.
    ASSERT_EQ(page.activities.size(), 2);
    EXPECT_EQ(page.activities[1].mdlId, "2");
    EXPECT_EQ(page.nextPage, host + "/n");
    // Posters are optional: a text in place of the list leaves them unset, which is different from
    // a list with nothing in it.
    EXPECT_FALSE(page.posters);
    const ActivitiesService::ActivityPage withPosters =
        ActivitiesService::activityPageFromData(dic(R"({"posters":[{"code":"p1","url":"sns://x/1/2"}]})"));
    ASSERT_TRUE(withPosters.posters);
    EXPECT_EQ(withPosters.posters->size(), 1);
    // Without a "nextPage" key the result is empty, not the bare host, since an empty address is
    // what marks the last page.
    EXPECT_TRUE(withPosters.nextPage.isEmpty());
}

TEST(ActivitiesModelsTest, LiveStateAndCountdownSeconds) {
    struct Case {
        const char* name;
        const char* json;
        int state;
        float left;
    };
    // Times are in milliseconds, and the seconds left are (timeBegin - timestamp) / 1000: 1600000
    // - 1000000 gives 600, and after the start the value goes negative, down to -8000 here. The
    // state is 1 before the start, 2 from the very start on and 3 from the very end on. With no
    // times all three values are 0, which counts as the end.
    const Case cases[] = {
        {"before the start", R"({"timestamp":1000000,"timeBegin":1600000,"timeEnd":9000000})", 1, 600},
        {"starting now", R"({"timestamp":1000000,"timeBegin":1000000,"timeEnd":9000000})", 2, 0},
        {"at the end", R"({"timestamp":9000000,"timeBegin":1000000,"timeEnd":9000000})", 3, -8000},
        {"no times", R"({})", 3, 0},
        {"times as text", R"({"timestamp":"1000000","timeBegin":"1010000","timeEnd":"2000000"})", 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GXDirectModel model = GXDirectModel::directFromDic(dic(c.json));
        EXPECT_EQ(model.state, c.state);
        EXPECT_FLOAT_EQ(model.leftSeconds, c.left);
    }
    // With no reply at all the start falls back to 0 milliseconds since the epoch.
    const GXDirectModel none = GXDirectModel::directFromDic({});
    EXPECT_EQ(none.startDate.toMSecsSinceEpoch(), 0);
}

TEST(ActivitiesModelsTest, LiveFlagsAndRefresh) {
    struct Case {
        const char* json;
        bool yes;
    };
    // Both flags accept just 1, as number or text. The word "true" and the number 2 mean no.
    const Case cases[] = {{R"({"isHasCurr":1,"isVote":1})", true},
                          {R"({"isHasCurr":"1","isVote":"1"})", true},
                          {R"({"isHasCurr":2,"isVote":2})", false},
                          {R"({"isHasCurr":"true","isVote":"true"})", false},
                          {R"({})", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const GXDirectModel model = GXDirectModel::directFromDic(dic(c.json));
        EXPECT_EQ(model.hasCurrent, c.yes);
        EXPECT_EQ(model.hasVote, c.yes);
    }
    // 61000 - 1000 milliseconds puts the start 60 seconds ahead, hence state 1. The key "msgStaus"
    // is spelled this way in the reply and must stay so, or the button title would be lost.
    GXDirectModel model = GXDirectModel::directFromDic(dic(
        R"({"titleLive":"A","timestamp":1000,"timeBegin":61000,"timeEnd":99000,"msgStaus":"去投票","idCircle":77,
            "memberState":"4","canJoin":1,"rangeCircle":2,"latitude":30.25,"host":"社团"})"));
    EXPECT_EQ(model.voteButtonTitle, "去投票");
    EXPECT_EQ(model.circleId, "77");
    EXPECT_EQ(model.memberState, 4);
    EXPECT_DOUBLE_EQ(model.latitude, 30.25);
    EXPECT_EQ(model.zhuban, "社团");
    // By its own times this reply would give state 2 and 0 seconds, yet the state, the countdown
    // and the start date stay those of the first reply. The name is replaced, and texts that the
    // new reply leaves out are emptied, not kept.
    model.refreshData(dic(R"({"titleLive":"B","timestamp":5000,"timeBegin":5000,"timeEnd":6000})"));
    EXPECT_EQ(model.name, "B");
    EXPECT_EQ(model.state, 1);
    EXPECT_FLOAT_EQ(model.leftSeconds, 60);
    EXPECT_EQ(model.startDate.toMSecsSinceEpoch(), 61000);
    EXPECT_TRUE(model.voteButtonTitle.isEmpty());
    EXPECT_TRUE(model.circleId.isEmpty());
}

TEST(ActivitiesModelsTest, VoteAndShakeItems) {
    // Numbers and texts are mixed on purpose: rank and isPull arrive as text and become integers,
    // while the id, the vote count and the jump type arrive as numbers and become text.
    const GXDirectVoteModel vote = GXDirectVoteModel::voteFromDic(
        dic(R"({"rank":"3","nameLiveCell":"N","idLiveCell":11,"source":"S","numPull":250,"isPull":"2",
               "posterLiveCell":"http://p","typeJump":4,"url":"88"})"));
    EXPECT_EQ(vote.index, 3);
    EXPECT_EQ(vote.voteId, "11");
    EXPECT_EQ(vote.voteNum, "250");
    EXPECT_EQ(vote.voteState, 2);
    EXPECT_EQ(vote.jumpType, "4");
    EXPECT_EQ(vote.jumpURL, "88");

    struct Case {
        const char* name;
        const char* json;
        bool hasList;
        QStringList names;
        QStringList codes;
    };
    // A performer with a code gets "@" before the name; with an empty or absent code the name
    // stays plain and the code is empty. A dictionary or a text under "actorsList" counts as no
    // list.
    const Case cases[] = {
        {"no list", R"({})", false, {}, {}},
        {"list is a dictionary", R"({"actorsList":{"codeUser":"1"}})", false, {}, {}},
        {"list is a string", R"({"actorsList":"a"})", false, {}, {}},
        {"coded and plain performers",
         R"({"actorsList":[{"codeUser":"10001","nameUser":"小明"},{"codeUser":"","nameUser":"乐队"},{"nameUser":"X"}]})",
         true,
         {"@小明", "乐队", "X"},
         {"10001", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GXDirectShakeModel shake = GXDirectShakeModel::shakeFromDic(dic(c.json));
        ASSERT_EQ(shake.actorList.has_value(), c.hasList);
        // Cases without a list end here, as the loop below reads through the optional.
        if (!shake.actorList) continue;
        QStringList names, codes;
        for (const GXUser& user : *shake.actorList) {
            names << user.name();
            codes << user.code();
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(codes, c.codes);
    }
    EXPECT_TRUE(GXDirectShakeModel::shakeFromDic({}).maxNum.isEmpty());
    EXPECT_EQ(GXDirectShakeModel::shakeFromDic(dic(R"({"numMax":5})")).maxNum, "5");
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
