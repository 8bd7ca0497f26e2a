// The album page against a local community server: the mosaics of the three row layouts, what the
// page asks, its sections and heights, the cover colour, paging by the named address, failures
// and what each tile opens.
#include "HomeTestSupport.h"

#include "home/AlbumPosterCell.h"
#include "home/CullingAlbumCell.h"
#include "home/CullingAlbumSquareView.h"
#include "home/GXCullingAlbumController.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/UIColorHex.h"
#include "peers/CuratedPeer.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Render.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "router/GXWebviewController.h"
#include "services/GXSessionState.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

using home_test::pngReply;
using Reply = peers::HttpTestServer::Reply;
using Layout = CullingAlbumCell::Layout;

QColor hex(const char* text) { return UIColorHex::hexChangeFloat(text); }

TEST(CullingAlbumCellLayout, RowTypesPickTheMosaicsAndTheirTiles) {
    // The result is optional: row types 4 and 0 have no mosaic, and callers have to handle that
    // case. The album test below shows such a row with no height.
    EXPECT_EQ(CullingAlbumCell::layoutForRowType(1), Layout::Eight);
    EXPECT_EQ(CullingAlbumCell::layoutForRowType(2), Layout::Six);
    EXPECT_EQ(CullingAlbumCell::layoutForRowType(3), Layout::Seven);
    EXPECT_FALSE(CullingAlbumCell::layoutForRowType(4));
    EXPECT_FALSE(CullingAlbumCell::layoutForRowType(0));
    struct Case {
        Layout layout;
        int index;
        QRectF frame;
        QColor colour;
    };
    // The grid has columns 107, 82 and 107 wide with gaps of 6, starting at x 6, 119 and 207, and
    // bands 92 high every 98. A tile over two bands is 92 + 6 + 92 = 190 high, one over two
    // columns 82 + 6 + 107 = 195 wide. Past its last tile, Eight goes on down the left edge, while
    // Seven and Six give an empty, transparent tile.
    const Case cases[] = {
        {Layout::Eight, 0, {6, 0, 107, 92}, hex("609bb2")},
        {Layout::Eight, 3, {207, 98, 107, 92}, hex("7a85aa")},
        {Layout::Eight, 7, {207, 294, 107, 92}, hex("afb076")},
        {Layout::Eight, 9, {6, 392, 107, 92}, hex("609bb2")},  // past the mosaic: down the left edge
        {Layout::Seven, 2, {6, 98, 107, 190}, hex("9ebbad")},
        {Layout::Seven, 6, {119, 294, 195, 92}, hex("a2b690")},
        {Layout::Seven, 7, {}, Qt::transparent},
        {Layout::Six, 0, {6, 0, 107, 190}, hex("95a8c1")},
        {Layout::Six, 5, {207, 196, 107, 190}, hex("82a7b6")},
        {Layout::Six, 6, {}, Qt::transparent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.layout) << " tile " << c.index);
        const CullingAlbumCell::Tile tile = CullingAlbumCell::tile(c.layout, c.index);
        EXPECT_EQ(tile.frame, c.frame);
        EXPECT_EQ(tile.colour, c.colour);
    }
}

