// The feed rows' pictures: a reused row and a late picture, a card that leaves its row, the row
// sized again after a download, the spinner, a cached picture that does not decode, and a picture
// of every kind of row.
#include "FeedCellsSupport.h"

#include "feed/DynamicFeedView.h"
#include "feeditems/DCDelegate.h"
#include "feeditems/FeedCellParts.h"
#include "feeditems/FollowMergedUserView.h"
#include "feeditems/GXDCell.h"
#include "feeditems/GXDCellActivity.h"
#include "feeditems/GXDCellDirector.h"
#include "feeditems/GXDCellHeights.h"
#include "feeditems/GXDCellPost.h"
#include "feeditems/GXDCellVote.h"
#include "feeditems/GXDynamicPost.h"
#include "feeditems/GXDynamicVote.h"
#include "peers/HttpTestServer.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Render.h"
#include "services/GXFileManager.h"
#include "services/GXHTTPQueue.h"
#include "support/TestSupport.h"
#include "users/GXUserSocial.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <memory>

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace feed_cells_testing;

// Runs feed cells against a local HTTP server and reads back which picture each view holds. SetUp
// makes a red and a blue picture and serves them under "/p/"; tests add slower answers with
// server.handle, give a cell an item, and then turn the event loop with spin or spinUntil until
// the download has had its effect. Solid colours let one pixel tell the pictures apart. The
// pictures travel through the shared download queue and the file cache, so the order of steps
// inside a test decides whether an address is downloaded or found in the cache.
class FeedPicturesTest : public ::testing::Test {
protected:
    // The server has to be up before any address is built from it. A failed ASSERT here ends
    // SetUp, and the test body is then skipped while TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(server.start());
        // The queue is shared by the whole process, so it is reset to keep one test's downloads
        // out of the next.
        GXHTTPQueue::resetSharedForTesting();
        GXFileManager::createAllPath();
        folder = GXFileManager::documentPath() + "/served";
        QDir().mkpath(folder);
        for (const auto& [name, colour] :
             QList<QPair<QString, QColor>>{{"red.png", Qt::red}, {"blue.png", Qt::blue}}) {
            // 40 × 20 is wider than high, which the vote row test relies on when it works out a
            // height from the picture.
            QImage image(40, 20, QImage::Format_RGB32);
            image.fill(colour);
            ASSERT_TRUE(image.save(folder + "/" + name));
        }
        server.serveFiles("/p/", folder);
    }
    // Pending events are run while the server still exists; stopping it first would leave them to
    // run against a closed server.
    void TearDown() override {
        testing_support::spin();
        server.stop();
    }
    QUrl url(const char* name) const { return server.url(QStringLiteral("/p/") + name); }
    // Reads the middle pixel, (20, 10) for a 40 × 20 picture. A view without pixels gives an
    // invalid QColor, which equals neither red nor blue, so waiting for a colour also waits for
    // the picture to be there.
    static QColor shown(pf::ImageView* view) {
        const QImage pixels = view->image().pixels();
        return pixels.isNull() ? QColor() : pixels.pixelColor(pixels.width() / 2, pixels.height() / 2);
    }

    peers::HttpTestServer server;
    QString folder;
};

TEST_F(FeedPicturesTest, AReusedCellNeverShowsItsPreviousItemsLatePicture) {
    // The handler reads the file when a request arrives and holds the answer back by 200, which
    // leaves room to reuse the cell in between. It captures the fixture for its folder.
    server.handle("GET", "/slow/red.png", [this](const peers::HttpTestServer::Request&) {
        QFile file(folder + "/red.png");
        file.open(QIODevice::ReadOnly);
        return peers::HttpTestServer::Reply::raw(file.readAll(), "image/png").delay(200);
    });
    GXDCellPost cell;
    cell.setFrame(QRectF(0, 0, 320, 200));
    cell.setDynamicPost(parse<GXDynamicPost>(
        107, {{"idPost", "a"}, {"posterMinURI", server.url("/slow/red.png").toString()}}));
    // The row is reused for another item before the first picture arrives.
    cell.setDynamicPost(
        parse<GXDynamicPost>(107, {{"idPost", "b"}, {"posterMinURI", url("blue.png").toString()}}));
    ASSERT_TRUE(testing_support::spinUntil([&] { return shown(cell.ivPoster()) == QColor(Qt::blue); }));
    // Proves that the first item's request really went out. Without it the test would also pass if
    // the red picture had never been asked for.
    ASSERT_TRUE(testing_support::spinUntil([&] { return server.requestCount("/slow/red.png") == 1; }));
    // A condition that stays false turns spinUntil into a fixed wait, so its result is ignored.
    // 400 is twice the delay of the answer, enough for the red picture to arrive and do its harm
    // if the cell still accepted it.
    testing_support::spinUntil([] { return false; }, 400);
    EXPECT_EQ(shown(cell.ivPoster()), QColor(Qt::blue));
}

