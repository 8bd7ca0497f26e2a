// Curated entries, subjects and albums read from replies, and what a tap on each object type
// opens (on a navigation stack whose screens record what they were given).
#include "HomeTestSupport.h"

#include "home/CullingDispatch.h"
#include "home/GXCullingAlbum.h"
#include "home/GXCullingSubject.h"
#include "home/HomeService.h"
#include "platform/NavigationController.h"
#include "postmodels/GXComment.h"
#include "router/GXObjectJumpController.h"
#include "router/GXScreenRegistry.h"
#include "router/GXWebviewController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

// Goes through QJsonDocument, so a JSON number reaches the models as a number and a quoted one as
// text; the tests below mix both on purpose. Text that holds no JSON object gives an empty map
// rather than an error, so a typing slip in a literal shows up as missing fields.
QVariantMap cullingJson(const char* text) { return QJsonDocument::fromJson(text).object().toVariantMap(); }

TEST(CullingModelsTest, EntriesAndPostersReadTheirKeys) {
    // One key can fill two fields: url "77" is read back both as cullingid and as url. The number
    // 9 under idItem becomes the text "9", so ids can be compared as text whichever way the server
    // writes them.
    const GXCullingItem tile = GXCullingItem::fromDic(cullingJson(
        R"({"itemType": 3, "url": "77", "itemWide": 2, "itemTitle": "T", "idItem": 9, "label": ""})"));
    EXPECT_EQ(tile.cullingType(), 3);
    EXPECT_EQ(tile.cullingid(), "77");
    EXPECT_EQ(tile.url(), "77");
    EXPECT_EQ(tile.width, 2);
    EXPECT_EQ(tile.itemid, "9");
    EXPECT_TRUE(tile.label.isEmpty());
    // An entry without itemType gets type 0, the type for which the dispatch test below expects
    // that nothing opens.
    EXPECT_EQ(GXCullingItem::fromDic(cullingJson(R"({"url": "1"})")).cullingType(), 0);

    // Posters name their keys differently: posterType and posterImgUrl take the places of itemType
    // and the entry's picture key, while url keeps its name. There is no width among the keys, so
    // width stays 0.
    GXCullingItem poster = GXCullingItem::fromAdDic(
        cullingJson(R"({"posterType": 4, "posterImgUrl": "http://h/p.png", "posterTitle": "P", "url": "5",
                         "idPoster": "p9"})"));
    EXPECT_EQ(poster.cullingType(), 4);
    EXPECT_EQ(poster.imageURLString(), "http://h/p.png");
    EXPECT_EQ(poster.posterid, "p9");
    EXPECT_EQ(poster.width, 0);
    // Both ids are set before asking, so the answer shows which one the source selects: source "1"
    // reports the poster id "p9", source "2" the item id "i1".
    poster.setSource("1");
    poster.itemid = "i1";
    EXPECT_EQ(poster.statisticsObjectId(), "p9");
    poster.setSource("2");
    EXPECT_EQ(poster.statisticsObjectId(), "i1");
    // The round trip is compared in archived form. It shows that fromArchive restores what
    // archived() writes; a field that archived() leaves out would not be noticed here.
    EXPECT_EQ(GXCullingItem::fromArchive(poster.archived()).archived(), poster.archived());
}

