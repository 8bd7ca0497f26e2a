// A user's comments: the model's reply rules, the comment row's description, heights and layout,
// its picture (cache, download, a late picture of another comment), and the merged comments of a
// user's page with their taps, heights and archive.
#include "emoji/GXEmojiLabel.h"
#include "feeditems/GXAudioButton.h"
#include "feeditems/GXDynamic.h"
#include "feeditems/GXFeedItem.h"
#include "feeditems/GXHotButton.h"
#include "interfaces/KeyedArchive.h"
#include "peers/HttpTestServer.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Render.h"
#include "services/GXFileManager.h"
#include "services/GXHTTPQueue.h"
#include "support/TestSupport.h"
#include "usercomments/GXCellMyCmt.h"
#include "usercomments/GXDCellCmtMerged.h"
#include "usercomments/GXDynamicCmtMerged.h"
#include "usercomments/GXMyCmt.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

// Expected heights are built from the measured line height, so the tests hold whatever font the
// machine supplies.
double lh(double size) { return pf::Font::lineHeight(pf::Font::systemFont(size)); }
// Expected height of a comment's text at 13 points. The equalities below hold only while the row
// measures its text with the same font and the same last two arguments.
double E(const QString& text, double width) {
    return GXEmojiLabel::heightWithString(text, pf::Font::systemFont(13), width, 3, 2);
}

GXMyCmtPtr comment(const QVariantMap& dic) { return GXMyCmt::myCmtFromDic(dic); }

TEST(GXMyCmtTest, ReplyKeysAndAddressRules) {
    // Anything that is not a map gives a null comment: an invalid variant, a null pointer and a
    // list are each refused.
    EXPECT_FALSE(GXMyCmt::myCmtFromDic(QVariant()));
    EXPECT_FALSE(GXMyCmt::myCmtFromDic(QVariant::fromValue(nullptr)));
    EXPECT_FALSE(GXMyCmt::myCmtFromDic(QVariantList{}));
    // Numbers and strings are mixed on purpose. The numeric id 7 and type 2 must come out as the
    // strings "7" and "2", and the longitude given as the string "118.5" must come out as a number
    // like the latitude.
    const auto full = comment({{"cmtid", 7},
                               {"codeUser", "10002"},
                               {"nameUser", "小红"},
                               {"content", "好[微笑]"},
                               {"timestamp", 1700000000000.0},
                               {"picPath", "http://127.0.0.1/s.png"},
                               {"picOriPath", "http://127.0.0.1/b.png"},
                               {"audioPath", "http://127.0.0.1/n.aac"},
                               {"audioTime", 12},
                               {"nameLocation", "图书馆"},
                               {"longitude", "118.5"},
                               {"latitude", 32.1},
                               {"type", 2},
                               {"linkId", "a9"}});
    // Stops the test here on a null result, since the lines below dereference it.
    ASSERT_TRUE(full);
    EXPECT_EQ(full->cmtid, "7");
    EXPECT_EQ(full->userCmted.code(), "10002");
    EXPECT_EQ(full->userCmted.name(), "小红");
    EXPECT_EQ(full->content, "好[微笑]");
    EXPECT_EQ(full->urlPicMin, QUrl("http://127.0.0.1/s.png"));
    EXPECT_EQ(full->urlPicBig, QUrl("http://127.0.0.1/b.png"));
    EXPECT_EQ(full->urlAudio, QUrl("http://127.0.0.1/n.aac"));
    EXPECT_EQ(full->audioDuration.toInt(), 12);
    EXPECT_EQ(full->location.name, "图书馆");
    EXPECT_DOUBLE_EQ(full->location.longitude, 118.5);
    EXPECT_DOUBLE_EQ(full->location.latitude, 32.1);
    EXPECT_EQ(full->type, "2");
    EXPECT_EQ(full->linkid, "a9");
    EXPECT_FALSE(full->strDatetime().isEmpty());

    // Empty and null addresses give no address; absent keys leave the fields empty.
    const auto bare =
        comment({{"picPath", ""}, {"audioPath", QVariant::fromValue(nullptr)}, {"picOriPath", QVariant()}});
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->urlPicMin.isEmpty());
    EXPECT_TRUE(bare->urlAudio.isEmpty());
    EXPECT_TRUE(bare->urlPicBig.isEmpty());
    EXPECT_TRUE(bare->userCmted.name().isEmpty());
    EXPECT_DOUBLE_EQ(bare->location.latitude, 0);

    // The second parser reads other keys into the same fields: nameCreator gives the user's name,
    // contComment the text, photoUrl and largePhotoUrl the two pictures and audioPost the voice
    // address.
    const auto sample = GXMyCmt::sampleMyCmtFromDic(QVariantMap{{"nameCreator", "小明"},
                                                                {"contComment", "不错"},
                                                                {"photoUrl", "http://127.0.0.1/s.png"},
                                                                {"largePhotoUrl", ""},
                                                                {"audioPost", "http://127.0.0.1/n.aac"},
                                                                {"audioTime", "5"}});
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->userCmted.name(), "小明");
    EXPECT_EQ(sample->content, "不错");
    EXPECT_EQ(sample->urlPicMin, QUrl("http://127.0.0.1/s.png"));
    EXPECT_TRUE(sample->urlPicBig.isEmpty());
    EXPECT_EQ(sample->urlAudio, QUrl("http://127.0.0.1/n.aac"));
    EXPECT_FALSE(GXMyCmt::sampleMyCmtFromDic(QVariant::fromValue(nullptr)));
}