// A followed user's card: avatar, badge over its lower right corner, name and department; its
// avatar download ends with the card's place in the row.
TEST_F(FeedPicturesTest, AFollowedUsersCardDropsItsAvatarOnceItLeavesTheRow) {
    // The delay keeps the avatar on its way while the card is laid out, measured and taken out of
    // the row.
    server.handle("GET", "/slow/red.png", [this](const peers::HttpTestServer::Request&) {
        QFile file(folder + "/red.png");
        file.open(QIODevice::ReadOnly);
        return peers::HttpTestServer::Reply::raw(file.readAll(), "image/png").delay(200);
    });
    pf::View row(QRectF(0, 0, 320, 100));
    auto* card = new FollowMergedUserView(QRectF(0, 0, 142, 40));
    row.addSubview(card);
    const GXUserSocial user =
        GXUserSocial::socialUserFromDic(QVariantMap{{"codeUser", "10002"},
                                                    {"nameUser", "小红"},
                                                    {"codeSex", 2},
                                                    {"nameDepartment", "计算机学院"},
                                                    {"iconUser", server.url("/slow/red.png").toString()}});
    card->setUser(user);
    card->layoutIfNeeded();
    EXPECT_EQ(card->labName()->text(), "小红");
    EXPECT_EQ(card->labSchool()->text(), "计算机学院");
    // The numbers fit together in the 142 × 40 card. The avatar ends at 35 and the badge at 21 +
    // 21 = 42 across and 19 + 21 = 40 down, so it sticks out past the avatar's corner. The labels
    // start 5 after the avatar and are 142 - 40 - 5 = 97 wide. The name begins at the avatar's
    // top, 5, and the department ends at its bottom, 35, whatever line heights lh gives.
    EXPECT_EQ(card->ivHead()->frame(), QRectF(5, 5, 30, 30));
    EXPECT_EQ(card->ivCertification()->frame(), QRectF(21, 19, 21, 21));
    EXPECT_EQ(card->labName()->frame(), QRectF(40, 5, 97, lh(15)));
    EXPECT_EQ(card->labSchool()->frame(), QRectF(40, 35 - lh(11), 97, lh(11)));
    // Taken while the answer is still held back, so this is what the view shows without the
    // download. The comparison at the end also holds if there is no picture at all, since two
    // invalid colours are equal.
    const QColor placeholder = shown(card->ivHead());
    card->removeFromSuperview();
    ASSERT_TRUE(testing_support::spinUntil([&] { return server.requestCount("/slow/red.png") == 1; }));
    testing_support::spinUntil([] { return false; }, 400);
    EXPECT_EQ(shown(card->ivHead()), placeholder);
    // The late avatar must not reach the user object either, not just stay out of the view.
    EXPECT_TRUE(card->user().head().isNull());
    // The card has left the row, so the test frees it itself.
    delete card;
}