TEST(CullingModelsTest, PictureWidthsAndTheJoinedBody) {
    struct Case {
        const char* url;
        double width;
    };
    // 640 is halved to 320 and 301.5 to 150.75, with the trailing x ignored, while 200 and 300
    // stay as they are; so 300 is still taken unhalved. An address without w counts as 300, and a
    // w that does not begin with a number gives 0.
    const Case cases[] = {
        {"http://h/a.png?x=1&w=640", 320}, {"http://h/a.png?x=1&w=200&h=100", 200},
        {"http://h/a.png", 300},           {"http://h/a.png?&w=abc", 0},
        {"http://h/a.png?&w=300", 300},    {"http://h/a.png?&w=301.5x", 150.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_DOUBLE_EQ(GXSubjectContent::imageWidth(c.url), c.width);
    }

    // The three content types cover a text block, a picture that links to an object and a type the
    // body leaves out. The first picture's address has no question mark before &w=640, yet its
    // width must still be found: the body below shows it at 320, half of 640.
    const GXCullingSubject subject = GXCullingSubject::fromDic(cullingJson(R"({
        "subjectTitle": "S", "isFavorite": 1, "isComment": "1",
        "contentList": [{"contentType": 1, "contentValue": "<p>a</p>"},
                        {"contentType": 2, "contentValue": "http://h/i.png&w=640", "idObject": "12", "typeObject": 4},
                        {"contentType": 5, "contentValue": "skipped"}],
        "moreContentList": [{"contentType": 2, "contentValue": "http://h/j.png"}],
        "comment": {"numComment": 15, "nextPage": "/sid/subjectService/vid/details?page=2", "commentList": [{}]}})"));
    EXPECT_FALSE(subject.isFavorite);  // only the text "1"
    EXPECT_TRUE(subject.everCommented);
    EXPECT_EQ(subject.numOfComment, 15);
    EXPECT_TRUE(subject.nextPageComment.endsWith("/sid/subjectService/vid/details?page=2"));
    const QString shortBody = subject.joinedHTMLString(false, "sns://campus/");
    EXPECT_TRUE(shortBody.startsWith("<p>a</p><a href=\"sns://campus/12/4\">"));
    EXPECT_TRUE(shortBody.contains("<img style=\"max-width:320px\" src=\"http://h/i.png&w=640\">"));
    EXPECT_FALSE(shortBody.contains("j.png"));
    EXPECT_FALSE(shortBody.contains("skipped"));
    // With true, the further content follows and a clearing div closes the body. The second
    // picture names no object, so no closing anchor tag stands between its img and the div; having
    // no w, it gets the width 300.
    EXPECT_TRUE(
        subject.joinedHTMLString(true, "sns://campus/")
            .endsWith(
                "<img style=\"max-width:300px\" src=\"http://h/j.png\"><div style=\"clear:both;\"></div>"));
    // A subject without content gives an empty body, not a lone clearing div, so emptiness can be
    // tested on the result.
    EXPECT_TRUE(GXCullingSubject::fromDic({}).joinedHTMLString(true, "x").isEmpty());
}

// A subject's comments and authors come as models: a row per dictionary of the reply, in reply
// order, with the texts the rows show and the stamp the next page asks after.
TEST(CullingModelsTest, SubjectCommentsAndAuthorsReadAsModels) {
    struct Row {
        const char* id;
        const char* name;
        const char* content;
        const char* stamp;
    };
    struct Case {
        const char* list;
        QList<Row> rows;
    };
    // Numbers must come out as plain text: 1400000000000 without an exponent, 12.5 with its
    // fraction. The empty dictionary in the first list still makes a row, with its four texts
    // empty, whereas null, "c2" and 3 make none, which leaves a single row in the second list.
    const Case cases[] = {
        {R"([{"idComment": "c1", "codeUser": "u1", "nameUser": "王同学", "commContent": "好", "timestamp": 1400000000000},
             {"idComment": 7, "commContent": "", "timestamp": "1001"},
             {}])",
         {{"c1", "王同学", "好", "1400000000000"}, {"7", "", "", "1001"}, {"", "", "", ""}}},
        // Entries that are no dictionary are left out; so is everything of a list that is none.
        {R"([null, "c2", 3, {"idComment": "c3", "timestamp": 12.5}])", {{"c3", "", "", "12.5"}}},
        {R"({"idComment": "c4"})", {}},
        {R"(null)", {}},
        {R"([])", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // QJsonDocument reads an object or an array at the top level, not a bare null. Wrapping
        // the text in brackets and taking the first element lets each case, null included, pass
        // through the same parser.
        const QVariant list =
            QJsonDocument::fromJson(QByteArray("[") + c.list + "]").array().first().toVariant();
        // The same list is read twice, inside a whole subject here and by commentsFromList below,
        // and the inner loop holds both results to the same expectations. The two ways must not
        // drift apart.
        const GXCullingSubject subject =
            GXCullingSubject::fromDic(QVariantMap{{"comment", QVariantMap{{"commentList", list}}}});
        const QList<std::shared_ptr<GXComment>> comments = GXCullingSubject::commentsFromList(list);
        ASSERT_EQ(comments.size(), c.rows.size());
        // Both sizes are asserted rather than expected because the loop below indexes the two
        // lists and the rows together; a shorter list would be read past its end.
        ASSERT_EQ(subject.arrComment.size(), c.rows.size());
        for (int i = 0; i < comments.size(); ++i) {
            SCOPED_TRACE(i);
            for (const auto& comment : {comments.at(i), subject.arrComment.at(i)}) {
                ASSERT_TRUE(comment);
                EXPECT_EQ(comment->cmtid, c.rows.at(i).id);
                EXPECT_EQ(comment->replier.name(), c.rows.at(i).name);
                EXPECT_EQ(comment->content, c.rows.at(i).content);
                EXPECT_EQ(GXCullingSubject::stampOf(*comment), c.rows.at(i).stamp);
            }
        }
    }
    // An author per entry, an empty name where it has none.
    const GXCullingSubject subject = GXCullingSubject::fromDic(cullingJson(
        R"({"authorList": [{"nameUser": "甲"}, {"nameUser": null}, {}, "乙", {"nameUser": 5}]})"));
    // Unlike comments, authors keep a place for each entry: the bare text "乙" is no dictionary and
    // yields an empty name instead of being left out. A null and a missing name are empty too, and
    // the number 5 becomes "5".
    EXPECT_EQ(subject.authorNames, (QStringList{"甲", "", "", "", "5"}));
    EXPECT_TRUE(GXCullingSubject::fromDic(cullingJson(R"({"authorList": {}})")).authorNames.isEmpty());
}