// Types 1, 2 and 3 each add their own noun; type 4 adds none, so the line just ends after the
// owner. An empty name drops the owner together with the particle after it, which leaves only the
// verb for type 4.
TEST(GXMyCmtTest, DescriptionNamesTheOwnerAndTheKind) {
    struct Case {
        const char* name;
        const char* type;
        const char* expected;
    };
    const QList<Case> cases = {
        {"小红", "1", "评论小红的帖子"}, {"小红", "2", "评论小红的活动"}, {"小红", "3", "评论小红的专题"},
        {"小红", "4", "评论小红的"},     {"", "1", "评论帖子"},           {"", "4", "评论"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const auto item = comment({{"nameUser", QString::fromUtf8(c.name)}, {"type", c.type}});
        EXPECT_EQ(GXCellMyCmt::descriptionOf(*item), QString::fromUtf8(c.expected));
    }
}

// Each height starts from one description line plus 20. Text adds its measured height and 10, a
// voice note 40, and a picture not loaded yet 80, which is the 70 of its placeholder and a gap of
// 10. The parts simply add up when a comment has several.
TEST(GXMyCmtTest, HeightsInTheListAndEmbeddedForms) {
    const double l = lh(13);
    const QString text = QStringLiteral("这个活动很好玩，下次还来[微笑]，一起报名吧，带上朋友们一起参加");
    struct Case {
        const char* name;
        QVariantMap dic;
        // The height of the embedded form, asked for with true; the next field is the height in
        // the list, asked for with false.
        double sample;
        double list;
    };
    // Only the list form has a floor of 70. It decides the empty comment and may decide a short
    // text, while a voice note gives the line height plus 60 and so passes 70 once a line is 10
    // high.
    const QList<Case> cases = {
        {"nothing", {}, l + 20, 70},
        {"text", {{"content", text}}, l + 20 + E(text, 280) + 10, std::max(70.0, l + 20 + E(text, 280) + 10)},
        {"voice", {{"audioPath", "http://127.0.0.1/n.aac"}}, l + 20 + 40, l + 20 + 40},
        {"picture not loaded", {{"picPath", "http://127.0.0.1/s.png"}}, l + 20 + 80, l + 20 + 80},
        {"everything",
         {{"content", text}, {"audioPath", "http://127.0.0.1/n.aac"}, {"picPath", "http://127.0.0.1/s.png"}},
         l + 20 + E(text, 280) + 10 + 40 + 80,
         l + 20 + E(text, 280) + 10 + 40 + 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = comment(c.dic);
        EXPECT_DOUBLE_EQ(GXCellMyCmt::heightForMyCmt(*item, true), c.sample);
        EXPECT_DOUBLE_EQ(GXCellMyCmt::heightForMyCmt(*item, false), c.list);
    }
    // A loaded picture of 560 × 70 is reserved at half its height (fitted into 280 × 70).
    auto wide = comment({{"picPath", "http://127.0.0.1/s.png"}});
    // Setting picMin is what makes the picture count as loaded. The placeholder's 70 gives way to
    // the fitted height: 560 × 70 scaled by 280 / 560 is 35 high, plus the gap of 10.
    wide->picMin = QImage(560, 70, QImage::Format_RGB32);
    EXPECT_DOUBLE_EQ(GXCellMyCmt::heightForMyCmt(*wide, true), l + 20 + 35 + 10);
    // A small loaded picture is never enlarged.
    wide->picMin = QImage(100, 40, QImage::Format_RGB32);
    EXPECT_DOUBLE_EQ(GXCellMyCmt::heightForMyCmt(*wide, true), l + 20 + 40 + 10);
}

// Follows one cell through three comments in turn, so each step also checks that nothing of the
// previous comment stays visible.
TEST(GXMyCmtTest, RowLayoutAndTheVoiceButtonMadeAnew) {
    const double l = lh(13);
    GXCellMyCmt cell;
    EXPECT_TRUE(cell.button()->isHidden());
    EXPECT_TRUE(cell.ivUserHead()->isHidden());
    EXPECT_TRUE(cell.labUserName()->isHidden());
    EXPECT_TRUE(cell.btnDelete()->isHidden());

    // Only a voice note: the button sits right under the description line.
    auto voice = comment({{"audioPath", "http://127.0.0.1/n.aac"}, {"audioTime", "7"}, {"type", "1"}});
    // The row gets the height computed for this very comment, as the background and the covering
    // button are later compared with the cell's own height.
    cell.setFrame(QRectF(0, 0, 320, GXCellMyCmt::heightForMyCmt(*voice, false)));
    cell.setComment(voice);
    // Frames are read only after the pending layout has run; without this call they could still be
    // those from before the comment was set.
    cell.layoutIfNeeded();
    GXAudioButton* first = cell.btnAudio();
    EXPECT_FALSE(first->isHidden());
    // The voice button is 30 high and starts 20 below the description line, within the 40 that a
    // voice note adds to the row's height.
    EXPECT_EQ(first->frame(), QRectF(20, l + 20, 90, 30));
    EXPECT_EQ(first->audioDuraton(), "7");
    // The button is given the file path derived from the address, so the note has a place on disk
    // before anything is downloaded.
    EXPECT_EQ(first->localPath(), GXFileManager::filePathForURL(voice->urlAudio));
    EXPECT_TRUE(cell.labContent()->isHidden());
    EXPECT_EQ(cell.labDesc()->frame(), QRectF(20, 0, 280, l));
    // The background begins under the description line and fills the rest of the row, with 10 left
    // free on either side: 320 − 20 = 300.
    EXPECT_EQ(cell.backgroundView()->frame(), QRectF(10, l, 300, cell.frame().height() - l));
    EXPECT_EQ(cell.button()->frame(), QRectF(0, 0, 320, cell.frame().height()));

    // The same comment again still gets a new voice button.
    cell.setComment(voice);
    // The old pointer is only compared, never dereferenced, because setting a comment replaces the
    // button it pointed to.
    EXPECT_NE(cell.btnAudio(), first);
    EXPECT_EQ(cell.btnAudio()->audioDuraton(), "7");

    // Text and a picture not loaded yet: the text under the line, the 90 × 70 placeholder 10
    // below it, the voice button hidden, the place line under it.
    const QString text = QStringLiteral("不错");
    // Nothing is served at this address, so picMin stays empty and the row keeps the placeholder
    // size.
    auto picture = comment({{"content", text},
                            {"picPath", "http://127.0.0.1:9/none.png"},
                            {"nameLocation", "图书馆"},
                            {"type", "2"}});
    cell.setComment(picture);
    cell.layoutIfNeeded();
    EXPECT_FALSE(cell.labContent()->isHidden());
    const QRectF textFrame = cell.labContent()->frame();
    EXPECT_EQ(textFrame, QRectF(20, l + 20, 280, E(text, 280)));
    EXPECT_EQ(cell.ivPoster()->frame(), QRectF(20, textFrame.bottom() + 10, 90, 70));
    EXPECT_TRUE(cell.btnAudio()->isHidden());
    // The parts are stacked from the text down: the poster starts 10 below the text, and the place
    // icon 10 below the poster's bottom edge.
    EXPECT_EQ(cell.ivLocSub()->frame(), QRectF(20, cell.ivPoster()->frame().bottom() + 10, 10, 12));
    EXPECT_EQ(cell.labLocSub()->text(), "图书馆");
    // Once loaded, a 560 × 70 picture is fitted into (W − 80) × 70 without enlarging.
    picture->picMin = QImage(560, 70, QImage::Format_RGB32);
    cell.setComment(picture);
    cell.layoutIfNeeded();
    // The box is 320 − 80 = 240 wide, so the scale is 240 / 560 and the height 70 × 240 / 560 =
    // 30. The height calculation fits the same picture into 280 instead.
    EXPECT_EQ(cell.ivPoster()->frame().size(), QSizeF(240, 30));
}

// The first delete runs with no delegate set and must do nothing. The list holding "c1" exactly
// once at the end shows that the call was neither kept nor delivered later.
TEST(GXMyCmtTest, TheDeleteCallReachesOnlyASetDelegate) {
    struct Owner final : GXCellMyCmtDelegate {
        void didSelectDeleteMyComment(const GXMyCmtPtr& c) override { deleted << c->cmtid; }
        QStringList deleted;
    } owner;
    GXCellMyCmt cell;
    cell.setComment(comment({{"cmtid", "c1"}}));
    cell.deleteComment();
    cell.setMyCmtDelegate(&owner);
    // The button starts hidden, yet its action can still be sent directly.
    cell.btnDelete()->sendActions(pf::Control::TouchUpInside);
    EXPECT_EQ(owner.deleted, QStringList{"c1"});
}

// Comments travel under the attentList key. The sponsor's code 20001 set here is the one that the
// taps on the link and on the row report further down.
std::shared_ptr<GXDynamicCmtMerged> mergedOf(const QVariantList& comments) {
    return GXDynamicCmtMerged::dynamicCmtMergedFromDic(
        QVariantMap{{"codeUser", "20001"}, {"nameUser", "小红"}, {"attentList", comments}});
}

TEST(GXDynamicCmtMergedTest, ParserArchiveAndKind) {
    EXPECT_EQ(GXDynamicCmtMerged().type, 11111);
    EXPECT_EQ(GXDynamicCmtMerged().arrCmts.size(), 0);
    EXPECT_FALSE(GXDynamicCmtMerged::dynamicCmtMergedFromDic(QVariant::fromValue(nullptr)));
    // The plain string between the two maps is skipped and the others keep their order, so the
    // second map ends up at index 1.
    const auto item = mergedOf({QVariantMap{{"cmtid", "1"}}, "not a comment", QVariantMap{{"cmtid", "2"}}});
    ASSERT_TRUE(item);
    // Must hold before index 1 is read below.
    ASSERT_EQ(item->arrCmts.size(), 2);
    EXPECT_EQ(item->arrCmts[1]->cmtid, "2");
    EXPECT_EQ(item->sponsor.name(), "小红");
    // No feed type leads to it: a feed list shows it as the blank row.
    GXDynamicCmtMerged made;
    EXPECT_TRUE(std::holds_alternative<feedkind::Blank>(
        GXFeedItem::of(std::make_shared<GXDynamicCmtMerged>(made)).kind()));
    EXPECT_TRUE(made.isMine());

    // Archived with the common fields only; once registered its archive decodes as its class.
    made.sponsor.setName("小红");
    // Comments are put in before encoding, so the empty list after decoding shows that they were
    // left out of the archive and not merely missing from the start.
    made.arrCmts = item->arrCmts;
    KeyedArchive archive;
    made.encodeWithCoder(archive);
    // Has to come before decoding: the class is looked up then, and without the registration the
    // cast below would not find this type.
    GXDynamicCmtMerged::registerArchivedClass();
    const GXDynamicPtr back = GXDynamic::initWithCoder(archive);
    auto* decoded = dynamic_cast<GXDynamicCmtMerged*>(back.get());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->type, 11111);
    EXPECT_EQ(decoded->sponsor.name(), "小红");
    EXPECT_TRUE(decoded->arrCmts.isEmpty());
}

// Four comments cover the three kinds that open something and one that does not. The test computes
// the height, lays the rows out, taps each of them and then reuses the cell for an empty item.
TEST(GXDynamicCmtMergedTest, HeightsRowsAndTaps) {
    const auto none = mergedOf({});
    // Without comments only the fixed parts count: 50 for the header and 40 for the link to all
    // comments.
    EXPECT_DOUBLE_EQ(GXDCellCmtMerged::heightForDynamicCircleMerged(*none), 90);
    const QVariantList comments{
        QVariantMap{{"type", "1"}, {"linkId", "p1"}, {"content", "好"}},
        QVariantMap{{"type", "2"}, {"linkId", "a1"}, {"audioPath", "http://127.0.0.1/n.aac"}},
        QVariantMap{{"type", "3"}, {"linkId", "s1"}},
        QVariantMap{{"type", "4"}, {"linkId", "x1"}},
    };
    const auto item = mergedOf(comments);
    // Four comments have three gaps of 10 between them, so the fixed part is 50 + 30 + 40 = 120.
    // Each comment then adds its embedded height and 11, which is a gap of 10 and a separator of
    // 1.
    double expected = 50 + 10 * 3 + 40;
    for (const GXMyCmtPtr& c : item->arrCmts) expected += GXCellMyCmt::heightForMyCmt(*c, true) + 11;
    EXPECT_DOUBLE_EQ(GXDCellCmtMerged::heightForDynamicCircleMerged(*item), expected);

    // Declared before the cell and so destroyed after it; the cell is handed its address as
    // delegate.
    struct Owner final : DCDelegate {
        void didClickPost(const QString& id) override { calls << "post " + id; }
        void didClickActivity(const QString& id) override { calls << "activity " + id; }
        void didClickSubject(const QString& id) override { calls << "subject " + id; }
        void didClickAllComment(const QString& code) override { calls << "all " + code; }
        void didClickUser(const GXUser& user) override { calls << "user " + user.code(); }
        QStringList calls;
    } owner;
    GXDCellCmtMerged cell;
    cell.setFrame(QRectF(0, 0, 320, expected));
    cell.setDelegate(&owner);
    cell.setDynamic(item);
    cell.layoutIfNeeded();
    // Never mirrored, the sponsor by name, though the item counts as the reader's own.
    EXPECT_EQ(cell.labUserName()->text(), "小红");
    EXPECT_EQ(cell.ivUserHead()->frame().x(), 15);
    EXPECT_TRUE(cell.hotButton()->isHidden());
    EXPECT_TRUE(cell.vcnt()->isHidden());
    // Both counts are asserted because the loop indexes the two lists up to 3.
    ASSERT_EQ(cell.arrViews().size(), 4);
    ASSERT_EQ(cell.arrLines().size(), 4);
    // Rows start at 53. The separator lies 10 below each row, and the next row starts 10 below the
    // separator, except after the last one, where no further gap follows.
    double y = 53;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        GXCellMyCmt* row = cell.arrViews()[i];
        const double h = GXCellMyCmt::heightForMyCmt(*row->comment(), true);
        EXPECT_EQ(row->frame(), QRectF(1, y, 318, h));
        EXPECT_EQ(cell.arrLines()[i]->frame(), QRectF(5, y + h + 10, 310, 1));
        EXPECT_FALSE(row->button()->isHidden());
        EXPECT_TRUE(row->ivLocSub()->isHidden());
        EXPECT_TRUE(row->labLocSub()->isHidden());
        y += h + 11 + (i < 3 ? 10 : 0);
        // The fourth row has type 4 and its tap reports nothing, which is why x1 is absent from
        // the expected calls.
        row->button()->sendActions(pf::Control::TouchUpInside);
    }
    // With rows present the link starts 1 below the end of the last separator.
    EXPECT_EQ(cell.btnAllCmt()->frame(), QRectF(0, y + 1, 310, 40));
    EXPECT_EQ(cell.btnAllCmt()->title(), "查看所有评论>>");
    cell.btnAllCmt()->sendActions(pf::Control::TouchUpInside);
    // A tap on the row itself, outside its comments and the link, reports the sponsor.
    cell.tapped();
    EXPECT_EQ(owner.calls, (QStringList{"post p1", "activity a1", "subject s1", "all 20001", "user 20001"}));
    const QImage picture = pf::Render::toImage(&cell);
    EXPECT_FALSE(pf::Render::isBlank(picture));
    // The rendered row is written to disk only when the environment variable names a folder;
    // otherwise the test leaves no picture behind.
    if (const QString shots = qEnvironmentVariable("CAMPUS_SHOTS_DIR"); !shots.isEmpty()) {
        QDir().mkpath(shots + "/feed-rows");
        picture.save(shots + "/feed-rows/row-merged-comments.png");
    }

    // The reused row rebuilds from scratch: an item without comments keeps only the header and
    // the link, right under the avatar.
    cell.setFrame(QRectF(0, 0, 320, 90));
    cell.setDynamic(none);
    cell.layoutIfNeeded();
    EXPECT_TRUE(cell.arrViews().isEmpty());
    EXPECT_TRUE(cell.arrLines().isEmpty());
    // The link starts at 53, where the first row would have been, without the extra 1 that follows
    // a separator.
    EXPECT_EQ(cell.btnAllCmt()->frame(), QRectF(0, 53, 310, 40));
    EXPECT_FALSE(pf::Render::isBlank(pf::Render::toImage(&cell)));
}