// A picture that came from the network is reported with the row's item (the list sizes that row
// again: a vote row is as high as its picture); one from the cache or of an earlier item is not.
TEST_F(FeedPicturesTest, ADownloadedPictureAsksTheListToSizeTheRowAgain) {
    // Records the address of each reported item. The pointers are compared but not followed, so
    // the list says nothing about how long an item lives.
    struct Owner final : DCDelegate {
        void didGetImage(const GXDynamic& item) override { got << &item; }
        QList<const GXDynamic*> got;
    } owner;
    auto vote = parse<GXDynamicVote>(106, {{"idPost", "v"}, {"posterMinURI", url("red.png").toString()}});
    DynamicFeedView list;
    list.setItems({vote});
    // Asking for the height before the download makes the list remember the value that holds
    // without a picture.
    const double before = list.rowHeight(vote);
    GXDCellVote cell;
    cell.setDelegate(&owner);
    cell.setDynamicVote(vote);
    ASSERT_TRUE(testing_support::spinUntil([&] { return !owner.got.isEmpty(); }));
    EXPECT_EQ(owner.got, QList<const GXDynamic*>{vote.get()});
    // The 40 × 20 picture at scale 2 is 10 high instead of the 70 reserved without it.
    EXPECT_DOUBLE_EQ(list.rowHeight(vote), before);
    // The list keeps the remembered height even though the picture has arrived, so the row changes
    // size after forgetHeight and not before. The drop is 70 - 10 = 60.
    list.forgetHeight(*vote);
    EXPECT_DOUBLE_EQ(list.rowHeight(vote), before - 60);
    // From the cache: nothing to report.
    cell.setDynamicVote(vote);
    // Gives a wrongly queued second report the chance to arrive before the count is checked.
    testing_support::spin();
    EXPECT_EQ(owner.got.size(), 1);

    // Every kind that downloads a picture reports it; a late picture of an earlier item is not.
    const QList<int> kinds = {107, 117, 405};
    for (int type : kinds) {
        SCOPED_TRACE(type);
        owner.got.clear();
        // The same address is put under three keys, so the item has a picture whichever of them
        // its kind reads. The type in the query, as in blue.png?107, makes the address new on each
        // pass; otherwise the second kind would find the picture in the cache and report nothing.
        auto item = parse<GXDynamic>(
            type, {{"idPost", "p"},
                   {"posterMinURI", url("blue.png").toString() + "?" + QString::number(type)},
                   {"poster", url("blue.png").toString() + "?" + QString::number(type)},
                   {"imagePoster", url("blue.png").toString() + "?" + QString::number(type)}});
        std::unique_ptr<pf::TableViewCell> row(DynamicFeedView::makeCell(item));
        auto* feedCell = qobject_cast<GXDCell*>(row.get());
        ASSERT_TRUE(feedCell);
        feedCell->setDelegate(&owner);
        feedCell->setDynamic(item);
        ASSERT_TRUE(testing_support::spinUntil([&] { return !owner.got.isEmpty(); }));
        EXPECT_EQ(owner.got.first(), item.get());
    }
    server.handle("GET", "/slow/red.png", [this](const peers::HttpTestServer::Request&) {
        QFile file(folder + "/red.png");
        file.open(QIODevice::ReadOnly);
        return peers::HttpTestServer::Reply::raw(file.readAll(), "image/png").delay(200);
    });
    owner.got.clear();
    GXDCellPost post;
    post.setDelegate(&owner);
    post.setDynamicPost(parse<GXDynamicPost>(
        107, {{"idPost", "a"}, {"posterMinURI", server.url("/slow/red.png").toString()}}));
    // The second item has no picture, so any report after this point could come only from the
    // first item's late one.
    post.setDynamicPost(parse<GXDynamicPost>(107, {{"idPost", "b"}}));
    ASSERT_TRUE(testing_support::spinUntil([&] { return server.requestCount("/slow/red.png") == 1; }));
    testing_support::spinUntil([] { return false; }, 400);
    EXPECT_TRUE(owner.got.isEmpty());
}

