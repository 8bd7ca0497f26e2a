/*
 * Checks how circles are read from server replies, archived and copied, along with the smaller
 * parsers for categories and stick posts. A reply is written as JSON, turned into a variant map
 * and given to the list parser or the detail parser, which differ in what an absent key means.
 * Several values keep the type they came in and are turned into numbers by accessors, so some
 * checks look at the raw variant and others at the accessor. Archives pass through bytes before
 * they are read back.
 */
#include "circlemodels/GXCircleClassification.h"
#include "circlemodels/GXCircleCodes.h"
#include "circlemodels/GXCircleDetailModel.h"
#include "circlemodels/GXCircleModel.h"
#include "circlemodels/GXCircleStickModel.h"
#include "interfaces/KeyedArchive.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

// The text has to hold an object at the top level; an array would come out as an empty map.
QVariantMap circleDic(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object().toVariantMap();
}

// Uses EXPECT because the ASSERT macros return without a value and can't stand in a function that
// returns one. An unreadable archive is reported, and the caller goes on with an empty one.
KeyedArchive circleThroughBytes(const KeyedArchive& archive) {
    auto restored = KeyedArchive::fromByteArray(archive.toByteArray());
    EXPECT_TRUE(restored);
    return restored.value_or(KeyedArchive());
}

