// Curated tiles, their rows and the headline page against a local community server: what a tile
// shows by its entry, row widths, the highlight and taps, pictures from the cache or a download,
// the headline's pages with their prefetch, poster rotation, the stored first page and failures.
#include "HeadlinesTestSupport.h"

#include "headlines/CullingCell.h"
#include "headlines/CullingClicking.h"
#include "headlines/CullingSquareView.h"
#include "headlines/GXTouView.h"
#include "kit/GXActivity.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/NSBundleGXExtend.h"
#include "peers/CuratedPeer.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Render.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"

#include <QScopeGuard>
#include <QSemaphore>

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

using headlines_test::pngReply;
using Reply = peers::HttpTestServer::Reply;

// Drives curated tiles, the rows that hold them and the paged headline view, and checks what is
// shown, fetched, stored and reported. The tile tests build their entries with entry() and hand
// them straight to a tile or a row; the page tests let a CuratedPeer answer on the server and go
// through make(), downloadCulling() and idle(). Downloads finish while the event loop turns, so a
// test waits with idle() or spinUntil() before it counts requests or pages. Taps end in this
// recorder, which keeps the entry and the source of one tap at the same index of its two lists.
struct TouTapRecorder : CullingClicking {
    QList<GXCullingItem> items;
    QStringList sources;
    void cullingSquareViewDidClicked(CullingSquareView* view) override {
        items << view->cullingitem();
        sources << view->source();
    }
};

// Sets just the fields that the cases share; the date, author, circle, label and picture stay
// empty unless a test fills them. The width counts quarters of a row, so 4 fills it.
GXCullingItem entry(int type, int width, const QString& title = "标题") {
    GXCullingItem item;
    item.setCullingType(type);
    item.width = width;
    item.title = title;
    item.setSource("2");
    return item;
}

class CullingTileTest : public HeadlinesServerTest {};