// The spinner turns while a post's or a vote's picture downloads and stops when it ends, with a
// picture or without; a picture at hand never starts it.
TEST_F(FeedPicturesTest, TheSpinnerTurnsOnlyWhileThePictureDownloads) {
    struct Case {
        const char* name;
        int type;
        QString address;
        bool turnsAtFirst;
    };
    // The order matters: the second case finds red.png in the cache because the first downloaded
    // it, and the sixth depends in the same way on the fifth, which shares its "?a" address. The
    // missing.png addresses name a file that is not in the served folder, so those downloads fail.
    const QList<Case> cases = {
        {"post downloading", 107, url("red.png").toString(), true},
        {"post from the cache", 207, url("red.png").toString(), false},
        {"vote whose download fails", 106, server.url("/p/missing.png").toString(), true},
        {"vote without picture", 206, QString(), false},
        {"activity downloading", 108, url("blue.png").toString() + "?a", true},
        {"live programme from the cache", 213, url("blue.png").toString() + "?a", false},
        {"live programme whose download fails", 117, server.url("/p/missing.png?l").toString(), true},
        {"activity without poster", 208, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item =
            parse<GXDynamic>(c.type, {{"idPost", "p"}, {"posterMinURI", c.address}, {"poster", c.address}});
        std::unique_ptr<pf::TableViewCell> row(DynamicFeedView::makeCell(item));
        // Each class has its own accessor for the spinner, so the casts are tried in turn. A row
        // of any other class leaves the pointer null and the ASSERT below stops the test.
        pf::ActivityIndicatorView* spinner = nullptr;
        if (auto* post = qobject_cast<GXDCellPost*>(row.get())) spinner = post->activity();
        if (auto* vote = qobject_cast<GXDCellVote*>(row.get())) spinner = vote->activity();
        if (auto* activity = qobject_cast<GXDCellActivity*>(row.get())) spinner = activity->activity();
        if (auto* live = qobject_cast<GXDCellDirector*>(row.get())) spinner = live->activity();
        ASSERT_TRUE(spinner);
        row->setFrame(QRectF(0, 0, 320, GXDCellHeights::heightForDynamic(item)));
        qobject_cast<GXDCell*>(row.get())->setDynamic(item);
        // Checked straight after setDynamic, before the test turns the event loop again, so a
        // download that was started cannot yet have been completed by it.
        EXPECT_EQ(spinner->isAnimating(), c.turnsAtFirst);
        // Also lets each download end before the next case begins, which the cases served from the
        // cache need.
        ASSERT_TRUE(testing_support::spinUntil([&] { return !spinner->isAnimating(); }));
        if (!c.address.isEmpty()) {
            row->layoutIfNeeded();
            EXPECT_EQ(spinner->frame().size(), QSizeF(20, 20));
        }
    }
}

TEST_F(FeedPicturesTest, ACachedPictureThatDoesNotDecodeIsFetchedAgain) {
    const QUrl address = url("red.png");
    // The broken bytes go to the very path the cache uses for this address, so the lookup finds a
    // file that exists but cannot be decoded.
    QFile broken(GXFileManager::filePathForURL(address));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    // Closing flushes the bytes to disk before showPicture looks at the file.
    broken.close();
    pf::ImageView view;
    // False means that no picture could be shown at once; the red one arrives later through the
    // event loop.
    EXPECT_FALSE(FeedCellParts::showPicture(&view, address));
    ASSERT_TRUE(testing_support::spinUntil([&] { return shown(&view) == QColor(Qt::red); }));
    EXPECT_EQ(server.fileHits("/p/red.png"), 1);
    // The file itself must have been replaced by one that decodes, or the next lookup would meet
    // the broken bytes again.
    EXPECT_FALSE(QImage(GXFileManager::filePathForURL(address)).isNull());
    // Only web addresses are fetched.
    pf::ImageView other;
    FeedCellParts::showPicture(&other, QUrl("file:///etc/hostname"));
    testing_support::spin();
    // The count covers requests for every path, so it is still the one for red.png.
    EXPECT_EQ(server.requestCount(), 1);
}

// A picture of every kind of row, the sponsor's own and another's: none is blank, and own rows
// name the sponsor "我" with the avatar on the right.
TEST_F(FeedPicturesTest, EveryKindOfRowDrawsOwnAndOther) {
    // The pictures, for a look: into $CAMPUS_SHOTS_DIR/feed-rows when that is set.
    const QString shots = qEnvironmentVariable("CAMPUS_SHOTS_DIR");
    const QString outFolder = shots.isEmpty() ? QString() : shots + "/feed-rows";
    if (!outFolder.isEmpty()) QDir().mkpath(outFolder);
    const QString fs = server.baseUrl() + "/p/";
    // One set of values serves all kinds of row; only feedType differs between the passes.
    QVariantMap common{
        {"nameUser", "同学"},
        {"nameCreator", "同学"},
        {"nameDepartment", "计算机学院"},
        {"timestamp", 1700000000000.0},
        {"idPost", "p1"},
        {"titlePost", "周末去紫金山[微笑]"},
        {"contentPost", "天气很好，一起去爬山吧"},
        {"shareComments", "说得好[得意]"},
        {"posterMinURI", fs + "red.png"},
        {"idCircle", "c1"},
        {"nameCircle", "户外"},
        {"nameActivity", "新年晚会"},
        {"poster", fs + "blue.png"},
        {"idObject", "o1"},
        {"nameObject", "晚会"},
        {"content", "这个不错[微笑]"},
        {"imagePoster", fs + "blue.png"},
        {"nameLive", "歌手大赛"},
        {"newNameUser", "小红"},
        {"city", "南京"},
        {"school", "东大"},
        {"currentPrice", "12.5"},
        {"originalPrice", "18"},
        {"discount", "7折"},
        {"voteList",
         QVariantList{QVariantMap{{"idVoteItem", "1"}, {"voteItem", "图书馆"}, {"votePercent", 40}}}},
        {"idVote", "1"},
        {"attentList", QVariantList{QVariantMap{{"codeUser", "1"}, {"nameUser", "小明"}}}},
        {"joinCircleList", QVariantList{QVariantMap{{"idCircle", "c2"}, {"nameCircle", "篮球"}}}},
        {"atList", QVariantList{QVariantMap{{"codeUser", "1"}, {"nameUser", "小明"}}}},
        {"sameFriend",
         QVariantMap{{"list", QVariantList{QVariantMap{{"codeUser", "2"}, {"nameUser", "小刚"}},
                                           QVariantMap{{"codeUser", "3"}, {"nameUser", "王小丽"}}}},
                     {"more", "/friends?id=1"}}}};
    // Each pair holds the type of another's row and of one's own. Where both numbers are the same,
    // as in 302, the loop simply runs that type twice.
    const QList<QPair<int, int>> kinds = {{101, 201}, {104, 204}, {107, 207}, {105, 205}, {106, 206},
                                          {108, 208}, {117, 213}, {302, 302}, {403, 403}, {404, 404},
                                          {405, 405}, {406, 406}, {112, 112}, {113, 113}, {115, 115},
                                          {116, 116}, {118, 118}};
    for (const auto& [other, own] : kinds) {
        for (int type : {other, own}) {
            SCOPED_TRACE(type);
            // A copy for each pass, so that the inserted type does not stay in the shared map.
            QVariantMap entry = common;
            entry.insert("feedType", type);
            const GXDynamicPtr item = GXDynamic::dynamicWithDic(entry);
            std::unique_ptr<pf::TableViewCell> cell(DynamicFeedView::makeCell(item));
            auto* feedCell = qobject_cast<GXDCell*>(cell.get());
            ASSERT_TRUE(feedCell);
            const double height = GXDCellHeights::heightForDynamic(item);
            ASSERT_GT(height, 0);
            cell->setFrame(QRectF(0, 0, 320, height));
            feedCell->setDynamic(item);
            // A fixed wait, because the rows have no common sign that their pictures are in.
            // Layout and drawing come afterwards so that they include what has arrived.
            testing_support::spinUntil([] { return false; }, 100);
            cell->layoutIfNeeded();
            const QImage picture = pf::Render::toImage(cell.get());
            EXPECT_FALSE(pf::Render::isBlank(picture));
            if (!outFolder.isEmpty()) picture.save(QStringLiteral("%1/row-%2.png").arg(outFolder).arg(type));
            if (type == 112) {
                EXPECT_EQ(cell->selectionStyle(), pf::TableViewCell::SelectionStyle::None);
            }
            // Types 112 and 113 keep the usual side and name even when the item is one's own.
            const bool mirrored = item->isMine() && type != 112 && type != 113;
            // Comparing two truth values checks both directions: a mirrored row must say "我" and
            // any other row must not. The avatar's x is 320 - 55 = 265 in a mirrored row and 15
            // otherwise, which depends on the width of 320 set above.
            EXPECT_EQ(feedCell->labUserName()->text() == QStringLiteral("我"), mirrored);
            EXPECT_EQ(feedCell->ivUserHead()->frame().x(), mirrored ? 320 - 55 : 15);
        }
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
