/*
 * Takes feed items through the whole chain behind a row: a reply map becomes an item in
 * dynamicWithDic, the item's class and type choose its kind entry, teaser and ownership flag, and
 * the item goes into a KeyedArchive and comes back. A table keyed by type code checks the common
 * behaviour against one shared reply map, and later tests look at subclass fields, default types
 * and items whose class disagrees with their type. A kind entry is found only when class and type
 * match; otherwise the item is kept but drawn as a blank row. A class from outside the feed has to
 * be registered with GXDynamic before an archive naming it is decoded.
 */
#include "feed/DynamicController.h"
#include "feeditems/GXDCellHeights.h"
#include "feeditems/GXDynamic.h"
#include "feeditems/GXDynamicAT.h"
#include "feeditems/GXDynamicActivity.h"
#include "feeditems/GXDynamicActivityATMe.h"
#include "feeditems/GXDynamicCircle.h"
#include "feeditems/GXDynamicCircleJoinMerged.h"
#include "feeditems/GXDynamicCmtActivity.h"
#include "feeditems/GXDynamicDirector.h"
#include "feeditems/GXDynamicFollow.h"
#include "feeditems/GXDynamicFollowMerged.h"
#include "feeditems/GXDynamicKinds.h"
#include "feeditems/GXDynamicPost.h"
#include "feeditems/GXDynamicVote.h"
#include "feeditems/GXDynamicZuzOraComment.h"
#include "feeditems/GXFeedItem.h"
#include "interfaces/KeyedArchive.h"

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

// One reply entry of a given type with the common keys and a little of every kind's own.
QVariantMap entryOfType(int type) {
    // The keys of all kinds sit together, so two entries differ only in feedType and a wrongly
    // chosen class shows up in the class checks, not as missing data. Each list holds one element
    // with a code of its own (u3, c2, u4), so a test can tell which key a field was read from.
    return QVariantMap{
        {"feedType", type},
        {"codeUser", "u1"},
        {"nameUser", "小王"},
        {"iconUser", "http://127.0.0.1/head.png"},
        {"codeCreator", "u1"},
        {"nameCreator", "小王"},
        {"timestamp", 1700000000000.0},
        {"source", "iPhone客户端"},
        {"nameDepartment", "计算机系"},
        {"shareComments", "说得好"},
        {"titlePost", "标题"},
        {"contentPost", "正文"},
        {"idPost", "p1"},
        {"idCircle", "c1"},
        {"nameCircle", "摄影"},
        {"idActivity", "a1"},
        {"nameActivity", "晚会"},
        {"newCodeUser", "u2"},
        {"newNameUser", "小李"},
        {"idObject", "o1"},
        {"nameObject", "专题一"},
        {"content", "评论内容"},
        {"idLive", 7},
        {"nameLive", "直播"},
        {"poster", "http://127.0.0.1/poster.png"},
        {"attentList", QVariantList{QVariantMap{{"codeUser", "u3"}, {"nameUser", "小张"}}}},
        {"joinCircleList", QVariantList{QVariantMap{{"idCircle", "c2"}, {"nameCircle", "篮球"}}}},
        {"atList", QVariantList{QVariantMap{{"codeUser", "u4"}, {"nameUser", "小赵"}}}},
    };
}

// The expected outcome for one type code. An empty cellClass goes with the reuse identifier
// "nilcell" and the Zero height rule: such a type has no cell of its own.
struct TypeRow {
    int type;
    const char* itemClass;
    const char* cellClass;
    const char* reuseId;
    // The rule is compared, not a height in points. It does not follow from the cell class: 403
    // and 404 share GXDCellAT but use the CmtActivity and CmtSubject rules.
    GXDynamicKinds::HeightRule height;
    bool isMine;
    // A null pointer here demands a null teaser from the item, not merely an empty one.
    const char* teaser;  // nullptr: no teaser
};

