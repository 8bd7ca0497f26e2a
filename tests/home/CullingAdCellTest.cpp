// The curated poster banner on the test clock: the strip inset at the sides, dots at the right,
// paging that wraps, drags holding the timer, pictures fetched as their page shows, and leaving
// the table cancelling it all.
#include "HomeTestSupport.h"

#include "headlines/CullingSquareView.h"
#include "home/CullingAdCell.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"

namespace {
namespace CAMPUS_TEST_FILE {

using home_test::pngReply;

QList<GXCullingItem> bannerEntries(int count, const QString& base) {
    QList<GXCullingItem> list;
    for (int i = 0; i < count; ++i) {
        GXCullingItem item;
        item.setCullingType(1);
        item.width = 4;
        item.title = QString("海报%1").arg(i);
        item.setSource("2");
        item.setImageURLString(QString("%1/p%2.png").arg(base).arg(i));
        list.append(item);
    }
    return list;
}

class CullingAdCellTest : public HomeServerTest {
protected:
    void SetUp() override {
        HomeServerTest::SetUp();
        for (int i = 0; i < 3; ++i) server.reply("GET", QString("/p%1.png").arg(i), pngReply(64, 48));
        cell = std::make_unique<CullingAdCell>("cullingad");
        cell->setFrame(QRectF(0, 0, 320, 224));
        cell->layoutIfNeeded();
    }
    void TearDown() override {
        cell.reset();
        flush();
        HomeServerTest::TearDown();
    }
    double offset() const { return cell->scroll()->contentOffset().x(); }

    std::unique_ptr<CullingAdCell> cell;
};

TEST_F(CullingAdCellTest, PostersPageEveryFiveSecondsAndWrapWithTheirDot) {
    EXPECT_FALSE(cell->ivDefault()->isHidden());
    EXPECT_EQ(cell->ivDefault()->frame(), QRectF(5, 0, 310, 224));
    cell->setArrItems(bannerEntries(3, server.baseUrl()));
    EXPECT_TRUE(cell->ivDefault()->isHidden());
    ASSERT_EQ(cell->arrView().size(), 3);
    EXPECT_EQ(cell->scroll()->frame(), QRectF(5, 0, 310, 224));
    EXPECT_EQ(cell->scroll()->contentSize(), QSizeF(930, 224));
    for (CullingSquareView* tile : cell->arrView()) {
        EXPECT_EQ(tile->source(), "1");
        EXPECT_TRUE(tile->needDefaultImage());
        EXPECT_TRUE(tile->isManually());
    }
    // Dots 19 pt apart, the last ending 10 pt before the strip's right edge.
    ASSERT_EQ(cell->arrDot().size(), 3);
    EXPECT_EQ(cell->contailer()->frame(), QRectF(5, 204, 310, 20));
    EXPECT_EQ(cell->arrDot().at(0)->frame(), QRectF(252, 5, 10, 10));
    EXPECT_EQ(cell->arrDot().at(2)->frame(), QRectF(290, 5, 10, 10));
    EXPECT_FALSE(cell->arrDot().at(0)->isUserInteractionEnabled());
    EXPECT_EQ(cell->selectedPage(), 0);
    EXPECT_TRUE(cell->labTitle()->isHidden());

    struct Step {
        qint64 advanceMs;
        double offset;
        int page;
    };
    // Each check a second after the step, once the scroll animation has ended.
    const Step steps[] = {{4000, 0, 0}, {2000, 310, 1}, {5000, 620, 2}, {5000, 0, 0}, {5000, 310, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.offset);
        clock.advance(s.advanceMs);
        EXPECT_EQ(offset(), s.offset);
        EXPECT_EQ(cell->selectedPage(), s.page);
        EXPECT_EQ(cell->labTitle()->text(), QString("海报%1").arg(s.page));
    }
    // A drag holds the timer; the paging resumes 5 s after the finger lifts.
    cell->scrollViewWillBeginDragging(cell->scroll());
    clock.advance(9000);
    EXPECT_EQ(offset(), 310);
    cell->scrollViewDidEndDragging(cell->scroll(), false);
    clock.advance(4900);
    EXPECT_EQ(offset(), 310);
    clock.advance(1000);
    EXPECT_EQ(offset(), 620);
    // New posters start again from the first page.
    cell->setArrItems(bannerEntries(2, server.baseUrl()));
    EXPECT_EQ(offset(), 0);
    EXPECT_EQ(cell->selectedPage(), 0);
    EXPECT_EQ(cell->arrDot().at(1)->frame(), QRectF(290, 5, 10, 10));
}

TEST_F(CullingAdCellTest, OnlyTheFirstPictureIsFetchedUntilAnotherPageShows) {
    cell->setArrItems(bannerEntries(3, server.baseUrl()));
    cell->stopTimer();
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return server.requestCount("/p0.png") == 1 && !cell->arrView()[0]->isDownloading(); }));
    EXPECT_FALSE(cell->arrView()[0]->needsDownload());  // shown from the file now
    EXPECT_TRUE(cell->arrView()[1]->needsDownload());
    EXPECT_EQ(server.requestCount("/p1.png"), 0);
    // Page 1 counts as shown once more than 30 pt of it is in view.
    cell->scroll()->setContentOffset(QPointF(30, 0));
    testing_support::spin();
    EXPECT_EQ(server.requestCount("/p1.png"), 0);
    cell->scroll()->setContentOffset(QPointF(31, 0));
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return server.requestCount("/p1.png") == 1 && !cell->arrView()[1]->isDownloading(); }));
    EXPECT_FALSE(cell->arrView()[1]->needsDownload());
    EXPECT_EQ(server.requestCount("/p2.png"), 0);
}

TEST_F(CullingAdCellTest, LeavingTheTableCancelsDownloadsAndTheTimer) {
    server.reply("GET", "/p0.png", pngReply(64, 48).delay(200));
    auto* host = new pf::View(QRectF(0, 0, 320, 400));
    window->addSubview(host);
    host->addSubview(cell.get());
    cell->setArrItems(bannerEntries(3, server.baseUrl()));
    ASSERT_TRUE(testing_support::spinUntil([&] { return server.requestCount("/p0.png") == 1; }));
    EXPECT_TRUE(cell->arrView()[0]->isDownloading());
    EXPECT_TRUE(cell->isTimerRunning());
    cell->removeFromSuperview();
    EXPECT_FALSE(cell->arrView()[0]->isDownloading());
    EXPECT_FALSE(cell->isTimerRunning());
    clock.advance(6000);
    EXPECT_EQ(offset(), 0);
    // refresh() starts it again; clearRequest() stops both once more.
    cell->refresh();
    EXPECT_TRUE(cell->isTimerRunning());
    cell->clearRequest();
    EXPECT_FALSE(cell->isTimerRunning());
    delete host;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
