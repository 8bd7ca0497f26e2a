// The post detail's parsers: scalars and their defaults, voted options, link completion, comments
// with nulls among them, replies, and comment pages.
#include "postdetail/GXDynamicDetail.h"
#include "services/GXBuildManager.h"
#include "services/GXSessionState.h"
#include "services/WQJSON.h"
#include "support/ScopedApplicationContext.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QStringList>

#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

// The parsers below run on literal JSON and send no request. The context still needs a host, and
// the link tests read it back through GXBuildManager::mainHost() instead of comparing with this
// literal.
constexpr char kHost[] = "http://127.0.0.1:9";

// Wraps the text in an array because QJsonDocument::fromJson takes only an object or an array at
// the top level, while the cases also pass a bare null or "1,2". Malformed JSON does not fail
// here: it gives an empty list, and value(0) then returns an invalid QVariant, so a typo in a
// literal shows up as a detail that was not made.
QVariant fromJson(const char* json) {
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").toVariant().toList().value(0);
}

class GXDynamicDetailTest : public ::testing::Test {
protected:
    void SetUp() override {
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration(kHost));
        // Set once the context exists. The isMine() checks depend on this code: it matches
        // "codeCreator": "10001" as text and "codeUser": 10001 as a number.
        GXSessionState::setUserCode("10001");
    }
    void TearDown() override { context.reset(); }
    std::optional<testing_support::ScopedApplicationContext> context;
};

// Keeps the order and any empty ids, so comparing with the expected list also catches a part that
// was dropped or moved.
QStringList votedIds(const GXDynamicDetail& detail) {
    QStringList ids;
    for (const GXVoteItem& item : detail.arrItemVoted) ids << item.voteItemid();
    return ids;
}

