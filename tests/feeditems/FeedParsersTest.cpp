/*
 * Feeds reply maps, many of them incomplete or malformed, to the parsers of votes, posts, circles
 * and followed people and checks what each makes of them. Some tests enter through
 * GXDynamic::dynamicWithDic and others call a class's own parser; the two differ, since only the
 * feed's way shortens long texts. Votes and posts read many of the same keys under different
 * rules, so several tests run one entry through both. Relative addresses are completed with the
 * host from GXBuildManager, and the cached picture test puts a file into the cache folder and
 * removes it again.
 */
#include "feeditems/AroundLocation.h"
#include "feeditems/GXCircle.h"
#include "feeditems/GXDynamic.h"
#include "feeditems/GXDynamicCircleJoinMerged.h"
#include "feeditems/GXDynamicFollow.h"
#include "feeditems/GXDynamicPost.h"
#include "feeditems/GXDynamicVote.h"
#include "feeditems/GXVote.h"
#include "feeditems/GXVoteItem.h"
#include "interfaces/KeyedArchive.h"
#include "services/GXBuildManager.h"
#include "services/GXFileManager.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

// Reduces the parsed options to their ids, so that order, number and text can be compared in one
// go.
QStringList votedIds(const QString& text) {
    QStringList ids;
    for (const GXVoteItem& item : GXDynamicVote::votedItemsFromText(text)) ids << item.voteItemid();
    return ids;
}