TEST_F(CullingTileTest, TextTilesShowTheLinesOfTheirType) {
    struct Case {
        const char* name;
        GXCullingItem item;
        bool circle, date, desc, author;
        QString authorText;
        pf::TextAlignment alignment;
    };
    GXCullingItem post = entry(1, 2);
    post.authorName = "小明";
    post.circleName = "摄影圈";
    // The one entry of width 1, and the one whose title is expected in the centre. It has an
    // author but no circle name, so the circle label must stay hidden.
    GXCullingItem postNoCircle = entry(1, 1);
    postNoCircle.authorName = "小红";
    GXCullingItem activity = entry(2, 2);
    activity.timeString = "12月20日";
    // A live entry without a timeString: with no text to show, the date line must not appear at
    // all.
    GXCullingItem liveNoTime = entry(7, 2);
    GXCullingItem subject = entry(3, 4);
    subject.desc = "编辑推荐";
    const Case cases[] = {
        {"post with circle", post, true, false, false, true, "by 小明", pf::TextAlignment::Left},
        {"narrow post", postNoCircle, false, false, false, true, "by 小红", pf::TextAlignment::Center},
        {"activity", activity, false, true, false, false, {}, pf::TextAlignment::Left},
        {"live without time", liveNoTime, false, false, false, false, {}, pf::TextAlignment::Left},
        {"subject", subject, false, false, true, false, {}, pf::TextAlignment::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CullingSquareView tile(QRectF(0, 0, 160, 120));
        tile.setCullingitem(c.item);
        tile.layoutIfNeeded();
        EXPECT_FALSE(tile.container()->isHidden());
        EXPECT_EQ(tile.labTitle()->text(), c.item.title);
        EXPECT_EQ(!tile.labCircleName()->isHidden(), c.circle);
        // The icon and its label make up one date line: where a date is expected, both must be
        // visible.
        EXPECT_EQ(!tile.ivDate()->isHidden() && !tile.labDate()->isHidden(), c.date);
        EXPECT_EQ(!tile.labDesc()->isHidden(), c.desc);
        EXPECT_EQ(!tile.labAuthor()->isHidden(), c.author);
        // The text is compared only where the label shows; a hidden label may hold anything.
        if (c.author) {
            EXPECT_EQ(tile.labAuthor()->text(), c.authorText);
        }
        EXPECT_EQ(tile.labTitle()->textAlignment(), c.alignment);
        EXPECT_EQ(tile.labTitle()->frame().topLeft(), QPointF(10, 10));
        // These entries carry no picture address, so setting one must not start a download.
        EXPECT_FALSE(tile.isDownloading());
    }
}

TEST_F(CullingTileTest, CornerLabelsAreRedOnPostersOnly) {
    struct Case {
        int width;
        QString label;
        bool shown;
        QColor colour;
    };
    // Width 4 gets the red label and the narrower widths the purple one. The last case has an
    // empty label: it is hidden, yet its colour is set all the same.
    const Case cases[] = {{4, "热", true, QColor(0xff, 0, 0)},
                          {2, "新", true, QColor(0x92, 0x4e, 0xf1)},
                          {1, "", false, QColor(0x92, 0x4e, 0xf1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        GXCullingItem item = entry(3, c.width);
        item.label = c.label;
        CullingSquareView tile(QRectF(0, 0, 320, 224));
        tile.setCullingitem(item);
        tile.layoutIfNeeded();
        EXPECT_EQ(!tile.cornerlabel()->isHidden(), c.shown);
        EXPECT_EQ(tile.cornerlabel()->backgroundColor(), c.colour);
        EXPECT_EQ(tile.cornerlabel()->frame().topLeft(), QPointF(0, 0));
        EXPECT_EQ(tile.cornerlabel()->frame().height(), 12);
    }
}

TEST_F(CullingTileTest, RowsGiveEachTileItsQuartersOfTheWidth) {
    struct Case {
        QList<int> widths;
        double gap;
        QList<QRectF> frames;
    };
    // With a gap, the space stands before, between and after the tiles: four tiles need five gaps,
    // so each is (320 - 5 * 4) / 4 = 75 wide. The second starts at 4 + 75 + 4 = 83 and the last
    // ends at 316, 4 short of the edge. Without a gap a quarter is 80, so the widths 1, 1, 2 start
    // at 0, 80 and 160.
    const Case cases[] = {
        {{4}, 0, {QRectF(0, 0, 320, 66)}},
        {{1, 1, 2}, 0, {QRectF(0, 0, 80, 66), QRectF(80, 0, 80, 66), QRectF(160, 0, 160, 66)}},
        {{1, 1, 1, 1},
         4,
         {QRectF(4, 0, 75, 66), QRectF(83, 0, 75, 66), QRectF(162, 0, 75, 66), QRectF(241, 0, 75, 66)}},
    };
    TouTapRecorder recorder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widths.size());
        CullingCell row("cullingcell");
        row.setFrame(QRectF(0, 0, 320, 66));
        QList<GXCullingItem> items;
        for (int width : c.widths) items << entry(3, width);
        row.setGap(c.gap);
        row.setArrItems(items);
        // The delegate comes after the entries, so the check below also covers tiles that were
        // given their entries before the row had one.
        row.setDelegate(&recorder);
        row.layoutIfNeeded();
        ASSERT_EQ(row.arrViews().size(), c.frames.size());
        for (int i = 0; i < c.frames.size(); ++i) {
            EXPECT_EQ(row.arrViews()[i]->frame(), c.frames[i]);
            EXPECT_EQ(row.arrViews()[i]->delegate(), &recorder);
            EXPECT_EQ(row.arrViews()[i]->source(), "2");
        }
    }
    // New entries replace the tiles.
    CullingCell row("cullingcell");
    row.setArrItems({entry(3, 2), entry(3, 2)});
    // A QPointer turns null when its object is destroyed, so the check after flush() tells that
    // the old tile was deleted and not merely taken out of the row.
    QPointer<CullingSquareView> old = row.arrViews().first();
    row.setArrItems({entry(3, 4)});
    flush();
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(row.arrViews().size(), 1);
}

TEST_F(CullingTileTest, PressShowsTheHighlightAndOnlyATapInsideOpens) {
    TouTapRecorder recorder;
    CullingSquareView tile(QRectF(0, 0, 160, 120));
    GXCullingItem item = entry(1, 2);
    item.itemid = "i7";
    tile.setCullingitem(item);
    tile.setSource("2");
    tile.setDelegate(&recorder);
    tile.button()->sendActions(pf::Control::TouchDown);
    // The highlight fades on the test clock; its alpha is read only after 200 ms, when the fade
    // has ended.
    clock.advance(200);
    EXPECT_EQ(tile.ivMask()->alpha(), 1);
    // Lifting the finger outside takes the highlight away but must not reach the delegate.
    tile.button()->sendActions(pf::Control::TouchUpOutside);
    clock.advance(200);
    EXPECT_EQ(tile.ivMask()->alpha(), 0);
    EXPECT_TRUE(recorder.items.isEmpty());
    // Press and release follow each other without a clock step, so the fade out starts before the
    // fade in has run; the highlight must still end at 0.
    tile.button()->sendActions(pf::Control::TouchDown);
    tile.button()->sendActions(pf::Control::TouchUpInside);
    clock.advance(200);
    EXPECT_EQ(tile.ivMask()->alpha(), 0);
    ASSERT_EQ(recorder.items.size(), 1);
    EXPECT_EQ(recorder.items.first().statisticsObjectId(), "i7");
    EXPECT_EQ(recorder.sources, QStringList{"2"});
}

TEST_F(CullingTileTest, PicturesComeFromTheEntryTheCacheOrADownloadAndAreCut) {
    server.reply("GET", "/fs/wide.png", pngReply(400, 100, Qt::red));
    server.reply("GET", "/fs/tall.png", pngReply(100, 400, Qt::green));
    server.reply("GET", "/fs/missing.png", Reply::notFound());
    struct Case {
        const char* name;
        QString address;
        bool preset;
        int requests;
        QSize shown;  // pixels of the picture shown; empty: none
    };
    const QString base = server.baseUrl();
    // The tile is 160 by 80, so a download is cut to 2:1. 400x100 is too wide: the height stays
    // 100 and the width becomes 200. 100x400 is too tall: the width stays 100 and the height
    // becomes 50. The preset 30x20 picture is shown uncut, and a size of 0x0 stands for no
    // picture.
    const Case cases[] = {
        {"preset picture", "image", true, 0, QSize(30, 20)},
        {"wider picture cut at the sides", base + "/fs/wide.png", false, 1, QSize(200, 100)},
        {"taller picture cut at top and bottom", base + "/fs/tall.png", false, 1, QSize(100, 50)},
        {"failed download", base + "/fs/missing.png", false, 1, QSize(0, 0)},
        {"no http address", "ftp://127.0.0.1/x.png", false, 0, QSize(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The request count is per case: without this, the wide picture's request would be counted
        // again for the tall one.
        server.clearRecord();
        GXCullingItem item = entry(1, 2);
        item.setImageURLString(c.address);
        if (c.preset) {
            QImage pixels(30, 20, QImage::Format_RGB32);
            pixels.fill(Qt::yellow);
            item.image = pf::Image(pixels);
        }
        CullingSquareView tile(QRectF(0, 0, 160, 80));
        tile.setCullingitem(item);
        // An entry with a picture address hides the text lines from the start, also in the cases
        // where no picture arrives in the end.
        EXPECT_TRUE(tile.container()->isHidden());
        EXPECT_TRUE(testing_support::spinUntil([&] { return !tile.isDownloading(); }));
        EXPECT_EQ(server.requestCount(), c.requests);
        EXPECT_EQ(tile.ivIcon()->image().pixels().size(), c.shown);
        EXPECT_FALSE(tile.activity()->isAnimating());
    }
    // Once downloaded, a new tile for the address shows the picture at once.
    server.clearRecord();
    GXCullingItem cached = entry(1, 2);
    cached.setImageURLString(base + "/fs/wide.png");
    CullingSquareView tile(QRectF(0, 0, 160, 80));
    tile.setCullingitem(cached);
    // The loop does not turn between setCullingitem() and these checks, so the picture must be
    // read from the file within that call. It is cut to 200x100 like the downloaded one.
    EXPECT_FALSE(tile.isDownloading());
    EXPECT_EQ(tile.ivIcon()->image().pixels().size(), QSize(200, 100));
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(CullingTileTest, ATileLeavingTheRowHearsNothingOfItsDownload) {
    // The picture's answer waits until the test has seen the tile leave (at most 30 s): an answer
    // arriving while the loop turns would end the download before the tile leaves.
    auto answer = std::make_shared<QSemaphore>();
    // A failed ASSERT leaves the test early; the guard then still frees the handler, which would
    // otherwise wait out its 30 s. On the normal path it adds a second permit that nobody takes.
    // The handler shares ownership of the semaphore, so it can outlast the test body.
    const auto releaseAnswer = qScopeGuard([answer] { answer->release(); });
    server.handle("GET", "/fs/slow.png", [answer](const auto&) {
        answer->tryAcquire(1, 30000);
        return pngReply();
    });
    GXCullingItem item = entry(1, 2);
    item.setImageURLString(server.baseUrl() + "/fs/slow.png");
    auto row = std::make_unique<CullingCell>("cullingcell");
    row->setArrItems({item});
    CullingSquareView* tile = row->arrViews().first();
    // The tile may leave only once the server has the request; otherwise the test would cover a
    // download that never began.
    ASSERT_TRUE(testing_support::spinUntil([&] { return server.requestCount("/fs/slow.png") == 1; }));
    EXPECT_TRUE(tile->isDownloading());
    tile->removeFromSuperview();
    // Leaving ends the download for the tile at once: no loop turn lies between the removal and
    // this check.
    EXPECT_FALSE(tile->isDownloading());
    EXPECT_FALSE(tile->activity()->isAnimating());
    answer->release();
    // The picture still lands in the cache, for the next tile of that address; this one shows nothing.
    EXPECT_TRUE(
        testing_support::spinUntil([&] { return GXFileManager::isFileExist(QUrl(item.imageURLString())); }));
    // Gives a late callback the chance to run, so that the empty picture below proves the tile no
    // longer listens.
    flush();
    EXPECT_TRUE(tile->ivIcon()->image().isNull());
    // The row still lists the tile it made: the row goes first.
    row.reset();
    // Once taken out of its superview, the tile is no longer deleted along with the row, so the
    // test has to do it.
    delete tile;
}

class GXTouViewTest : public HeadlinesServerTest {
protected:
    void SetUp() override {
        HeadlinesServerTest::SetUp();
        curated = std::make_unique<peers::CuratedPeer>(server.baseUrl() + "/fs/culling");
        curated->install(server);
        // Answers any picture address under this prefix, the same one the peer was given above, so
        // tiles find their pictures without a reply for each.
        server.handlePrefix("GET", "/fs/culling/",
                            [](const auto&) { return pngReply(64, 48, QColor(0x7a, 0x85, 0xaa)); });
        // The defaults are shared by all tests and a loaded first page is stored in them, so both
        // keys are removed to start without pages from an earlier test.
        pf::UserDefaults::standardUserDefaults().removeObjectForKey(GXTouView::kStoreKey);
        pf::UserDefaults::standardUserDefaults().removeObjectForKey(GXTouView::kStoreVersionKey);
        host = new pf::View(QRectF(0, 0, 320, 400));
        window->addSubview(host);
    }
    void TearDown() override {
        // The views under host go first, while the peer and the server they load from still exist.
        delete host;
        curated.reset();
        HeadlinesServerTest::TearDown();
    }
    // Builds the view inside host, which owns it; a test may delete it earlier. The layout runs
    // here because scrollToPage() needs the table's height.
    GXTouView* make() {
        auto* view = new GXTouView(host->bounds());
        host->addSubview(view);
        view->setDelegate(&recorder);
        view->layoutIfNeeded();
        return view;
    }
    // Waits for the first page, the next page and the activity counter together: a first page that
    // arrives starts the next one, so a single flag could look finished in between. Returns false
    // when the wait runs out, hence the ASSERT_TRUE around the calls.
    static bool idle(GXTouView* view) {
        return testing_support::spinUntil([view] {
            return !view->isLoadingFirstPage() && !view->didTrigPullUp() && GXActivity::counter() == 0;
        });
    }
    // Takes the tips out of their superview at once and leaves deleting them to the loop, which
    // flush() turns. Without this, a toast from one case would be counted in the next, where
    // exactly one is expected.
    void clearToasts() {
        for (GXTipView* tip : shown<GXTipView>()) {
            tip->removeFromSuperview();
            tip->deleteLater();
        }
        flush();
    }
    // Gives one id for each page in page order, with "-" where the page's poster has no id, as the
    // placeholder has none.
    static QStringList posterIds(GXTouView* view) {
        QStringList ids;
        for (const auto& page : view->pageList())
            ids << (page.poster.posterid.isEmpty() ? "-" : page.poster.posterid);
        return ids;
    }
    // One page is exactly as high as the table, so page 2 of a 400 pt table starts at 800.
    // Changing the offset is what makes the view fetch ahead; call idle() afterwards.
    void scrollToPage(GXTouView* view, int page) {
        pf::TableView* table = view->DataTable()->table();
        table->setContentOffset(QPointF(0, page * table->frame().height()));
    }

    std::unique_ptr<peers::CuratedPeer> curated;
    pf::View* host = nullptr;
    TouTapRecorder recorder;
};

TEST_F(GXTouViewTest, TheFirstPageFetchesTheSecondAndScrollingKeepsOnePageAhead) {
    GXTouView* view = make();
    view->downloadCulling();
    // Asked again while the first request is still under way, the view must not send another: the
    // count below stays 1.
    view->downloadCulling();  // one first page at a time
    ASSERT_TRUE(idle(view));
    EXPECT_EQ(server.requestCount(peers::CuratedPeer::kHeadline), 1);
    EXPECT_EQ(server.requests(peers::CuratedPeer::kHeadline).first().formFields,
              (peers::FieldList{{"isNewImg", "1"}}));
    // The second page came at once.
    EXPECT_EQ(server.requestCount(peers::CuratedPeer::kHeadlineMore), 1);
    ASSERT_EQ(view->pageList().size(), 2);
    EXPECT_EQ(posterIds(view), (QStringList{"p1", "p2"}));
    // The posters come as a list of their own, so there are already three although only two pages
    // are loaded; later pages draw on it.
    EXPECT_EQ(view->postArray().size(), 3);
    EXPECT_EQ(view->pageList().first().rows.size(), peers::CuratedPeer::kRowsPerPage);
    EXPECT_EQ(view->pageList().first().rows.first().first().source(), "2");

    // Rows: the poster, then three rows sharing the rest of the list.
    pf::TableView* table = view->DataTable()->table();
    EXPECT_EQ(table->rectForRow({0, 0}).height(), 224);
    // The poster takes 224 of the 400 pt, which leaves 176 for three rows, about 58.67 each; the
    // fraction is why the check allows a tolerance.
    EXPECT_NEAR(table->rectForRow({0, 1}).height(), (400 - 224) / 3.0, 0.01);
    EXPECT_TRUE(table->isPagingEnabled());
    EXPECT_GE(table->contentSize().height(), 405);

    // Scrolling onto the last page loaded fetches the third, the last one.
    scrollToPage(view, 1);
    ASSERT_TRUE(idle(view));
    EXPECT_EQ(server.requestCount(peers::CuratedPeer::kHeadlineMore), 2);
    EXPECT_EQ(posterIds(view), (QStringList{"p1", "p2", "p3"}));
    // An empty nextPage marks the end: moving onto the last page must send no further request, so
    // the count stays at 2.
    EXPECT_TRUE(view->nextPage().isEmpty());
    scrollToPage(view, 2);
    ASSERT_TRUE(idle(view));
    EXPECT_EQ(server.requestCount(peers::CuratedPeer::kHeadlineMore), 2);
    {
        // The rows lay their tiles out on the loop; the pictures come from the file server.
        flush();
        // idle() watches the pages, not the pictures of single tiles, so the screenshot needs its
        // own wait for the visible ones.
        ASSERT_TRUE(testing_support::spinUntil([&] {
            for (pf::TableViewCell* cell : view->DataTable()->table()->visibleCells())
                for (CullingSquareView* tile : qobject_cast<CullingCell*>(cell)->arrViews())
                    if (tile->isDownloading()) return false;
            return true;
        }));
        const QImage shot = pf::Render::toImage(view, 1);
        EXPECT_FALSE(pf::Render::isBlank(shot));
        headlines_test::keepShot(shot, "headline");
    }
}

TEST_F(GXTouViewTest, LaterPagesTakeThePostersInTurnOrThePlaceholder) {
    struct Case {
        int posters;
        QStringList ids;
    };
    // A page takes the poster at its index modulo the number of posters. With two posters, page 2
    // gives 2 % 2 = 0, so p1 again, and page 5 gives 1, so p2. With none there is nothing to take
    // turns with, and each page gets the placeholder.
    const Case cases[] = {{3, {"p1", "p2", "p3", "p1", "p2", "p3"}},
                          {2, {"p1", "p2", "p1", "p2", "p1", "p2"}},
                          {0, {"-", "-", "-", "-", "-", "-"}}};
    curated->setHeadlinePages(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.posters);
        curated->setPosterCount(c.posters);
        GXTouView* view = make();
        view->downloadCulling();
        ASSERT_TRUE(idle(view));
        // The first download already brought pages 0 and 1, so scrolling to page n loads page n +
        // 1; the last step, onto page 5, finds nothing left to load.
        for (int page = 1; page < 6; ++page) {
            scrollToPage(view, page);
            ASSERT_TRUE(idle(view));
        }
        EXPECT_EQ(posterIds(view), c.ids);
        // The placeholder has no id but does carry a picture, so the page does not look empty.
        if (c.posters == 0) {
            EXPECT_FALSE(view->pageList().first().poster.image.isNull());
        }
        delete view;
    }
}

TEST_F(GXTouViewTest, FailuresToastOnceAndKeepThePages) {
    GXTouView* view = make();
    view->downloadCulling();
    ASSERT_TRUE(idle(view));
    ASSERT_EQ(view->pageList().size(), 2);
    struct Case {
        const char* name;
        Reply reply;
    };
    // Three layers can fail: the envelope reports a refusal, the HTTP status is an error, or the
    // body is no envelope at all. All must lead to the same result.
    const Case cases[] = {{"refused", Reply::envelope(0, 0, "busy")},
                          {"server error", Reply::withStatus(500)},
                          {"no envelope", Reply::raw("<html/>", "text/html")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearToasts();
        curated->setFault(peers::CuratedPeer::kHeadline, c.reply);
        view->DataTable()->table()->setContentOffset({0, 0});
        view->downloadCulling();
        ASSERT_TRUE(idle(view));
        // Comparing the whole list also rules out a second toast. The text is the view's own; the
        // server's "busy" is not shown.
        EXPECT_EQ(toasts(), QStringList{"网络异常, 请稍后再试"});
        EXPECT_EQ(view->pageList().size(), 2);
        EXPECT_FALSE(view->isLoadingFirstPage());
    }
    // A failed next page lets the next scroll try again.
    curated->setFault(peers::CuratedPeer::kHeadline, std::nullopt);
    // Now the first page succeeds and only its follow-up fails. The fresh first page replaces the
    // two old ones, so a single page is left.
    curated->setFault(peers::CuratedPeer::kHeadlineMore, Reply::withStatus(503));
    clearToasts();
    server.clearRecord();
    view->downloadCulling();
    ASSERT_TRUE(idle(view));
    EXPECT_EQ(view->pageList().size(), 1);
    EXPECT_EQ(toasts(), QStringList{"网络异常, 请稍后再试"});
    curated->setFault(peers::CuratedPeer::kHeadlineMore, std::nullopt);
    // Called directly here in place of a scroll; it must not be blocked by the failure before it.
    view->loadNextInAdvance(false);
    ASSERT_TRUE(idle(view));
    // Two requests since clearRecord(): the prefetch that failed and this repeat.
    EXPECT_EQ(server.requestCount(peers::CuratedPeer::kHeadlineMore), 2);
    EXPECT_EQ(view->pageList().size(), 2);
}

TEST_F(GXTouViewTest, TheStoredFirstPageShowsOnlyForTheSameVersion) {
    {
        // This view only fills the store; it is deleted so that the views below can take their
        // pages from nowhere but the defaults.
        GXTouView* view = make();
        view->downloadCulling();
        ASSERT_TRUE(idle(view));
        delete view;
    }
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    // Two pages were loaded by now, but only the first is stored.
    ASSERT_EQ(defaults.objectForKey(GXTouView::kStoreKey).toList().size(), 1);
    EXPECT_EQ(defaults.objectForKey(GXTouView::kStoreVersionKey).toString(), NSBundleGXExtend::appVersion());

    struct Case {
        const char* name;
        QString version;
        int pagesBeforeReply;
        bool storeKept;
    };
    // A matching version shows the stored page before any reply; another version shows nothing and
    // has the stored list removed.
    const Case cases[] = {{"same version", NSBundleGXExtend::appVersion(), 1, true},
                          {"another version", "0.0.1-old", 0, false}};
    const QVariant stored = defaults.objectForKey(GXTouView::kStoreKey);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, since loading under another version removes it.
        defaults.setObject(stored, GXTouView::kStoreKey);
        defaults.setObject(c.version, GXTouView::kStoreVersionKey);
        // With the download failing, a page seen in this case can only come from the store.
        curated->setFault(peers::CuratedPeer::kHeadline, Reply::withStatus(500));
        GXTouView* view = make();
        view->loadData();
        // Read straight after loadData(), before the loop turns: the stored page has to be there
        // without waiting for the server.
        EXPECT_EQ(view->pageList().size(), c.pagesBeforeReply);
        EXPECT_EQ(defaults.objectForKey(GXTouView::kStoreKey).isValid(), c.storeKept);
        if (c.pagesBeforeReply) {
            EXPECT_EQ(view->pageList().first().poster.posterid, "p1");
        }
        ASSERT_TRUE(idle(view));
        // Stored posters are not counted, so a later loadData still downloads.
        EXPECT_TRUE(view->postArray().isEmpty());
        delete view;
    }
    // A stored list of bare rows (the curated list screen's form) is not read as pages.
    // (The inner list is wrapped: some compilers take a braced list of one list for a copy of it.)
    defaults.setObject(QVariantList{QVariant(QVariantList{entry(3, 4).archived()})}, GXTouView::kStoreKey);
    // The version matches, so only the shape of the list can be the reason for not reading it.
    defaults.setObject(NSBundleGXExtend::appVersion(), GXTouView::kStoreVersionKey);
    GXTouView* view = make();
    view->loadLocalData();
    EXPECT_TRUE(view->pageList().isEmpty());
}

TEST_F(GXTouViewTest, TapsOnPostersAndTilesReachTheHostWithTheirSource) {
    GXTouView* view = make();
    view->downloadCulling();
    ASSERT_TRUE(idle(view));
    pf::TableView* table = view->DataTable()->table();
    // cellForRow() needs cells that exist, so the table is laid out first.
    table->layoutIfNeeded();
    auto* posterRow = qobject_cast<CullingCell*>(table->cellForRow({0, 0}));
    auto* tileRow = qobject_cast<CullingCell*>(table->cellForRow({0, 1}));
    ASSERT_TRUE(posterRow && tileRow);
    EXPECT_EQ(posterRow->reuseIdentifier(), "postercell");
    EXPECT_EQ(tileRow->reuseIdentifier(), "cullingcell");
    // A TouchUpInside alone counts as a tap; no TouchDown has to come before it.
    posterRow->arrViews().first()->button()->sendActions(pf::Control::TouchUpInside);
    tileRow->arrViews().first()->button()->sendActions(pf::Control::TouchUpInside);
    ASSERT_EQ(recorder.items.size(), 2);
    // The source tells the host where the tap came from: "1" for the poster, "2" for a tile in the
    // rows below.
    EXPECT_EQ(recorder.sources, (QStringList{"1", "2"}));
    // For a poster, statisticsObjectId() gives the poster's id; for a tile, the itemid of its
    // entry.
    EXPECT_EQ(recorder.items[0].statisticsObjectId(), "p1");
    EXPECT_EQ(recorder.items[1].statisticsObjectId(), view->pageList().first().rows.first().first().itemid);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