TEST_F(GXDynamicDetailTest, VotedOptionsReadFromMyVoteItem) {
    struct Case {
        const char* name;
        const char* voteInfo;
        QStringList voted;
        int voteType;
        int options;
    };
    // Blanks and commas are stripped from the ends only, then the rest is split at commas: ",7,8,"
    // gives 7 and 8, but "7,,8" gives three ids with an empty one in the middle. Empty text gives
    // no ids at all rather than one empty id. An absent or null voteType reads as 0, and empty
    // dictionaries in voteList still count as options.
    const Case cases[] = {
        {"two ids with blanks around",
         R"({"myVoteItem": "  11,12 ", "voteType": 2, "voteList": [{}, {}]})",
         {"11", "12"},
         2,
         2},
        {"single id", R"({"myVoteItem": "7", "voteType": 1})", {"7"}, 1, 0},
        {"commas at both ends trimmed", R"({"myVoteItem": ",7,8,"})", {"7", "8"}, 0, 0},
        {"empty part between commas kept", R"({"myVoteItem": "7,,8"})", {"7", "", "8"}, 0, 0},
        {"numeric id", R"({"myVoteItem": 42})", {"42"}, 0, 0},
        {"empty text", R"({"myVoteItem": ""})", {}, 0, 0},
        {"null", R"({"myVoteItem": null, "voteType": null})", {}, 0, 0},
        {"no vote info", R"(null)", {}, 0, 0},
        {"vote info not a dictionary", R"("1,2")", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fragment is spliced in as the value of voteInfo, so "null" and a quoted string test
        // a wrong type under a key that is present. The detail itself must still be made in those
        // cases.
        const QByteArray json = QByteArray(R"({"idPost": "p1", "voteInfo": )") + c.voteInfo + "}";
        auto detail = GXDynamicDetail::detailFromDic(fromJson(json.constData()));
        // Fatal, since the lines below dereference the detail. A failure here ends the whole test,
        // so the remaining cases do not run.
        ASSERT_TRUE(detail);
        EXPECT_EQ(votedIds(*detail), c.voted);
        EXPECT_EQ(detail->voteType, c.voteType);
        EXPECT_EQ(detail->arrVoteItem.size(), c.options);
    }
}

TEST_F(GXDynamicDetailTest, MoreLinksCompletedOnTheMainHost) {
    struct Case {
        const char* name;
        const char* keys;
        QString moreCmt;
        QString moreJoin;
    };
    const QString host = GXBuildManager::mainHost();
    // With an empty host, host + "/sid/j?p=2" would equal the bare path, and the cases below would
    // pass even if nothing were completed.
    ASSERT_FALSE(host.isEmpty());
    const Case cases[] = {
        {"paths", R"("moreComments": "/sid/c?p=2", "moreJoin": "/sid/j?p=2")", host + "/sid/c?p=2",
         host + "/sid/j?p=2"},
        {"absolute comments kept", R"("moreComments": "http://x/c", "moreJoin": "/j")", "http://x/c",
         host + "/j"},
        {"empty and null", R"("moreComments": "", "moreJoin": null)", QString(), QString()},
        {"missing", R"("idPost": "p")", QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto detail = GXDynamicDetail::detailFromDic(fromJson((QByteArray("{") + c.keys + "}").constData()));
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->urlMoreCmt, c.moreCmt);
        // This link is a QUrl while the comments link is a QString, so it is compared as text. An
        // empty URL gives empty text, which equals the expected QString().
        EXPECT_EQ(detail->urlMoreJoin.toString(), c.moreJoin);
        // QString() == "" is true in Qt, so the comparison above cannot tell a null link from an
        // empty one. This line asks for null, which callers can test with isNull() to know that
        // paging has ended.
        EXPECT_EQ(detail->urlMoreCmt.isNull(), c.moreCmt.isNull());
    }
}

TEST_F(GXDynamicDetailTest, MissingKeysLeaveDefaults) {
    // An empty dictionary still makes a detail with default values, unlike the null values at the
    // end of this test, which make none.
    auto detail = GXDynamicDetail::detailFromDic(QVariantMap{});
    ASSERT_TRUE(detail);
    EXPECT_FALSE(detail->circle.has_value());
    EXPECT_FALSE(detail->canComment);
    EXPECT_FALSE(detail->isTop);
    EXPECT_EQ(detail->circleAuth, 0);
    // The relation is text, and null means the server did not send it. That differs from "0",
    // which is a value of its own.
    EXPECT_TRUE(detail->isJoin.isNull());
    EXPECT_EQ(detail->countComments, 0);
    EXPECT_TRUE(detail->arrComment.isEmpty());
    EXPECT_TRUE(detail->urlAudio.isEmpty());
    EXPECT_EQ(detail->location.latitude, 0);
    EXPECT_TRUE(detail->strDatetime().isEmpty());
    EXPECT_FALSE(detail->isMine());

    // Two kinds of nothing are covered: an invalid QVariant, and the valid but null one that a
    // JSON null turns into. Both must give no object.
    EXPECT_FALSE(GXDynamicDetail::detailFromDic(QVariant()));
    EXPECT_FALSE(GXDynamicDetail::detailFromDic(fromJson("null")));
    EXPECT_FALSE(GXComment::commentFromDic(fromJson("null")));
    EXPECT_FALSE(GXNetImage::netimgFromDic(fromJson("null")));
}

TEST_F(GXDynamicDetailTest, FullReplyReadsEveryField) {
    // The types are mixed so that each field is converted to its own type: the number 501 becomes
    // the id "501", the text "60" becomes the count 60, "1" and true both read as true, "0" and 0
    // as false, and the null latitude as 0. The lists carry a null in the middle to show that the
    // entries after it are still read.
    auto detail = GXDynamicDetail::detailFromDic(fromJson(R"({
        "idPost": 501, "codeCreator": "10001", "nameCreator": "小明", "iconCreator": "http://h/i.png",
        "codeSex": "2", "grade": "2012级", "nameDepartment": "数学系", "timestamp": 1370000000000,
        "nameLocation": "图书馆", "longitude": 121.5, "latitude": null,
        "idCircle": 77, "nameCircle": "摄影", "isCircleCreator2": "2", "isTop": "1", "isEssence": 0,
        "isMyFavorite": true, "canComments": "1", "isComment": "0", "source": "iPhone客户端",
        "typePost": 2, "titlePost": "标题", "contentPost": "正文[微笑]", "audioPost": "",
        "isJoin": 1, "rangeCircle": 2, "countComments": "60",
        "posters": [{"posterMidURI": "http://h/1.jpg"}, null, {"posterMidURI": ""}],
        "joinList": [{"codeUser": "a"}, null, {"codeUser": "b"}],
        "atList": [{"codeUser": "c", "nameUser": "小红"}],
        "commentsList": [{"idComment": "c1", "floor": 3}, null, {"idComment": "c2"}]
    })"));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->postid, "501");
    // The creator's code equals the session's user code set in SetUp.
    EXPECT_TRUE(detail->isMine());
    EXPECT_EQ(detail->creator.sex(), 2);
    EXPECT_EQ(detail->creator.urlHead(), QUrl("http://h/i.png"));
    EXPECT_EQ(detail->nameDepartment, "数学系");
    EXPECT_EQ(detail->location.name, "图书馆");
    EXPECT_EQ(detail->location.longitude, 121.5);
    EXPECT_EQ(detail->location.latitude, 0);
    ASSERT_TRUE(detail->circle.has_value());
    EXPECT_EQ(detail->circle->circleid, "77");
    EXPECT_EQ(detail->circle->name, "摄影");
    EXPECT_EQ(detail->circleAuth, 2);
    EXPECT_TRUE(detail->isTop);
    EXPECT_FALSE(detail->isEssence);
    EXPECT_TRUE(detail->isMyFavorite);
    EXPECT_TRUE(detail->canComment);
    EXPECT_FALSE(detail->everCommented);
    EXPECT_TRUE(detail->urlAudio.isEmpty());
    EXPECT_EQ(detail->isJoin, "1");
    EXPECT_EQ(detail->countComments, 60);
    // Only the presence of the text is checked, so the result does not hang on its format or on
    // the local time zone.
    EXPECT_FALSE(detail->strDatetime().isEmpty());
    ASSERT_EQ(detail->arrPoster.size(), 2);  // the null entry skipped, the empty URL kept
    EXPECT_EQ(detail->arrPoster[0]->urlMed, QUrl("http://h/1.jpg"));
    EXPECT_TRUE(detail->arrPoster[1]->urlMed.isEmpty());
    ASSERT_EQ(detail->arrJoined.size(), 2);
    // "b" is third in the reply but second here, because the null entry before it leaves no gap.
    EXPECT_EQ(detail->arrJoined[1].code(), "b");
    ASSERT_EQ(detail->arrAT.size(), 1);
    ASSERT_EQ(detail->arrComment.size(), 2);
    EXPECT_EQ(detail->arrComment[0]->cmtid, "c1");
    EXPECT_EQ(detail->arrComment[0]->floor, 3);
    EXPECT_EQ(detail->arrComment[1]->cmtid, "c2");
    // The comments in the reply carry no post id. Each takes it from the enclosing detail's
    // idPost, already converted to text.
    for (const auto& comment : detail->arrComment) EXPECT_EQ(comment->parentid, "501");
}

TEST_F(GXDynamicDetailTest, CommentsReadReplierReplyAndMedia) {
    struct Case {
        const char* name;
        const char* json;
        QString replied;  // null: no userReplied
        int floor;
        bool hasTime;
        bool bigPicture;
    };
    // The reply code alone decides whether there is a replied user: with an empty code the name
    // "小刚" is ignored. A timestamp of 0 counts as no time, and a null maxPoster as no big picture.
    // The floor is read from text too, so "5" becomes 5.
    const Case cases[] = {
        {"plain", R"({"idComment": "1", "codeUser": "10002"})", QString(), 0, false, false},
        {"reply", R"({"replyCodeUser": "10003", "replyNameUser": "小刚", "floor": "5"})", "小刚", 5, false,
         false},
        {"empty reply code", R"({"replyCodeUser": "", "replyNameUser": "小刚"})", QString(), 0, false, false},
        {"time zero", R"({"timestamp": 0})", QString(), 0, false, false},
        {"time and big picture", R"({"timestamp": "1370000000000", "maxPoster": "http://h/b.jpg"})",
         QString(), 0, true, true},
        {"null big picture", R"({"maxPoster": null})", QString(), 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto comment = GXComment::commentFromDic(fromJson(c.json));
        ASSERT_TRUE(comment);
        // A null expected name stands for no replied user, so isNull() is used here: an empty but
        // non-null name in a case would mean that a user is expected.
        EXPECT_EQ(comment->userReplied.has_value(), !c.replied.isNull());
        if (comment->userReplied) {
            EXPECT_EQ(comment->userReplied->name(), c.replied);
        }
        EXPECT_EQ(comment->floor, c.floor);
        EXPECT_EQ(!comment->strDatetime().isEmpty(), c.hasTime);
        EXPECT_EQ(!comment->urlPosterBig.isEmpty(), c.bigPicture);
    }
    // A second comment fills the fields the table leaves out. The user code is a number here, yet
    // it must still match the session's text code for isMine().
    auto full = GXComment::commentFromDic(fromJson(
        R"({"codeUser": 10001, "nameUser": "小明", "nameSchool": "某大学", "codeSex": "2", "iconUser": "http://h/a",
            "commContent": "好[微笑]", "minPoster": "http://h/m", "commAudio": "http://h/v.amr", "commAudioTime": 7,
            "atList": [{"codeUser": "9"}]})"));
    ASSERT_TRUE(full);
    EXPECT_TRUE(full->isMine());
    EXPECT_EQ(full->replier.school().name(), "某大学");
    EXPECT_EQ(full->replier.sex(), 2);
    // The bracketed marker stays in the content as plain text; the parser does not replace it.
    EXPECT_EQ(full->content, "好[微笑]");
    EXPECT_EQ(full->urlAudio, QUrl("http://h/v.amr"));
    EXPECT_EQ(full->arrAT.size(), 1);
}

TEST_F(GXDynamicDetailTest, CommentPagesReadListAndNextLink) {
    struct Case {
        const char* name;
        const char* data;
        bool hasList;
        int comments;
        QString next;
    };
    const QString host = GXBuildManager::mainHost();
    // An empty list and a null list differ: [] is a page with no comments and keeps its link,
    // while null sets hasList to false and drops the link, although "/p3" was sent. In the first
    // case the null between "a" and "b" is skipped, which leaves two comments.
    const Case cases[] = {
        {"page with a path",
         R"({"list": [{"idComment": "a"}, null, {"idComment": "b"}], "moreComments": "/p3"})", true, 2,
         host + "/p3"},
        {"last page", R"({"list": [{"idComment": "a"}], "moreComments": ""})", true, 1, QString()},
        {"absolute link", R"({"list": [], "moreComments": "http://x/p"})", true, 0, "http://x/p"},
        {"null list", R"({"list": null, "moreComments": "/p3"})", false, 0, QString()},
        {"no data", R"(null)", false, 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The envelope is filled by hand with a successful state, so the outcome depends on its
        // data alone.
        WQJSON envelope;
        envelope.setState(true);
        envelope.setData(fromJson(c.data));
        auto page = GXCommentPage::pageFromEnvelope(envelope, "p9");
        // A page is returned even when the data is null, so a caller has to look at hasList to
        // tell a missing list from an empty one.
        ASSERT_TRUE(page);
        EXPECT_EQ(page->hasList, c.hasList);
        EXPECT_EQ(page->comments.size(), c.comments);
        EXPECT_EQ(page->urlMoreCmt, c.next);
        // The page data does not name the post, so the id passed to pageFromEnvelope is put on
        // each comment.
        for (const auto& comment : page->comments) EXPECT_EQ(comment->parentid, "p9");
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