// Runs each type code through the factory, the kind table and the archive. The same row serves the
// new item and the decoded one, so a type added to the factory but forgotten in the kind table or
// in the archive fails here.
TEST(GXDynamicTest, EveryTypeCodeHasItsClassCellRowAndTeaser) {
    using H = GXDynamicKinds::HeightRule;
    // Codes 201 to 211 repeat the classes and cells of 101 to 111, but are mine and have no
    // teaser. The ownership flag is not a plain test for the 200s, though: 0, 112, 113, 114 and
    // 999 are mine too. Code 302 uses the post's class and cell under a reuse identifier of its
    // own. Code 999 stands for a type the factory does not know, which becomes a plain GXDynamic
    // rather than no item.
    const TypeRow rows[] = {
        {0, "GXDynamic", "", "nilcell", H::Zero, true, nullptr},
        {101, "GXDynamicCircle", "GXDCellCircle", "GXDCellCircle", H::Circle, false, "小王：创建了圈子"},
        {102, "GXDynamicCircle", "GXDCellCircle", "GXDCellCircle", H::Circle, false, "小王：加入了圈子"},
        {103, "GXDynamicCircle", "GXDCellCircle", "GXDCellCircle", H::Circle, false, "小王：推荐了圈子"},
        {104, "GXDynamicFollow", "GXDCellFollow", "GXDCellFollow", H::Follow, false,
         "小王：关注并推荐新朋友"},
        {105, "GXDynamicPost", "GXDCellPost", "GXDCellPost", H::Post, false, "小王：说得好"},
        {106, "GXDynamicVote", "GXDCellVote", "GXDCellVote", H::Vote, false, "小王：参加了投票"},
        {107, "GXDynamicPost", "GXDCellPost", "GXDCellPost", H::Post, false, "小王：标题"},
        {108, "GXDynamicActivity", "GXDCellActivity", "GXDCellActivity", H::Activity, false, nullptr},
        {109, "GXDynamicActivity", "GXDCellActivity", "GXDCellActivity", H::Activity, false, nullptr},
        {110, "GXDynamicActivity", "GXDCellActivity", "GXDCellActivity", H::Activity, false,
         "小王：参加了活动"},
        {111, "GXDynamicActivity", "GXDCellActivity", "GXDCellActivity", H::Activity, false, nullptr},
        {112, "GXDynamicFollowMerged", "GXDCellFollowMerged", "GXDCellFollowMerged", H::FollowMerged, true,
         "小王：关注并推荐新朋友"},
        {113, "GXDynamicCircleJoinMerged", "GXDCellCircleMerged", "GXDCellCircleMerged", H::CircleMerged,
         true, "小王：加入了圈子"},
        {114, "GXDynamic", "", "nilcell", H::Zero, true, nullptr},
        {115, "GXDynamicCmtActivity", "GXDCellCmtActivity", "GXDCellCmtActivity", H::CmtActivity, false,
         "小王：评论内容"},
        {116, "GXDynamicCmtSubject", "GXDCellCmtSubject", "GXDCellCmtSubject", H::CmtSubject, false,
         "小王：评论内容"},
        {117, "GXDynamicDirector", "GXDCellDirector", "GXDCellDirector", H::Director, false,
         "小王：参加了活动"},
        {118, "GXDynamicZuzOraComment", "GXDCellZuzOraComment", "GXDCellZuzOraComment", H::ZuzOraComment,
         false, "小王：评论内容"},
        {201, "GXDynamicCircle", "GXDCellCircle", "GXDCellCircle", H::Circle, true, nullptr},
        {202, "GXDynamicCircle", "GXDCellCircle", "GXDCellCircle", H::Circle, true, nullptr},
        {203, "GXDynamicCircle", "GXDCellCircle", "GXDCellCircle", H::Circle, true, nullptr},
        {204, "GXDynamicFollow", "GXDCellFollow", "GXDCellFollow", H::Follow, true, nullptr},
        {205, "GXDynamicPost", "GXDCellPost", "GXDCellPost", H::Post, true, nullptr},
        {206, "GXDynamicVote", "GXDCellVote", "GXDCellVote", H::Vote, true, nullptr},
        {207, "GXDynamicPost", "GXDCellPost", "GXDCellPost", H::Post, true, nullptr},
        {208, "GXDynamicActivity", "GXDCellActivity", "GXDCellActivity", H::Activity, true, nullptr},
        {209, "GXDynamicActivity", "GXDCellActivity", "GXDCellActivity", H::Activity, true, nullptr},
        {210, "GXDynamicActivity", "GXDCellActivity", "GXDCellActivity", H::Activity, true, nullptr},
        {211, "GXDynamicActivity", "GXDCellActivity", "GXDCellActivity", H::Activity, true, nullptr},
        {212, "GXDynamic", "", "nilcell", H::Zero, true, nullptr},
        {213, "GXDynamicDirector", "GXDCellDirector", "GXDCellDirector", H::Director, true, nullptr},
        {302, "GXDynamicPost", "GXDCellPost", "GXDCellHisCommentToMyPost", H::Post, false, "小王：说得好"},
        {401, "GXDynamicPost", "GXDCellPost", "GXDCellPost", H::Post, false, nullptr},
        {402, "GXDynamicPost", "GXDCellPost", "GXDCellPost", H::Post, false, nullptr},
        {403, "GXDynamicAT", "GXDCellAT", "GXDCellAT", H::CmtActivity, false, nullptr},
        {404, "GXDynamicAT", "GXDCellAT", "GXDCellAT", H::CmtSubject, false, nullptr},
        {405, "GXDynamicActivityATMe", "GXDCellActivityATMe", "GXDCellActivityATMe", H::ActivityATMe, false,
         nullptr},
        {406, "GXDynamicSubjectATMe", "GXDCellSubjectATMe", "GXDCellSubjectATMe", H::SubjectATMe, false,
         nullptr},
        {999, "GXDynamic", "", "nilcell", H::Zero, true, nullptr},
    };
    for (const TypeRow& row : rows) {
        // Prints the type code with a failure, since all rows fail on the same lines.
        SCOPED_TRACE(row.type);
        const GXDynamicPtr item = GXDynamic::dynamicWithDic(entryOfType(row.type));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->type, row.type);
        // The class name is held in two places, the item itself and its kind entry. Both are
        // checked against the same column because an item whose class differs from its entry's
        // would turn into a blank row.
        EXPECT_STREQ(item->className(), row.itemClass);
        const auto& entry = GXDynamicKinds::entryForDynamic(item);
        EXPECT_EQ(entry.itemClass, QString::fromLatin1(row.itemClass));
        EXPECT_EQ(entry.cellClass, QString::fromLatin1(row.cellClass));
        EXPECT_EQ(entry.reuseIdentifier, QString::fromLatin1(row.reuseId));
        EXPECT_EQ(entry.height, row.height);
        EXPECT_EQ(item->isMine(), row.isMine);
        if (row.teaser) {
            // The teaser depends on the type as well as on the fields: from the same map, 105
            // quotes the share comment while 107 quotes the title.
            EXPECT_EQ(item->briefDescription(), QString::fromUtf8(row.teaser));
        } else {
            // isNull is stricter than isEmpty, so a type without a teaser has to return a null
            // string and not an empty text or a name with nothing after it.
            EXPECT_TRUE(item->briefDescription().isNull()) << qPrintable(item->briefDescription());
        }

        // The archive brings back the same class and its fields.
        KeyedArchive archive;
        item->encodeWithCoder(archive);
        // The bytes are kept because the decoded item is encoded again below and compared with
        // them.
        const auto bytes = archive.toByteArray();
        const auto read = KeyedArchive::fromByteArray(bytes);
        ASSERT_TRUE(read);
        const GXDynamicPtr back = GXDynamic::initWithCoder(*read);
        ASSERT_TRUE(back);
        EXPECT_STREQ(back->className(), row.itemClass);
        EXPECT_EQ(back->type, row.type);
        EXPECT_EQ(back->sponsor.name(), item->sponsor.name());
        EXPECT_EQ(back->timestamp.toDouble(), item->timestamp.toDouble());
        EXPECT_EQ(back->nameDepartment, item->nameDepartment);
        EXPECT_EQ(back->briefDescription(), item->briefDescription());
        // Encoding a second time covers fields that have no check of their own: a value that is
        // written but not read back would change the bytes. A field that encodeWithCoder never
        // writes is not noticed this way, which is why the subclass fields have their own test.
        // The comparison also needs the archive to put equal content into equal bytes.
        KeyedArchive again;
        back->encodeWithCoder(again);
        EXPECT_EQ(again.toByteArray(), bytes) << "a decoded item archives to the same bytes";
    }
}