class GXCullingAlbumControllerTest : public HomeServerTest {
protected:
    void SetUp() override {
        HomeServerTest::SetUp();
        curated = std::make_unique<peers::CuratedPeer>(server.baseUrl() + "/fs/culling");
        curated->install(server);
        // Any picture address under this prefix gets the same small image, so covers and tiles
        // load without separate replies. It must be in place before a page opens, since pages
        // fetch their pictures while loading.
        server.handlePrefix("GET", "/fs/culling/",
                            [](const auto&) { return pngReply(64, 48, QColor(0xc3, 0xae, 0x84)); });
        for (const char* name :
             {"DynamicDetailController", "GXActivityDetailsViewController", "GXCullingSubjectController",
              "GXCullingAlbumController", "GXCircleDetailsViewController", "GXUserCenterRootViewController",
              "GXUserDetailsViewController"}) {
            const QString screen = name;
            // The album screen is registered too, as a blank recorder. A tile that links to
            // another album is thus noted rather than loaded; the page under test is built
            // directly in open().
            GXScreenRegistry::registerScreen(screen, [this, screen](const QVariantMap& values) {
                opened.append({screen, values});
                return new pf::ViewController();
            });
        }
        nav = new pf::NavigationController(new pf::ViewController());
        window->setRootViewController(nav);
    }
    void TearDown() override {
        window->setRootViewController(nullptr);
        delete nav;
        GXScreenRegistry::resetForTesting();
        curated.reset();
        HomeServerTest::TearDown();
    }
    // Returns once the first reply has been handled. The id travels inside a culling item, the
    // source and object id on the page itself, and all three have to be set before view() starts
    // the request. The check is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value.
    GXCullingAlbumController* open(const QString& albumid = "5", const QString& source = "2",
                                   const QString& objectid = "i1") {
        page = new GXCullingAlbumController();
        GXCullingItem item;
        item.setCullingid(albumid);
        page->setCullingItem(item);
        page->setSource(source);
        page->setObjectid(objectid);
        nav->pushViewController(page, false);
        page->view();
        EXPECT_TRUE(settled());
        return page;
    }
    static bool settled() {
        return testing_support::spinUntil([] { return GXActivity::counter() == 0; });
    }
    // Searches the whole view tree by the button's words; nullptr means that no reload view is up.
    pf::Button* reloadButton() const {
        for (auto* button : page->view()->findChildren<pf::Button*>())
            if (button->title() == "点击屏幕 重新加载") return button;
        return nullptr;
    }
    void clearToasts() {
        for (GXTipView* tip : shown<GXTipView>()) {
            tip->removeFromSuperview();
            tip->deleteLater();
        }
        flush();
    }
    pf::TableView* table() const { return page->table()->table(); }

    std::unique_ptr<peers::CuratedPeer> curated;
    pf::NavigationController* nav = nullptr;
    GXCullingAlbumController* page = nullptr;
    QList<QPair<QString, QVariantMap>> opened;
};

TEST_F(GXCullingAlbumControllerTest, TheAlbumShowsItsCoverAndRowsAndPagesByTheNamedAddress) {
    open();
    EXPECT_EQ(server.requests(peers::CuratedPeer::kAlbum).first().formFields,
              (peers::FieldList{{"idAlbum", "5"}, {"source", "2"}, {"idObject", "i1"}}));
    ASSERT_TRUE(page->album());
    EXPECT_EQ(page->navbar()->title(), "校园影集5");
    // The cover, then rows of types 1, 2, 4 and 3; the last row has seven tiles.
    EXPECT_EQ(table()->numberOfSections(), 5);
    // The colour follows from the tiles of the last row, here seven, and not from the cover in the
    // reply. The next test goes through the other cases.
    EXPECT_EQ(page->posterBGColor(), hex("3c686c"));
    struct Row {
        int section;
        double height;
        double header;
        QString identifier;
        int tiles;
    };
    // The identifiers do not follow the row types: type 2, with six tiles, uses "albumcell3", and
    // type 3, with seven, "albumcell2". A mosaic is four bands and three gaps high, 4 * 92 + 3 * 6
    // = 386. Type 4 has no mosaic and no height, but its section keeps the header of 6.
    const Row rows[] = {{0, 121, 6, "postercell", 1},
                        {1, 386, 6, "albumcell1", 8},
                        {2, 386, 6, "albumcell3", 6},
                        {3, 0, 6, "nilcell", 0},
                        {4, 386, 6, "albumcell2", 7}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.section);
        EXPECT_EQ(table()->rectForRow({r.section, 0}).height(), r.height);
        EXPECT_EQ(table()->rectForHeader(r.section).height(), r.header);
        auto* cell = page->list()->cellForRow(table(), {r.section, 0});
        EXPECT_EQ(cell->reuseIdentifier(), r.identifier);
        if (auto* row = qobject_cast<CullingAlbumCell*>(cell)) {
            EXPECT_EQ(row->arrView().size(), r.tiles);
        }
        if (auto* cover = qobject_cast<AlbumPosterCell*>(cell)) {
            EXPECT_EQ(cover->albumView()->backgroundColor(), hex("3c686c"));
        }
        // Only a loose cell is deleted. One that has a superview is in use by the table, and
        // deleting it here would take it from under the view.
        if (cell->superview() == nullptr) delete cell;
    }
    EXPECT_TRUE(page->nextPage().startsWith(server.baseUrl() + peers::CuratedPeer::kAlbumMore));
    EXPECT_TRUE(page->table()->loadMoreEnabled());
    {
        // Scrolled down so that the picture shows the mosaics and not mainly the cover, then back
        // to the top for the steps that follow.
        table()->setContentOffset({0, 300});
        const QImage shot = pf::Render::toImage(page->view(), 1);
        EXPECT_FALSE(pf::Render::isBlank(shot));
        home_test::keepShot(shot, "album");
        table()->setContentOffset({0, 0});
    }

    // The second page adds its row; its cover and title are not taken; the album ends.
    page->downloadMore();
    ASSERT_TRUE(settled());
    EXPECT_EQ(server.requestCount(peers::CuratedPeer::kAlbumMore), 1);
    EXPECT_EQ(page->album()->arrBlock.size(), 5);
    EXPECT_EQ(page->posterBGColor(), hex("3c686c"));
    EXPECT_TRUE(page->nextPage().isEmpty());
    EXPECT_FALSE(page->table()->loadMoreEnabled());
    // Asked again at the end: with an empty next address nothing is sent, so the count stays at 1.
    page->downloadMore();
    ASSERT_TRUE(settled());
    EXPECT_EQ(server.requestCount(peers::CuratedPeer::kAlbumMore), 1);
}