TEST(CullingModelsTest, NextPagesStayOnTheMainHost) {
    struct Case {
        const char* path;
        bool kept;
    };
    // What counts is the leading slash. "//elsewhere.example/x" is accepted because it is appended
    // to the main host and so becomes a path there, not another host. A full address, an empty
    // text and a path without the slash give an empty result.
    for (const Case& c : {Case{"/sid/x?page=2", true}, Case{"http://elsewhere.example/x", false},
                          Case{"//elsewhere.example/x", true}, Case{"", false}, Case{"x/y", false}}) {
        SCOPED_TRACE(c.path);
        const QString url = HomeService::nextPageURL(c.path);
        EXPECT_EQ(!url.isEmpty(), c.kept);
        if (c.kept) {
            EXPECT_EQ(url, GXBuildManager::mainHost() + c.path);
        }
    }
}

TEST(CullingModelsTest, AlbumsDropRowsWithoutCells) {
    // Of the three rows, the second has an empty tile list and the third has none at all; both are
    // dropped and one block remains. In the cover, coverType becomes linkType (what a tap opens)
    // while coverMethodDisplay becomes type, a pair that is easily swapped.
    const GXCullingAlbum album = GXCullingAlbum::fromDic(cullingJson(R"({
        "albumTitle": "A", "albumCover": {"coverType": 1, "coverMethodDisplay": 2, "coverIdObject": "5", "coverUrl": "u"},
        "albumList": [{"albumRowType": 1, "albumItemList": [{"itemType": 2, "itemObjectType": 3, "itemObject": "9",
                                                               "itemValue": "v", "idItem": "i"}]},
                      {"albumRowType": 2, "albumItemList": []},
                      {"albumRowType": 4}]})"));
    EXPECT_EQ(album.title, "A");
    ASSERT_TRUE(album.hasPoster);
    EXPECT_EQ(album.poster.linkType, 1);
    EXPECT_EQ(album.poster.type, 2);
    EXPECT_EQ(album.poster.linkid, "5");
    ASSERT_EQ(album.arrBlock.size(), 1);
    EXPECT_EQ(album.arrBlock[0].rowType, 1);
    EXPECT_EQ(album.arrBlock[0].arrItem[0].linkid, "9");
}

class Host final : public GXObjectJumpController {
public:
    using GXObjectJumpController::GXObjectJumpController;
};

class CullingDispatchTest : public HomeServerTest {
protected:
    void SetUp() override {
        HomeServerTest::SetUp();
        for (const char* name :
             {"DynamicDetailController", "GXActivityDetailsViewController", "GXCullingSubjectController",
              "GXCullingAlbumController", "GXCircleDetailsViewController", "GXUserCenterRootViewController",
              "GXUserDetailsViewController", "GXDirectDetailController", "GoodsDetaillController",
              "ShopDetailController"}) {
            const QString screen = name;
            // The factory records the screen's name and values, then hands back a blank
            // controller, so no real screen is built. It keeps a pointer to this fixture, which is
            // why TearDown has to empty the registry before the fixture goes away.
            GXScreenRegistry::registerScreen(screen, [this, screen](const QVariantMap& values) {
                opened.append({screen, values});
                return new pf::ViewController();
            });
        }
        server.reply("POST", "/sid/kivHomeService/vid/hitBestEcom", peers::HttpTestServer::Reply::ok());
        nav = std::make_unique<pf::NavigationController>(host);
    }
    void TearDown() override {
        nav.reset();
        GXScreenRegistry::resetForTesting();
        HomeServerTest::TearDown();
    }