// The type an item starts with depends on how it came about: a constructor gives its class's
// default, while decoding takes what the archive holds.
TEST(GXDynamicTest, NewAndDecodedItemsTypeDefaults) {
    EXPECT_EQ(GXDynamic().type, 101);
    EXPECT_EQ(GXDynamicZuzOraComment().type, 118);
    KeyedArchive empty;
    // This archive has neither a class name nor a type. It still decodes, and the missing type
    // reads as 0, a blank row in the table above, rather than staying at the constructor's 101.
    empty.encodeString("source", QStringLiteral("网页版"));
    const GXDynamicPtr decoded = GXDynamic::initWithCoder(empty);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->type, 0);
    // An absent value and an explicit null, as a JSON null arrives, both give no item instead of
    // an empty one.
    EXPECT_EQ(GXDynamic::dynamicWithDic(QVariant()), nullptr);
    EXPECT_EQ(GXDynamic::dynamicWithDic(QVariant::fromValue(nullptr)), nullptr);
    // An archive naming a class nobody knows gives no item.
    KeyedArchive strange;
    // The name is written by hand under the key that decoding uses to choose the class. A missing
    // name was accepted above, but an unknown one is not replaced by a plain GXDynamic.
    strange.encodeString("$classname", QStringLiteral("Elsewhere"));
    EXPECT_EQ(GXDynamic::initWithCoder(strange), nullptr);
}