// Serves two single-colour pictures from a folder on a loopback server, so the colour on screen
// tells which address a shown picture came from.
class GXMyCmtPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        // The queue is shared by the whole process, so each test starts with a fresh one.
        GXHTTPQueue::resetSharedForTesting();
        GXFileManager::createAllPath();
        folder = GXFileManager::documentPath() + "/served-comments";
        QDir().mkpath(folder);
        for (const auto& [name, colour] :
             QList<QPair<QString, QColor>>{{"red.png", Qt::red}, {"blue.png", Qt::blue}}) {
            // The size fits the 240 × 70 that a row of 320 allows, so a loaded picture is shown at
            // exactly 140 × 35.
            QImage image(140, 35, QImage::Format_RGB32);
            image.fill(colour);
            ASSERT_TRUE(image.save(folder + "/" + name));
        }
        server.serveFiles("/p/", folder);
    }
    void TearDown() override {
        // Runs events that are still waiting before the server goes away.
        testing_support::spin();
        server.stop();
    }
    // The centre pixel is enough for a picture of one colour. With no picture the result is an
    // invalid colour, which equals neither red nor blue, so a wait cannot end too early.
    static QColor shown(pf::ImageView* view) {
        const QImage pixels = view->image().pixels();
        return pixels.isNull() ? QColor() : pixels.pixelColor(pixels.width() / 2, pixels.height() / 2);
    }

    peers::HttpTestServer server;
    QString folder;
};