    Host* host = new Host();
    std::unique_ptr<pf::NavigationController> nav;
    QList<QPair<QString, QVariantMap>> opened;
};

TEST_F(CullingDispatchTest, EachTypeOpensItsScreenWithSourceAndStatisticsId) {
    struct Case {
        int type;
        const char* screen;  // nullptr: nothing opens (or the web page screen for 9)
        const char* idKey;
        bool hit;
    };
    // Goods (8) and shop (10) report a hit to the server, and for them source and statistics id
    // are checked in that request instead of in the values of the screen. Type 9 opens the web
    // page screen, and 11 and 0 open nothing.
    const Case cases[] = {
        {1, "DynamicDetailController", "initpostid", false},
        {2, "GXActivityDetailsViewController", "activityId", false},
        {3, "GXCullingSubjectController", "subjectid", false},
        {4, "GXCullingAlbumController", "cullingid", false},
        {5, "GXCircleDetailsViewController", "circleId", false},
        {6, "GXUserDetailsViewController", "userCode", false},
        {7, "GXDirectDetailController", "idLive", false},
        {8, "GoodsDetaillController", "productId", true},
        {9, nullptr, nullptr, false},
        {10, "ShopDetailController", "shopId", true},
        {11, nullptr, nullptr, false},
        {0, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        opened.clear();
        nav->popToRootViewController(false);
        // Taken before the tap because the server's count runs on through the loop: after the hit
        // of type 8, type 10 has to wait for one more, not for the first.
        const int hits = server.requestCount("/sid/kivHomeService/vid/hitBestEcom");
        GXCullingItem item = GXCullingItem::fromDic(
            cullingJson(QString(R"({"itemType": %1, "url": "1024", "idItem": "it"})").arg(c.type).toUtf8()));
        item.setSource("2");
        CullingDispatch::open(*host, item);
        if (c.screen) {
            ASSERT_EQ(opened.size(), 1);
            EXPECT_EQ(opened[0].first, c.screen);
            EXPECT_EQ(opened[0].second.value(c.idKey).toString(), "1024");
            if (!c.hit) {
                EXPECT_EQ(opened[0].second.value("source").toString(), "2");
                EXPECT_EQ(opened[0].second.value("objectid").toString(), "it");
            }
        } else {
            EXPECT_TRUE(opened.isEmpty());
        }
        // The web page screen is not among the registered names, so opened stays empty and the
        // controller is looked up on top of the stack. The pop to the root at the start of each
        // round ensures that what is found there was pushed by this tap.
        if (c.type == 9) {
            auto* web = qobject_cast<GXWebviewController*>(nav->topViewController());
            ASSERT_TRUE(web);
            EXPECT_EQ(web->url(), "1024");
            EXPECT_EQ(web->objectid(), "it");
        }
        if (c.hit) {
            // The screen opens at once but the hit arrives later, so the test spins until the
            // count has grown before it reads the last request. The statistics id travels as
            // idObject and the source as type.
            ASSERT_TRUE(testing_support::spinUntil(
                [&] { return server.requestCount("/sid/kivHomeService/vid/hitBestEcom") == hits + 1; }));
            const auto record = server.requests("/sid/kivHomeService/vid/hitBestEcom").last();
            EXPECT_EQ(record.formField("idObject"), "it");
            EXPECT_EQ(record.formField("type"), "2");
        }
    }
    // The current user's own page is the user centre.
    pf::UserDefaults::standardUserDefaults().setObject("1024", "username");
    // Type 6 with "1024" opened the user details in the loop above. The same code opens the user
    // centre now that it equals the stored username, so the default must not be set any earlier.
    opened.clear();
    GXCullingItem me = GXCullingItem::fromDic(cullingJson(R"({"itemType": 6, "url": "1024"})"));
    CullingDispatch::open(*host, me);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].first, "GXUserCenterRootViewController");
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