// Checks the fields that subclasses add to the common ones. Each cast to the subclass is asserted
// first, so an item that came back as another class stops the test before its fields are touched.
TEST(GXDynamicTest, SubclassFieldsSurviveTheArchive) {
    QVariantMap vote = entryOfType(106);
    // The stray blanks and commas at both ends must not count as options: only 12 and 13 remain,
    // hence the size of 2 below.
    vote["idVote"] = " ,12,13, ";
    vote["voteList"] =
        QVariantList{QVariantMap{{"idVoteItem", "12"}, {"voteItem", "甲"}, {"votePercent", 37.5}}};
    vote["joinList"] = QVariantList{QVariantMap{{"codeUser", "j1"}, {"nameUser", "J"}}};
    // Goes through real bytes, not just the archive object in memory. The item must not be null,
    // and the result is a base pointer that each caller casts.
    auto roundTrip = [](const GXDynamicPtr& item) {
        KeyedArchive archive;
        item->encodeWithCoder(archive);
        return GXDynamic::initWithCoder(*KeyedArchive::fromByteArray(archive.toByteArray()));
    };
    auto voteBack = std::dynamic_pointer_cast<GXDynamicVote>(roundTrip(GXDynamic::dynamicWithDic(vote)));
    ASSERT_TRUE(voteBack);
    ASSERT_EQ(voteBack->arrItemVoted.size(), 2);
    EXPECT_EQ(voteBack->arrItemVoted[1].voteItemid(), QStringLiteral("13"));
    ASSERT_EQ(voteBack->arrVoteItem.size(), 1);
    // The reply's 37.5 percent becomes the share 0.375 when parsed, and the archive stores that
    // share. Dividing by 100 again on decoding would give 0.00375.
    EXPECT_FLOAT_EQ(voteBack->arrVoteItem[0].percent(), 0.375f);
    // value(0) yields a default element when the list is empty, so a lost list fails the
    // comparison instead of reading out of bounds.
    EXPECT_EQ(voteBack->arrJoin.value(0).code(), QStringLiteral("j1"));
    EXPECT_EQ(voteBack->circle.circleid, QStringLiteral("c1"));

    QVariantMap post = entryOfType(107);
    // A post with a vote id gets a chosen option. It and the top flag are asserted before the
    // round trip, so their absence afterwards can only come from the archive.
    post["idVote"] = "9";
    post["isTop"] = 1;
    post["timeEssence"] = 5;
    post["nameLocation"] = "图书馆";
    // The coordinate is sent as text and has to arrive as the number 30.5.
    post["latitude"] = "30.5";
    auto postItem = std::dynamic_pointer_cast<GXDynamicPost>(GXDynamic::dynamicWithDic(post));
    ASSERT_TRUE(postItem && postItem->itemVoted && postItem->isTop);
    auto postBack = std::dynamic_pointer_cast<GXDynamicPost>(roundTrip(postItem));
    ASSERT_TRUE(postBack);
    EXPECT_EQ(postBack->post.title, QStringLiteral("标题"));
    EXPECT_EQ(postBack->location.name, QStringLiteral("图书馆"));
    EXPECT_DOUBLE_EQ(postBack->location.latitude, 30.5);
    EXPECT_EQ(postBack->circle->name, QStringLiteral("摄影"));
    // The chosen option, the flags and the time cursors are not kept.
    EXPECT_FALSE(postBack->itemVoted);
    EXPECT_FALSE(postBack->isTop);
    EXPECT_FALSE(postBack->timeEssence.isValid());

    auto follow =
        std::dynamic_pointer_cast<GXDynamicFollow>(roundTrip(GXDynamic::dynamicWithDic(entryOfType(104))));
    ASSERT_TRUE(follow);
    // The followed person comes from the newNameUser key; the sponsor, from the same entry, is 小王.
    EXPECT_EQ(follow->followed.name(), QStringLiteral("小李"));
    auto merged = std::dynamic_pointer_cast<GXDynamicFollowMerged>(
        roundTrip(GXDynamic::dynamicWithDic(entryOfType(112))));
    ASSERT_TRUE(merged);
    // Type 112 takes its users from attentList and type 113 its circles from joinCircleList, so
    // the names here differ from the single user and circle in the same map.
    EXPECT_EQ(merged->arrUsers.value(0).name(), QStringLiteral("小张"));
    auto circles = std::dynamic_pointer_cast<GXDynamicCircleJoinMerged>(
        roundTrip(GXDynamic::dynamicWithDic(entryOfType(113))));
    ASSERT_TRUE(circles);
    EXPECT_EQ(circles->arrCircles.value(0).name, QStringLiteral("篮球"));
    auto director =
        std::dynamic_pointer_cast<GXDynamicDirector>(roundTrip(GXDynamic::dynamicWithDic(entryOfType(117))));
    ASSERT_TRUE(director);
    // The director's id is the reply's idLive, a number there and still readable as 7 after
    // decoding.
    EXPECT_EQ(director->directorid.toInt(), 7);
    auto atMe = std::dynamic_pointer_cast<GXDynamicActivityATMe>(
        roundTrip(GXDynamic::dynamicWithDic(entryOfType(405))));
    // The mentioned user can be missing, so it is checked before use. Here it is the one entry of
    // atList.
    ASSERT_TRUE(atMe && atMe->userAT);
    EXPECT_EQ(atMe->userAT->name(), QStringLiteral("小赵"));
    auto activity =
        std::dynamic_pointer_cast<GXDynamicActivity>(roundTrip(GXDynamic::dynamicWithDic(entryOfType(108))));
    ASSERT_TRUE(activity);
    // The description is put together from the type and the activity's name, so one comparison
    // shows that both survived.
    EXPECT_EQ(activity->strDesc(), QStringLiteral("创建了活动:晚会"));
}