// An absent typeCircle gives two different defaults, 2 in type and 0 in typeCircle; a given 3 sets
// both. The flags are on at 1 or "1" and off at 0 and 2. A null value behaves like an absent key.
TEST(GXCircleModelTest, ListParserTable) {
    struct Row {
        const char* name;
        const char* json;
        int relation;
        int type;
        int typeCircle;
        double timestamp;
        bool chat;
        bool newFeed;
        int range;
        int members;
    };
    const Row rows[] = {
        {"empty dictionary", "{}", 0, 2, 0, 0, false, false, 0, 0},
        {"type 3 sets both", R"({"typeCircle":3})", 0, 3, 3, 0, false, false, 0, 0},
        {"type as text", R"({"typeCircle":"3"})", 0, 3, 3, 0, false, false, 0, 0},
        {"milliseconds to seconds", R"({"latestTimestamp":1500})", 0, 2, 0, 1.5, false, false, 0, 0},
        {"flags only at 1", R"({"flagChat":1,"flagNewFeed":1})", 0, 2, 0, 0, true, true, 0, 0},
        {"flag 2 and 0 are off", R"({"flagChat":2,"flagNewFeed":2})", 0, 2, 0, 0, false, false, 0, 0},
        {"flag as text 1", R"({"flagChat":"1","flagNewFeed":"0"})", 0, 2, 0, 0, true, false, 0, 0},
        {"relation and range given", R"({"isJoin":4,"rangeCircle":"2","numMember":"45"})", 4, 2, 0, 0, false,
         false, 2, 45},
        {"null values are absent", R"({"isJoin":null,"numMember":null,"flagChat":null})", 0, 2, 0, 0, false,
         false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GXCircleModel model = GXCircleModel::modelWithDict(circleDic(row.json));
        // An absent isJoin gives relation 0 here, which is the value for a member. The detail
        // parser reads the same absence as not a member.
        EXPECT_EQ(model.relation, row.relation);
        EXPECT_EQ(model.type, row.type);
        EXPECT_EQ(model.typeCircle, row.typeCircle);
        // The reply counts milliseconds and the model seconds: 1500 becomes 1.5.
        EXPECT_DOUBLE_EQ(model.timestamp, row.timestamp);
        EXPECT_EQ(model.hasChatRoom, row.chat);
        EXPECT_EQ(model.hasNewFeed, row.newFeed);
        EXPECT_EQ(model.rangeValue(), row.range);
        EXPECT_EQ(model.numberOfMembers(), row.members);
    }
}

TEST(GXCircleModelTest, ListParserKeepsValuesAsGivenAndTextsNeverNull) {
    const GXCircleModel model = GXCircleModel::modelWithDict(circleDic(
        R"({"idCircle":77,"nameCircle":"Chess","descCircle":"d","numApply2":"3","numPost":12,
            "onLineMems":"5","titlePostNewest":"T"})"));
    EXPECT_EQ(model.mdlId, "77");
    EXPECT_EQ(model.mdlName, "Chess");
    // The count stays the text it came as, and numberOfApply() converts it when read. The online
    // count differs: it is stored as a number straight away.
    EXPECT_EQ(model.mdlNumberApply.typeId(), QMetaType::QString);
    EXPECT_EQ(model.numberOfApply(), 3);
    EXPECT_EQ(model.numberOfPosts(), 12);
    EXPECT_EQ(model.numberOfChatter, 5);
    EXPECT_EQ(model.mdlNewestPostTitle, "T");

    // An invalid variant, not merely an empty map, has to be accepted and give a model with
    // defaults.
    const GXCircleModel empty = GXCircleModel::modelWithDict(QVariant());
    for (const QString* text :
         {&empty.mdlId, &empty.mdlName, &empty.mdlDescription, &empty.mdlNameLocation, &empty.mdlImageUrl,
          &empty.mdlCodeCreator, &empty.mdlNameCreator, &empty.mdlDistance}) {
        EXPECT_FALSE(text->isNull());
        EXPECT_TRUE(text->isEmpty());
    }
    // An absent range is the empty text: neither public nor by application.
    EXPECT_EQ(empty.mdlRange, QVariant(QStringLiteral("")));
    // The exception among the texts: an absent post title stays null, so it can be told from one
    // that was sent empty.
    EXPECT_TRUE(empty.mdlNewestPostTitle.isNull());
}

TEST(GXCircleModelTest, DetailParserDiffersFromListParser) {
    GXCircleDetailModel detail;
    // The reply below carries no circle id, so the id set here must still be there after the fill.
    detail.mdlId = QStringLiteral("9");
    detail.fillFromDetailDict(circleDic(
        R"({"nameCircle":"Run","memberState2":5,"canJoin":"1","canOperate":1,"isShowNotice":1,
            "codeCirclecat":"c1","nameCirclecat":"Sport","contentNotice":"a\r\nb\nc\r\n",
            "nameCircleLevel":"L2","idImage":"img9"})"));
    EXPECT_EQ(detail.mdlId, "9");
    EXPECT_EQ(detail.relation, int(GXCircleRelation::NotMember));  // no "isJoin": not a member
    EXPECT_EQ(detail.memberState(), int(GXCircleMemberState::ViceOwner));
    EXPECT_EQ(detail.canJoin(), int(GXCircleCanJoin::Yes));
    EXPECT_EQ(detail.canOperate(), 1);
    EXPECT_TRUE(detail.showNotice);
    // The category is optional and is made from codeCirclecat, so its presence is checked before
    // it is dereferenced.
    ASSERT_TRUE(detail.classfication);
    EXPECT_EQ(detail.classfication->code, "c1");
    EXPECT_EQ(detail.classfication->name, "Sport");
    // Only carriage-return + line-feed pairs go; a lone line feed stays.
    EXPECT_EQ(detail.contentNotice, "ab\nc");
    EXPECT_EQ(detail.levelStr, "L2");
    EXPECT_EQ(detail.mdlIdImage, "img9");
    EXPECT_EQ(detail.type, 0);  // the detail reply leaves the list-only fields at their defaults

    GXCircleDetailModel member;
    // Member is the value 0, so the parser has to ask whether isJoin is there at all; reading an
    // absent key as 0 would turn strangers into members.
    member.fillFromDetailDict(circleDic(R"({"isJoin":0})"));
    EXPECT_EQ(member.relation, int(GXCircleRelation::Member));
    EXPECT_FALSE(member.classfication);  // no category code: left as it was
}

TEST(GXCircleModelTest, ArchivesRoundTripBothModels) {
    GXCircleDetailModel detail;
    detail.mdlId = QStringLiteral("12");
    detail.fillFromDetailDict(circleDic(
        R"({"nameCircle":"N","numMember":"45","numPost":7,"rangeCircle":2,"isJoin":4,"flagChat":1,
            "onLineMems":3,"memberState2":1,"canJoin":1,"longitude":"1.5","latitude":"2.5",
            "contentNotice":"x","isShowNotice":1,"codeCirclecat":"c"})"));
    // The reply above does not give these values, so they are set by hand. Left at their defaults,
    // they would look the same whether archived or not.
    detail.hasNewFeed = true;
    detail.timestamp = 2.25;
    detail.circletype = 1;
    detail.mdlImage = QImage(4, 4, QImage::Format_ARGB32);
    detail.mdlImage.fill(Qt::red);

    KeyedArchive archive;
    detail.encodeWithCoder(archive);
    const GXCircleDetailModel back = GXCircleDetailModel::initWithCoder(circleThroughBytes(archive));
    EXPECT_EQ(back.mdlId, "12");
    EXPECT_EQ(back.mdlName, "N");
    EXPECT_EQ(back.mdlNumberMember, QVariant(QStringLiteral("45")));  // text stays text
    EXPECT_EQ(back.numberOfPosts(), 7);
    EXPECT_EQ(back.rangeValue(), 2);
    EXPECT_EQ(back.relation, 4);
    EXPECT_TRUE(back.hasChatRoom);
    EXPECT_EQ(back.numberOfChatter, 3);
    EXPECT_TRUE(back.hasNewFeed);  // a cached circle keeps its new-feed mark
    EXPECT_DOUBLE_EQ(back.timestamp, 2.25);
    EXPECT_EQ(back.circletype, 1);
    EXPECT_EQ(back.memberState(), 1);
    EXPECT_EQ(back.canJoin(), 1);
    EXPECT_EQ(back.longitude, "1.5");
    EXPECT_EQ(back.contentNotice, "x");
    EXPECT_EQ(back.mdlImage.pixelColor(1, 1), QColor(Qt::red));
    // Neither the notice flag nor the category is archived.
    EXPECT_FALSE(back.showNotice);
    // The reply had set both on the source, so finding them unset shows that the archive leaves
    // them out.
    EXPECT_FALSE(back.classfication);

    // The keys are checked by name because a round trip can't notice a renamed key: writer and
    // reader would change together, while archives stored earlier would lose the value. Some of
    // them, such as nameSchoolKey, were not in the reply, so a key is written even when its value
    // was not given.
    const std::vector<std::string> detailKeys = {"nameSchoolKey", "memberStateKey",    "canOperateKey",
                                                 "canJoinKey",    "flagSchcertifyKey", "idLocationKey",
                                                 "longitude",     "latitude",          "idImageKey",
                                                 "circleLevel",   "circleLevelIntro",  "contentNotice"};
    for (const std::string& key : detailKeys) EXPECT_TRUE(archive.containsValueForKey(key)) << key;

    KeyedArchive listArchive;
    GXCircleModel::modelWithDict(circleDic(R"({"idCircle":"5","typeCircle":3})"))
        .encodeWithCoder(listArchive);
    const GXCircleModel list = GXCircleModel::initWithCoder(circleThroughBytes(listArchive));
    EXPECT_EQ(list.mdlId, "5");
    EXPECT_EQ(list.type, 3);
    EXPECT_EQ(list.typeCircle, 3);
    // This circle came without a range; the empty text it holds must still read as 0 after the
    // archive.
    EXPECT_EQ(list.rangeValue(), 0);
}

TEST(GXCircleModelTest, DetailCopyDropsCategoryAndNoticeFlag) {
    GXCircleDetailModel detail;
    detail.fillFromDetailDict(
        circleDic(R"({"nameCircle":"N","isShowNotice":1,"codeCirclecat":"c","memberState2":2,"canJoin":1})"));
    // The pixels are left unfilled, since only the cache key is compared below.
    detail.mdlImage = QImage(2, 2, QImage::Format_ARGB32);
    const GXCircleDetailModel copied = detail.copy();
    // A copy loses the same two values as an archive does, while member state and join permission
    // stay.
    EXPECT_FALSE(copied.classfication);
    EXPECT_FALSE(copied.showNotice);
    EXPECT_EQ(copied.mdlName, "N");
    EXPECT_EQ(copied.memberState(), 2);
    EXPECT_EQ(copied.canJoin(), 1);
    EXPECT_EQ(copied.mdlImage.cacheKey(), detail.mdlImage.cacheKey());  // the icon is shared
    EXPECT_TRUE(detail.classfication);                                  // the source keeps its own
}

TEST(GXCircleModelTest, MemberStateFollowsRelation) {
    // Each case is a relation, the current state and the expected state. Relations 0 to 4 have a
    // state of their own, with 1 and 3 both giving 4. For others the current state is returned: 7
    // with 9 gives 9, and -1 with 5 gives 5. The current state 9 belongs to no relation here, so
    // getting it back can only mean that the fallback was used.
    const int cases[][3] = {{0, 9, 2}, {1, 9, 4}, {2, 9, 3}, {3, 9, 4}, {4, 9, 1}, {7, 9, 9}, {-1, 5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(GXCircleCodes::memberStateForRelation(c[0], c[1]), c[2]);
    }
}

TEST(GXCircleModelTest, CategoryAndStickParsers) {
    // Without a dictionary there is no category at all, where the list parser would return a model
    // with defaults.
    EXPECT_FALSE(GXCircleClassification::classficationFromDic(QVariant()));
    const auto category = GXCircleClassification::classficationFromDic(
        QVariant(circleDic(R"({"codeCat":5,"nameCat":"Art","countCircle":"8"})")));
    ASSERT_TRUE(category);
    EXPECT_EQ(category->code, "5");
    EXPECT_EQ(category->name, "Art");
    EXPECT_EQ(category->count, 8);
    // An absent description stays null, unlike the description of a circle.
    EXPECT_TRUE(category->desc.isNull());

    struct Row {
        const char* name;
        const char* left;
        const char* right;
        bool equal;
    };
    // Serves as the left side of most rows, so each of those differs from it in one field or in
    // the type of one field.
    const char* full = R"({"isEssence":1,"contentPost":"c","idPost":"p","titlePost":"t"})";
    const Row rows[] = {
        {"same dictionary", full, full, true},
        {"no title is never equal", R"({"contentPost":"c","idPost":"p"})",
         R"({"contentPost":"c","idPost":"p"})", false},
        {"essence differs", full, R"({"isEssence":0,"contentPost":"c","idPost":"p","titlePost":"t"})", false},
        {"title differs", full, R"({"isEssence":"1","contentPost":"c","idPost":"p","titlePost":"u"})", false},
        {"essence as text", full, R"({"isEssence":"1","contentPost":"c","idPost":"p","titlePost":"t"})",
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto left = GXCircleStickModel::stickPostFromDic(QVariant(circleDic(row.left)));
        const auto right = GXCircleStickModel::stickPostFromDic(QVariant(circleDic(row.right)));
        EXPECT_EQ(left.isEqualToStickModel(right), row.equal);
        // Must hold for the row without a title too, although two separate models without one are
        // unequal. The comparison therefore has to recognise the same object before it looks at
        // the title.
        EXPECT_TRUE(left.isEqualToStickModel(left));
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