TEST_F(GXCullingAlbumControllerTest, TheLastRowPicksTheCoverColourAndOnlyAPathIsANextPage) {
    auto items = [](int count) {
        QJsonArray list;
        for (int i = 0; i < count; ++i) list.append(QJsonObject{{"itemType", 1}, {"itemValue", "x"}});
        return list;
    };
    struct Case {
        const char* name;
        QJsonArray rows;
        QJsonValue nextPage;
        QColor colour;
        bool hasNext;
    };
    // The last row that has tiles picks the colour: one for seven, one for eight, and a third that
    // serves both for six and for no rows. In the fourth case the empty row is dropped first, so
    // the eight tiles before it decide. Only "/a?p=2" becomes a next page; a full address counts
    // as none, like an empty or null one.
    const Case cases[] = {
        {"last row of 7",
         {QJsonObject{{"albumRowType", 3}, {"albumItemList", items(7)}}},
         "/a?p=2",
         hex("3c686c"),
         true},
        {"last row of 8",
         {QJsonObject{{"albumRowType", 1}, {"albumItemList", items(8)}}},
         "",
         hex("4b6b90"),
         false},
        {"last row of 6",
         {QJsonObject{{"albumRowType", 2}, {"albumItemList", items(6)}}},
         QJsonValue::Null,
         hex("63597a"),
         false},
        {"an empty row is dropped",
         {QJsonObject{{"albumRowType", 1}, {"albumItemList", items(8)}}, QJsonObject{{"albumRowType", 2}}},
         "http://elsewhere.example/a",
         hex("4b6b90"),
         false},
        {"no rows", {}, QJsonValue::Undefined, hex("63597a"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject data{{"albumTitle", "t"}, {"albumList", c.rows}};
        // Undefined stands for a reply without the key, as opposed to one where it is null; both
        // must lead to no next page.
        if (!c.nextPage.isUndefined()) data.insert("nextPage", c.nextPage);
        server.reply("POST", peers::CuratedPeer::kAlbum, Reply::ok(data));
        open();
        EXPECT_EQ(page->posterBGColor(), c.colour);
        EXPECT_EQ(!page->nextPage().isEmpty(), c.hasNext);
        // Rows shorter than the list never offer more.
        EXPECT_FALSE(page->table()->loadMoreEnabled());
        EXPECT_EQ(table()->rectForRow({0, 0}).height(), 0);  // no cover: its row takes no room
        EXPECT_EQ(table()->rectForHeader(0).height(), 0);
        // Each round opens a new page, so the old one is popped first and the next starts from the
        // root again.
        nav->popToRootViewController(false);
    }
}

TEST_F(GXCullingAlbumControllerTest, FailuresToastAndOnlyAFailedFirstPageOffersReload) {
    struct Case {
        const char* name;
        Reply reply;
        QString toast;
        bool reload;
    };
    // Both failures leave the page without an album. An HTTP failure may pass, so it comes with a
    // reload button; a refusal shows the server's own text and offers none.
    const Case cases[] = {{"server error", Reply::withStatus(500), "网络异常, 请稍后再试", true},
                          {"refused", Reply::envelope(0, 0, "相册已删除"), "相册已删除", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearToasts();
        curated->setFault(peers::CuratedPeer::kAlbum, c.reply);
        open();
        EXPECT_EQ(toasts(), QStringList{c.toast});
        // The toast, and the reload view where it shows, are drawn whole where the student sees
        // them (the toast first; then, with the toast and the fading indicator gone, the view).
        for (GXTipView* tip : shown<GXTipView>()) EXPECT_EQ(testing_support::pixelsCutFromView(tip), 0);
        clearToasts();
        clock.advance(1000);
        EXPECT_FALSE(page->album());
        EXPECT_EQ(reloadButton() != nullptr, c.reload);
        // Its words (the bar lies over the button's top edge, as the full-view reload view has it).
        if (c.reload) {
            EXPECT_EQ(testing_support::pixelsCutFromView(reloadButton()->titleLabel()), 0);
        }
        if (c.reload) {
            // The fault is lifted before the tap, so the repeated request succeeds. The reload
            // view must then be gone and the album there.
            curated->setFault(peers::CuratedPeer::kAlbum, std::nullopt);
            reloadButton()->sendActions(pf::Control::TouchUpInside);
            ASSERT_TRUE(settled());
            flush();
            EXPECT_TRUE(page->album());
            EXPECT_EQ(reloadButton(), nullptr);
        }
        nav->popToRootViewController(false);
    }
    // A failed further page keeps the rows and the address, so it is offered again.
    curated->setFault(peers::CuratedPeer::kAlbum, std::nullopt);
    curated->setFault(peers::CuratedPeer::kAlbumMore, Reply::withStatus(503));
    clearToasts();
    open();
    // The address is kept before the failing request so that it can be compared afterwards: a
    // failure must not use it up, or the rest of the album could no longer be asked for.
    const QString next = page->nextPage();
    page->downloadMore();
    ASSERT_TRUE(settled());
    EXPECT_EQ(toasts(), QStringList{"网络异常, 请稍后再试"});
    for (GXTipView* tip : shown<GXTipView>()) EXPECT_EQ(testing_support::pixelsCutFromView(tip), 0);
    // The rows stay, under no reload view.
    EXPECT_EQ(reloadButton(), nullptr);
    EXPECT_EQ(page->album()->arrBlock.size(), 4);
    EXPECT_EQ(page->nextPage(), next);
}

TEST_F(GXCullingAlbumControllerTest, TilesOpenTheirLinkWithSourceThree) {
    GXSessionState::setUserCode("10001");
    open();
    struct Case {
        int linkType;
        QString linkid;
        QString screen;  // empty: nothing opens
        QVariantMap values;
    };
    // Each screen gets source "3" and the tile's own id "a1", except the user details, where
    // objectid is the user code. The session's own code 10001 opens the user centre instead,
    // without source or id. Types 7, 8 and 10 open nothing from a tile, though the same numbers
    // open screens through CullingDispatch.
    const Case cases[] = {
        {1, "77", "DynamicDetailController", {{"initpostid", "77"}, {"source", "3"}, {"objectid", "a1"}}},
        {2,
         "8",
         "GXActivityDetailsViewController",
         {{"activityId", "8"}, {"source", "3"}, {"objectid", "a1"}}},
        {3, "12", "GXCullingSubjectController", {{"subjectid", "12"}, {"source", "3"}, {"objectid", "a1"}}},
        {4, "6", "GXCullingAlbumController", {{"cullingid", "6"}, {"source", "3"}, {"objectid", "a1"}}},
        {5, "c9", "GXCircleDetailsViewController", {{"circleId", "c9"}, {"source", "3"}, {"objectid", "a1"}}},
        {6,
         "10002",
         "GXUserDetailsViewController",
         {{"userCode", "10002"}, {"source", "3"}, {"objectid", "10002"}}},
        {6, "10001", "GXUserCenterRootViewController", {{"shouldShowBack", true}}},
        {7, "3", "", {}},
        {8, "3", "", {}},
        {10, "3", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.linkType);
        opened.clear();
        CullingAlbumSquareView tile;
        // In order: link type, display type (1 for text, 2 for a picture), link id, content and
        // the tile's id. The tile stands outside the table; setting the page as its delegate is
        // enough for a tap to reach it.
        tile.setAlbumItem({c.linkType, 1, c.linkid, "text", "a1"});
        tile.setDelegate(page);
        tile.button()->sendActions(pf::Control::TouchUpInside);
        if (c.screen.isEmpty()) {
            EXPECT_TRUE(opened.isEmpty());
            continue;
        }
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.first().first, c.screen);
        EXPECT_EQ(opened.first().second, c.values);
        nav->popToViewController(page, false);
    }
    // Tried apart from the table above because the web page screen is not registered and so is not
    // recorded; it is found on top of the stack instead.
    CullingAlbumSquareView tile;
    tile.setAlbumItem({9, 1, "http://127.0.0.1/web/a.html", "text", "a1"});
    tile.setDelegate(page);
    tile.button()->sendActions(pf::Control::TouchUpInside);
    auto* web = qobject_cast<GXWebviewController*>(nav->topViewController());
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->url(), "http://127.0.0.1/web/a.html");
    GXSessionState::clearUserCode();
}

TEST_F(GXCullingAlbumControllerTest, TilesShowTextOrTheirPicture) {
    // 40 by 30 differs from the 64 by 48 of the fixture's general picture, so the size checked
    // below proves which reply was shown. The address also lies outside that prefix.
    server.reply("GET", "/fs/a.png", pngReply(40, 30, Qt::red));
    const QString picture = server.baseUrl() + "/fs/a.png";
    CullingAlbumSquareView text(QRectF(0, 0, 107, 92));
    text.setAlbumItem({1, 1, "1", "春日校园", "a1"});
    text.layoutIfNeeded();
    EXPECT_EQ(text.labTitle()->text(), "春日校园");
    EXPECT_EQ(text.labTitle()->frame().topLeft(), QPointF(7, 8));
    // The text starts 8 below the top edge, and 92 - 16 = 76 leaves the same 8 free at the bottom.
    EXPECT_LE(text.labTitle()->frame().height(), 92 - 16);

    CullingAlbumSquareView tile(QRectF(0, 0, 107, 92));
    // For display type 2 the content is the picture's address, so it must not appear as a title.
    // Loading starts inside setAlbumItem, which is why isDownloading is already true on the next
    // line.
    tile.setAlbumItem({1, 2, "1", picture, "a2"});
    EXPECT_TRUE(tile.isDownloading());
    ASSERT_TRUE(testing_support::spinUntil([&] { return !tile.isDownloading(); }));
    EXPECT_EQ(tile.ivIcon()->image().pixels().size(), QSize(40, 30));
    EXPECT_TRUE(tile.labTitle()->text().isEmpty());
    // From the cache at once, without a request.
    server.clearRecord();
    CullingAlbumSquareView again(QRectF(0, 0, 107, 92));
    again.setAlbumItem({1, 2, "1", picture, "a3"});
    // Checked without spinning: the picture has to be there when setAlbumItem returns. That relies
    // on the first tile having finished its download, and on the record cleared above so that the
    // count covers this tile alone.
    EXPECT_FALSE(again.isDownloading());
    EXPECT_FALSE(again.ivIcon()->image().isNull());
    EXPECT_EQ(server.requestCount(), 0);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