namespace {

// An item class of another feature, archived beside the feed's own.
class ElsewhereItem final : public GXDynamic {
public:
    // Differs from the C++ class name on purpose of the check: the archive goes by this text,
    // which has to equal the name given to registerArchivedClass below.
    const char* className() const override { return "TestElsewhereItem"; }
};

// Sets the type after construction and so goes around dynamicWithDic, which picks the class from
// the type and would not build the mismatched pairs needed here.
template <class Item>
GXDynamicPtr itemOfType(int type) {
    auto item = std::make_shared<Item>();
    item->type = type;
    return item;
}

}  // namespace

// The kind lookup has to look at the class as well as the type code; going by the type alone would
// hand a cell an item without the fields it reads.
TEST(GXDynamicTest, AnItemOfAnotherClassThanItsTypeNamesIsABlankRow) {
    struct Case {
        const char* name;
        GXDynamicPtr item;
        const char* reuseId;
    };
    // The first two pairs agree and serve as the control. In the third, 403 uses the activity
    // comment's height rule but belongs to GXDynamicAT, so a GXDynamicCmtActivity of that type is
    // still a mismatch.
    const Case cases[] = {
        {"a comment on my post", itemOfType<GXDynamicPost>(302), "GXDCellHisCommentToMyPost"},
        {"an activity mention", itemOfType<GXDynamicAT>(403), "GXDCellAT"},
        {"an activity comment typed as a mention", itemOfType<GXDynamicCmtActivity>(403), "nilcell"},
        {"a plain item typed as a post", itemOfType<GXDynamic>(105), "nilcell"},
        {"a vote item typed as a circle", itemOfType<GXDynamicVote>(101), "nilcell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GXFeedItem item = GXFeedItem::of(c.item);
        // A mismatch changes only the kind. The wrapper still hands out the very same item.
        EXPECT_EQ(item.dynamic(), c.item);
        EXPECT_EQ(GXDynamicKinds::entry(item).reuseIdentifier, QString::fromLatin1(c.reuseId));
        const bool blank = std::holds_alternative<feedkind::Blank>(item.kind());
        // The QByteArray makes this a comparison of text; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(blank, QByteArray(c.reuseId) == "nilcell");
        if (blank) {
            // A blank row takes no height and leads nowhere when tapped, so the list can hold it
            // without showing it.
            EXPECT_EQ(GXDCellHeights::heightForDynamic(item), 0);
            EXPECT_FALSE(DynamicController::routeForDynamic(c.item));
        }
    }
}

TEST(GXDynamicTest, AnotherFeaturesArchivedItemComesBackAsItsClassInABlankRow) {
    // Has to come before decoding, as an unregistered class name gives no item. Nothing here
    // removes the entry again, so the name must not be one that another test expects to be
    // unknown.
    GXDynamic::registerArchivedClass("TestElsewhereItem", [] { return std::make_shared<ElsewhereItem>(); });
    ElsewhereItem elsewhere;
    // 105 is a post's type, so only the foreign class can be the reason for the blank row below.
    // Class and type both survive the archive, and the mismatch is judged afterwards.
    elsewhere.type = 105;
    KeyedArchive archive;
    elsewhere.encodeWithCoder(archive);
    const auto read = KeyedArchive::fromByteArray(archive.toByteArray());
    ASSERT_TRUE(read);
    const auto item = GXFeedItem::fromArchive(*read);
    ASSERT_TRUE(item);
    EXPECT_STREQ(item->dynamic()->className(), "TestElsewhereItem");
    EXPECT_EQ(item->dynamic()->type, 105);
    EXPECT_TRUE(std::holds_alternative<feedkind::Blank>(item->kind()));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