TEST_F(GXMyCmtPictureTest, DownloadedOnceKeptInTheCommentAndNeverShownOnAnotherComment) {
    server.handle("GET", "/slow/red.png", [this](const peers::HttpTestServer::Request&) {
        QFile file(folder + "/red.png");
        file.open(QIODevice::ReadOnly);
        // The delay keeps this reply behind the blue picture, which is requested later but
        // answered at once.
        return peers::HttpTestServer::Reply::raw(file.readAll(), "image/png").delay(200);
    });
    GXCellMyCmt cell;
    cell.setFrame(QRectF(0, 0, 320, 160));
    auto slow = comment({{"picPath", server.url("/slow/red.png").toString()}});
    cell.setComment(slow);
    // The row shows another comment before the first picture arrives.
    auto blue = comment({{"picPath", server.url("/p/blue.png").toString()}});
    cell.setComment(blue);
    ASSERT_TRUE(testing_support::spinUntil([&] { return shown(cell.ivPoster()) == QColor(Qt::blue); }));
    // The download is stored in the comment itself, which is what lets the row show it again
    // further down without a request.
    EXPECT_FALSE(blue->picMin.isNull());
    // Makes sure the slow request really reached the server; otherwise the check after the wait
    // would prove nothing.
    ASSERT_TRUE(testing_support::spinUntil([&] { return server.requestCount("/slow/red.png") == 1; }));
    // A condition that is never true turns this into a plain wait of 400 ms, twice the delay of
    // the slow reply, so the red picture has had time to arrive.
    testing_support::spinUntil([] { return false; }, 400);
    EXPECT_EQ(shown(cell.ivPoster()), QColor(Qt::blue));
    // Shown again from the comment itself, without the network.
    const int hits = server.requestCount();
    // The colour is checked right after this call, with no event loop in between, so the picture
    // must be set before the call returns.
    cell.setComment(blue);
    EXPECT_EQ(shown(cell.ivPoster()), QColor(Qt::blue));
    EXPECT_EQ(server.requestCount(), hits);
    cell.layoutIfNeeded();
    EXPECT_EQ(cell.ivPoster()->frame().size(), QSizeF(140, 35));
}

// Plants a file that cannot be decoded where the cache would keep the picture. The row must see
// that it is no picture and go to the server for it.
TEST_F(GXMyCmtPictureTest, ACachedFileThatIsNoPictureIsFetchedAgain) {
    const QUrl address = server.url("/p/red.png");
    QFile broken(GXFileManager::filePathForURL(address));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    // Closing writes the buffered bytes out, so the cell finds the bad content and not an empty
    // file.
    broken.close();
    GXCellMyCmt cell;
    cell.setComment(comment({{"picPath", address.toString()}}));
    ASSERT_TRUE(testing_support::spinUntil([&] { return shown(cell.ivPoster()) == QColor(Qt::red); }));
    EXPECT_EQ(server.fileHits("/p/red.png"), 1);
    // Only web addresses are fetched.
    GXCellMyCmt other;
    other.setComment(comment({{"picPath", "file:///etc/hostname"}}));
    testing_support::spin();
    // The count covers the whole test: the one request is that of the first cell, so the file
    // address added none.
    EXPECT_EQ(server.requestCount(), 1);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