// The parser and the archive are tested apart because they cover different fields: the options are
// not parsed here but are archived.
TEST(FeedParsersTest, AVoteReadsItsIdAndNameAndKeepsItsOptionsInTheArchive) {
    struct Case {
        const char* name;
        QVariant dic;
        bool parses;
        QString voteid;
        QString title;
    };
    // What decides is whether the input is a map. A map with empty or null values still gives a
    // vote with empty texts, while a list gives none even when it holds a proper vote. The numeric
    // id 12 becomes the text "12".
    const QList<Case> cases = {
        {"both keys", QVariantMap{{"idVote", 12}, {"name", "去哪里自习"}}, true, "12", "去哪里自习"},
        {"empty texts", QVariantMap{{"idVote", ""}, {"name", QVariant::fromValue(nullptr)}}, true, "", ""},
        {"nothing", QVariant(), false, "", ""},
        {"the null value", QVariant::fromValue(nullptr), false, "", ""},
        {"a list", QVariantList{QVariantMap{{"idVote", 1}}}, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<GXVote> vote = GXVote::voteFromDic(c.dic);
        ASSERT_EQ(vote.has_value(), c.parses);
        // The cases that give no vote end here, as there is nothing to dereference.
        if (!vote) continue;
        EXPECT_EQ(vote->voteid, c.voteid);
        EXPECT_EQ(vote->name, c.title);
        // The reply's options are not read by this parser.
        EXPECT_TRUE(vote->arrItem.isEmpty());
    }
    GXVote vote;
    vote.voteid = "v1";
    vote.name = "自习";
    GXVoteItem option = GXVoteItem::withId("3");
    option.setDesc("食堂");
    option.setPercent(0.74f);
    option.setCount(30);
    // The first option has nothing but an id, so a sparsely filled option goes through the archive
    // too, and the second shows that the order is kept.
    vote.arrItem = {GXVoteItem::withId("1"), option};
    KeyedArchive archive;
    vote.encodeWithCoder(archive);
    // The keys are read directly because a round trip alone would still pass if one were renamed
    // on both sides, while archives stored earlier would no longer be read.
    EXPECT_EQ(archive.decodeString("voteid"), "v1");
    EXPECT_EQ(archive.decodeString("name"), "自习");
    const GXVote back = GXVote::initWithCoder(archive);
    EXPECT_EQ(back.voteid, "v1");
    EXPECT_EQ(back.name, "自习");
    ASSERT_EQ(back.arrItem.size(), 2);
    EXPECT_EQ(back.arrItem[1].voteItemid(), "3");
    EXPECT_EQ(back.arrItem[1].desc(), "食堂");
    EXPECT_FLOAT_EQ(back.arrItem[1].percent(), 0.74f);
    EXPECT_EQ(back.arrItem[1].count(), 30);
    // A nearby place is five texts.
    const AroundLocation place{"l1", "图书馆", "32.1", "118.8", "120"};
    EXPECT_EQ(place.distance, "120");
}

TEST(FeedParsersTest, ChosenOptionIdsOfAVote) {
    struct Case {
        QString text;
        QStringList ids;
    };
    // The results follow from trimming blanks and commas at the ends and then splitting at the
    // commas. " ,12,13, " becomes "12,13" and gives two ids, but the inner blank of "12, 13" stays
    // and the second id is " 13". ",,," trims to an empty text, which still gives one option with
    // an empty id, while a null text gives none.
    const QList<Case> cases = {
        {QStringLiteral(" ,12,13, "), {"12", "13"}},
        {QStringLiteral("12"), {"12"}},
        {QStringLiteral("12, 13"), {"12", " 13"}},
        {QStringLiteral(",,,"), {""}},
        {QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(votedIds(c.text), c.ids);
    }
    // The post item keeps one chosen option with the id as sent.
    const auto post = GXDynamicPost::dynamicPostFromDic(QVariantMap{{"feedType", 107}, {"idVote", 12}});
    // The number 12 in the reply has to come out as text, in the same form as the ids of a vote's
    // options.
    ASSERT_TRUE(post && post->itemVoted);
    EXPECT_EQ(post->itemVoted->voteItemid(), QStringLiteral("12"));
}

// A share has to lie between 0 and 1 and a count must not be negative, whether the values come
// from a reply or from an archive.
TEST(FeedParsersTest, VoteOptionSharesAndCountsStayInRange) {
    struct Case {
        QVariant percent;
        QVariant count;
        float share;
        int votes;
    };
    // The reply counts in percent: 250 is 2.5 as a share and is capped at 1, -5 is raised to 0,
    // and 37.5 gives 0.375. Numbers sent as text are read, so "7" counts 7, and text that is no
    // number gives 0, as does a missing value.
    const QList<Case> cases = {
        {250, 4, 1.0f, 4},
        {-5, -3, 0.0f, 0},
        {37.5, "7", 0.375f, 7},
        {"abc", "x", 0.0f, 0},
        {QVariant(), QVariant(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent.toString().toStdString());
        const GXVoteItem item =
            GXVoteItem::voteItemFromDic(QVariantMap{{"votePercent", c.percent}, {"voteNum", c.count}});
        EXPECT_FLOAT_EQ(item.percent(), c.share);
        EXPECT_EQ(item.count(), c.votes);
    }
    // An archive holds the share itself, so 2 is not divided by 100 but capped at 1. The values
    // are written by hand to get numbers out of range into the archive.
    KeyedArchive stored;
    stored.encodeDouble("percent", 2);
    stored.encodeInt32("count", -8);
    const GXVoteItem decoded = GXVoteItem::initWithCoder(stored);
    EXPECT_FLOAT_EQ(decoded.percent(), 1.0f);
    EXPECT_EQ(decoded.count(), 0);
    // Unlike a vote, an option is returned even for input that is no map; it is just empty.
    EXPECT_TRUE(GXVoteItem::voteItemFromDic(QVariant()).desc().isNull());
}

TEST(FeedParsersTest, AddressesNeedHttpOnPostsButNotOnVotes) {
    struct Case {
        const char* name;
        int type;
        QString audio;
        QString poster;
        bool hasAudio;
        bool hasPoster;
    };
    // The looser rule covers the voice address only: the picture without a scheme is refused on
    // the vote as well.
    const QList<Case> cases = {
        {"post with web addresses", 107, "http://127.0.0.1/a.aac", "http://127.0.0.1/p.jpg", true, true},
        {"post without the scheme", 107, "127.0.0.1/a.aac", "127.0.0.1/p.jpg", false, false},
        {"vote takes any voice address", 106, "127.0.0.1/a.aac", "127.0.0.1/p.jpg", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = GXDynamic::dynamicWithDic(
            QVariantMap{{"feedType", c.type}, {"audioPost", c.audio}, {"posterMinURI", c.poster}});
        // Both branches name a member of the item, so the reference points into it without a copy
        // and is valid for as long as item lives, which is to the end of this pass.
        const GXPost& post = c.type == 106 ? std::dynamic_pointer_cast<GXDynamicVote>(item)->post
                                           : std::dynamic_pointer_cast<GXDynamicPost>(item)->post;
        EXPECT_EQ(!post.urlAudio.isEmpty(), c.hasAudio);
        EXPECT_EQ(!post.urlPosterMini.isEmpty(), c.hasPoster);
    }
}

TEST(FeedParsersTest, APostPictureAlreadyCachedIsThereAtOnce) {
    // The cache folders have to exist before the picture can be saved into them.
    GXFileManager::createAllPath();
    const QUrl url(QStringLiteral("http://127.0.0.1/cached-poster.png"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The file goes where the cache looks for this address, which is how the parser finds it. The
    // format is given explicitly so that it does not depend on the suffix of that path.
    ASSERT_TRUE(picture.save(GXFileManager::filePathForURL(url), "PNG"));
    const QVariantMap entry{{"feedType", 107}, {"posterMinURI", url.toString()}};
    // There is no event loop or download between parsing and this check, so the picture must have
    // been read from the file during parsing.
    EXPECT_FALSE(
        std::dynamic_pointer_cast<GXDynamicPost>(GXDynamic::dynamicWithDic(entry))->post.poster.isNull());
    QVariantMap voteEntry = entry;
    // With the same address and the same file in place, a vote still has no picture after parsing:
    // only the post looks into the cache at this point.
    voteEntry["feedType"] = 106;
    EXPECT_TRUE(
        std::dynamic_pointer_cast<GXDynamicVote>(GXDynamic::dynamicWithDic(voteEntry))->post.poster.isNull());
    // Leaves the cache as it was, so that a later run or test does not find the picture.
    QFile::remove(GXFileManager::filePathForURL(url));
}

TEST(FeedParsersTest, FeedTextsAreCutAt220UnitsNeverInsideACharacter) {
    const QString exact = QString(220, QLatin1Char('a'));
    const QString longer = exact + QLatin1Char('b');
    // A face outside the basic plane straddling the cut: the cut keeps the character whole.
    const QString straddling = QString(219, QLatin1Char('a')) + QStringLiteral("😀") + QStringLiteral("c");
    struct Case {
        const char* name;
        QString text;
        QString feed;
    };
    // Lengths are in UTF-16 units. The face takes units 220 and 221, so a cut after 220 would
    // leave half of it; it is dropped altogether and 219 letters remain. A text of exactly 220 is
    // not touched.
    const QList<Case> cases = {
        {"220 kept", exact, exact},
        {"221 cut", longer, exact},
        {"emoji at the cut", straddling, QString(219, QLatin1Char('a'))},
        {"short", QStringLiteral("短"), QStringLiteral("短")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariantMap postEntry{{"feedType", 105}, {"contentPost", c.text}, {"shareComments", c.text}};
        const auto post = std::dynamic_pointer_cast<GXDynamicPost>(GXDynamic::dynamicWithDic(postEntry));
        EXPECT_EQ(post->post.content, c.feed);
        EXPECT_EQ(post->comment, c.feed);
        // Read by a page that calls the parser itself, the texts stay whole.
        EXPECT_EQ(GXDynamicPost::dynamicPostFromDic(postEntry)->post.content, c.text);
        QVariantMap voteEntry = postEntry;
        // The same texts as a vote: its comment is cut like the post's, but the content of the
        // post inside it is not.
        voteEntry["feedType"] = 206;
        const auto vote = std::dynamic_pointer_cast<GXDynamicVote>(GXDynamic::dynamicWithDic(voteEntry));
        EXPECT_EQ(vote->comment, c.feed);
        EXPECT_EQ(vote->post.content, c.text) << "a vote keeps its whole post";
    }
}

TEST(FeedParsersTest, CommonFriendsCirclesAndPlaces) {
    // Read from the manager rather than written out, so the expected addresses hold for whichever
    // host is set.
    const QString host = GXBuildManager::mainHost();
    // The list has three entries, but the plain text in the middle is skipped, which leaves f1 and
    // f2. The sex arrives as the text "2" and is read as a number. There is no city, so the origin
    // text keeps only the blank that separates it from the school.
    QVariantMap follow{
        {"feedType", 104},
        {"newNameUser", "小李"},
        {"newCodeSex", "2"},
        {"school", "一中"},
        {"sameFriend", QVariantMap{{"list", QVariantList{QVariantMap{{"codeUser", "f1"}}, "not a user",
                                                         QVariantMap{{"codeUser", "f2"}}}},
                                   {"more", "/same/1"}}}};
    auto item = std::dynamic_pointer_cast<GXDynamicFollow>(GXDynamic::dynamicWithDic(follow));
    ASSERT_EQ(item->arrSameFriends.size(), 2);
    EXPECT_EQ(item->arrSameFriends[1].code(), QStringLiteral("f2"));
    EXPECT_EQ(item->urlMore.toString(), host + QStringLiteral("/same/1"));
    EXPECT_EQ(item->followed.sex(), 2);
    // A missing city prints nothing.
    EXPECT_EQ(item->fromText(), QStringLiteral(" 一中"));
    // With a null in place of the map the follow still parses. The address for more has to be
    // empty then, not the bare host.
    follow["sameFriend"] = QVariant::fromValue(nullptr);
    item = std::dynamic_pointer_cast<GXDynamicFollow>(GXDynamic::dynamicWithDic(follow));
    EXPECT_TRUE(item->arrSameFriends.isEmpty());
    EXPECT_TRUE(item->urlMore.isEmpty());

    // The first circle has two pictures, and imageCircle wins over iconCircle. The second has an
    // empty icon and no image, so its address stays empty. The number 5 is no circle and is left
    // out.
    const QVariantMap merged{
        {"feedType", 113},
        {"joinCircleList", QVariantList{QVariantMap{{"idCircle", "c1"},
                                                    {"iconCircle", "http://127.0.0.1/i.png"},
                                                    {"imageCircle", "http://127.0.0.1/big.png"}},
                                        QVariantMap{{"idCircle", "c2"}, {"iconCircle", ""}}, 5}}};
    auto circles = std::dynamic_pointer_cast<GXDynamicCircleJoinMerged>(GXDynamic::dynamicWithDic(merged));
    ASSERT_EQ(circles->arrCircles.size(), 2);
    EXPECT_EQ(circles->arrCircles[0].urlHead.toString(), QStringLiteral("http://127.0.0.1/big.png"));
    EXPECT_TRUE(circles->arrCircles[1].urlHead.isEmpty());

    // A post names a circle only with an id; a vote always has one.
    const auto post = std::dynamic_pointer_cast<GXDynamicPost>(
        GXDynamic::dynamicWithDic(QVariantMap{{"feedType", 107}, {"idCircle", ""}, {"nameCircle", "x"}}));
    EXPECT_FALSE(post->circle);
    EXPECT_TRUE(post->post.title.isNull());
    const auto vote = std::dynamic_pointer_cast<GXDynamicVote>(
        GXDynamic::dynamicWithDic(QVariantMap{{"feedType", 106}, {"codeSex", 2}, {"moreJoin", "/j"}}));
    // The vote's circle is a plain member and is there even without an id, so code reading it has
    // to test the id; on a post it tests the circle itself.
    EXPECT_TRUE(vote->circle.circleid.isNull());
    EXPECT_EQ(vote->sponsor.sex(), 0) << "a vote's sponsor keeps sex 0";
    EXPECT_EQ(vote->urlMoreJoin.toString(), host + QStringLiteral("/j"));
}

TEST(FeedParsersTest, TeasersAndSourceBadges) {
    struct Case {
        QVariantMap entry;
        QString teaser;
    };
    // A type 107 post without a title falls back to its content, and without that to a word for
    // its voice note or picture. Type 105 quotes only the comment: with none, the name and the
    // colon stand alone and no fallback word is used.
    const QList<Case> cases = {
        {{{"feedType", 107}, {"nameCreator", "甲"}, {"audioPost", "http://127.0.0.1/a.aac"}}, "甲：音频"},
        {{{"feedType", 107}, {"nameCreator", "甲"}}, "甲：图片"},
        {{{"feedType", 107}, {"nameCreator", "甲"}, {"contentPost", "内容"}}, "甲：内容"},
        {{{"feedType", 105}, {"nameCreator", "甲"}}, "甲："},
    };
    for (const Case& c : cases) EXPECT_EQ(GXDynamic::dynamicWithDic(c.entry)->briefDescription(), c.teaser);
    EXPECT_EQ(GXDynamic::symbolImageForSource(QStringLiteral("Android客户端")),
              QStringLiteral("circle_ic_android"));
    EXPECT_EQ(GXDynamic::symbolImageForSource(QStringLiteral("iPhone客户端")),
              QStringLiteral("circle_ic_apple"));
    for (const QString& other : {QStringLiteral("网页版"), QStringLiteral("x"), QString()})
        EXPECT_EQ(GXDynamic::symbolImageForSource(other), QStringLiteral("circle_ic_earth"));
    // Product badges have no default: an unknown number gives a null name, whereas an unknown or
    // null source gets the earth.
    EXPECT_EQ(GXDynamic::symbolImageForProduct(QStringLiteral("201")), QStringLiteral("dynamic_ic_logo"));
    EXPECT_EQ(GXDynamic::symbolImageForProduct(QStringLiteral("102")), QStringLiteral("dynamic_ic_logo_1"));
    EXPECT_TRUE(GXDynamic::symbolImageForProduct(QStringLiteral("7")).isNull());
    // An empty icon text must give an invalid address, so it does not pass for something to load.
    EXPECT_FALSE(GXCircle::circleFromDic(QVariantMap{{"iconCircle", ""}})->urlHead.isValid());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
