// The poster carousel on the test clock: paging and wrapping, dots, snapping, lazy pictures from
// a local file server, cropping and the press mask.
#include "kit/NoticesTestSupport.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/ScrollView.h"
#include "posters/MainAdCell.h"
#include "posters/MainAdDelegate.h"
#include "posters/MainAdView.h"
#include "services/GXFileManager.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QPainter>

namespace {
namespace CAMPUS_TEST_FILE {

peers::HttpTestServer::Reply pngReply(int width = 8, int height = 4, QColor colour = Qt::blue) {
    return peers::HttpTestServer::Reply::raw(testing_support::pngOfColour(width, height, colour),
                                             "image/png");
}

MainAdList posters(int count, const QString& base = {}) {
    MainAdList list;
    for (int i = 0; i < count; ++i) {
        MainAd ad;
        ad.code = QString::number(i);
        if (!base.isEmpty()) ad.fileurl = QString("%1/p%2.png").arg(base).arg(i);
        list.append(ad);
    }
    return list;
}

struct TapRecorder : MainAdDelegate {
    QStringList codes;
    void adSquareViewDidClicked(MainAdView* view) override { codes << view->item().code; }
};

// The file server on the local HTTP server, the file cache emptied between tests.
class MainAdCellTest : public NoticesTest {
protected:
    void SetUp() override {
        NoticesTest::SetUp();
        GXFileManager::clearFileCache();
        GXFileManager::createAllPath();
    }

    MainAdCell cell{QRectF(0, 0, 320, 224)};
    double offset() const { return cell.scroll()->contentOffset().x(); }
};

TEST_F(MainAdCellTest, ThreePostersWrapAfterTheLastWithTheDotFollowing) {
    cell.setArrItems(posters(3));
    ASSERT_EQ(cell.pages().size(), 3);
    EXPECT_EQ(cell.scroll()->contentSize(), QSizeF(960, 224));
    EXPECT_TRUE(cell.ivDefault()->isHidden());
    EXPECT_EQ(cell.dots().first()->frame(), QRectF(147.5, 7.5, 5, 5));  // centred: (320 - 25) / 2
    EXPECT_EQ(cell.selectedDot(), 0);

    struct Step {
        qint64 advanceMs;
        double offset;
        int dot;
    };
    // A step every 5 s; each check a second after the step (the scroll animation has ended).
    const Step steps[] = {{4000, 0, 0}, {2000, 320, 1}, {5000, 640, 2}, {5000, 0, 0}, {5000, 320, 1}};
    for (const Step& s : steps) {
        clock.advance(s.advanceMs);
        SCOPED_TRACE(s.offset);
        EXPECT_EQ(offset(), s.offset);
        EXPECT_EQ(cell.selectedDot(), s.dot);
    }
    // A drag stops the timer; the paging resumes 5 s after the finger lifts.
    cell.scrollViewWillBeginDragging(cell.scroll());
    clock.advance(9000);
    EXPECT_EQ(offset(), 320);
    cell.scrollViewDidEndDragging(cell.scroll(), false);
    clock.advance(4900);
    EXPECT_EQ(offset(), 320);
    clock.advance(1000);
    EXPECT_EQ(offset(), 640);
}

TEST_F(MainAdCellTest, NoPosterOrOneStaysPut) {
    struct Case {
        int posters;
        bool defaultShown;
        int dot;
    };
    for (const Case& c : {Case{0, true, -1}, Case{1, false, 0}}) {
        SCOPED_TRACE(c.posters);
        cell.setArrItems(posters(c.posters));
        EXPECT_EQ(cell.ivDefault()->isHidden(), !c.defaultShown);
        EXPECT_EQ(cell.dots().size(), c.posters);
        EXPECT_EQ(cell.scroll()->contentSize().width(), 320 * c.posters);
        EXPECT_TRUE(cell.isAnimating());  // the timer runs and moves nothing
        clock.advance(16000);
        EXPECT_EQ(offset(), 0);
        EXPECT_EQ(cell.selectedDot(), c.dot);
    }
}

TEST_F(MainAdCellTest, NearestPageMarksTheDotWhileSnappingRoundsUp) {
    cell.setArrItems(posters(4));
    cell.stopAnimating();
    cell.scroll()->setContentOffset(QPointF(384, 0));  // 1.2 pages
    EXPECT_EQ(cell.selectedDot(), 1);
    cell.rectifyScrollView();
    EXPECT_EQ(cell.selectedDot(), 2);
    clock.advance(1000);
    EXPECT_EQ(offset(), 640);
    // Past the last page the snap stops at the last page.
    cell.scroll()->setContentOffset(QPointF(961 - 1, 0));
    cell.rectifyScrollView();
    clock.advance(1000);
    EXPECT_EQ(offset(), 960);
}

TEST_F(MainAdCellTest, PicturesLoadWhenTheirPageComesIntoViewAndFailuresRetryAfterAWait) {
    server.reply("GET", "/p0.png", pngReply());
    server.reply("GET", "/p1.png", pngReply());
    server.replySequence("GET", "/p2.png", {peers::HttpTestServer::Reply::notFound(), pngReply()});
    cell.setArrItems(posters(3, server.baseUrl()));
    cell.stopAnimating();
    ASSERT_TRUE(testing_support::spinUntil([&] { return !cell.pages()[0]->ivIcon()->image().isNull(); }));
    EXPECT_EQ(server.requestCount("/p0.png"), 1);
    EXPECT_EQ(server.requestCount("/p1.png"), 0);

    // Page 1 counts as in view once more than 30 pt of it shows.
    cell.scroll()->setContentOffset(QPointF(29, 0));
    testing_support::spin();
    EXPECT_EQ(server.requestCount("/p1.png"), 0);
    cell.scroll()->setContentOffset(QPointF(31, 0));
    ASSERT_TRUE(testing_support::spinUntil([&] { return !cell.pages()[1]->ivIcon()->image().isNull(); }));
    EXPECT_EQ(server.requestCount("/p1.png"), 1);

    // A failed picture is tried again at a movement that finds it in view once its address has
    // waited: a movement soon after asks nobody.
    cell.scroll()->setContentOffset(QPointF(640, 0));
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return server.requestCount("/p2.png") == 1 && !cell.pages()[2]->isDownloading(); }));
    EXPECT_TRUE(cell.pages()[2]->needsDownload());
    cell.scroll()->setContentOffset(QPointF(639, 0));
    ASSERT_TRUE(testing_support::spinUntil([&] { return !cell.pages()[2]->isDownloading(); }));
    testing_support::spin();
    EXPECT_EQ(server.requestCount("/p2.png"), 1);
    EXPECT_TRUE(cell.pages()[2]->needsDownload());
    clock.advance(30000);
    cell.scroll()->setContentOffset(QPointF(640, 0));
    ASSERT_TRUE(testing_support::spinUntil([&] { return !cell.pages()[2]->ivIcon()->image().isNull(); }));
    EXPECT_EQ(server.requestCount("/p2.png"), 2);

    // Another carousel with the same posters reads them from the file cache.
    MainAdCell again(QRectF(0, 0, 320, 224));
    again.setArrItems(posters(3, server.baseUrl()));
    for (MainAdView* page : again.pages()) EXPECT_FALSE(page->ivIcon()->image().isNull());
    EXPECT_EQ(server.requestCount("/p0.png"), 1);
}

TEST_F(MainAdCellTest, PicturesWithoutAPlainWebAddressNeverDownload) {
    MainAdList list = posters(2);
    list[0].fileurl = "ftp://127.0.0.1/x.png";
    list[1].fileurl = "";
    cell.setArrItems(list);
    cell.downloadIcons();
    for (MainAdView* page : cell.pages()) EXPECT_FALSE(page->isDownloading());
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(MainAdCellTest, PicturesAreCutToThePageNeverStretched) {
    struct Case {
        const char* name;
        QSize image;
        QRect kept;  // the part of the picture that is shown
    };
    // Pages four times as wide as high.
    const Case cases[] = {
        {"twice as wide: central half of the height", {200, 100}, {0, 25, 200, 50}},
        {"same ratio: unchanged", {400, 100}, {0, 0, 400, 100}},
        {"eight times as wide: central half of the width", {800, 100}, {200, 0, 400, 100}},
        {"taller than wide", {100, 200}, {0, 87, 100, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainAdView page(QRectF(0, 0, 400, 100));
        page.layoutSubviews();
        QImage picture(c.image, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QPainter(&picture).fillRect(c.kept, Qt::blue);
        page.configImage(pf::Image(picture, 1));
        const QImage shown = page.ivIcon()->image().pixels();
        EXPECT_EQ(shown.size(), c.kept.size());
        for (QPoint corner : {QPoint(0, 0), QPoint(shown.width() - 1, shown.height() - 1)})
            EXPECT_EQ(QColor(shown.pixel(corner)), QColor(Qt::blue));
    }
}

TEST_F(MainAdCellTest, PressShowsTheMaskAndLiftingReportsThePoster) {
    TapRecorder recorder;
    cell.setDelegate(&recorder);
    cell.setArrItems(posters(2));
    MainAdView* page = cell.pages()[1];
    page->button()->sendActions(pf::Control::TouchDown);
    clock.advance(200);
    EXPECT_EQ(page->ivMask()->alpha(), 1);
    page->button()->sendActions(pf::Control::TouchUpOutside);
    clock.advance(200);
    EXPECT_EQ(page->ivMask()->alpha(), 0);
    EXPECT_TRUE(recorder.codes.isEmpty());
    page->button()->sendActions(pf::Control::TouchDown);
    page->button()->sendActions(pf::Control::TouchUpInside);
    clock.advance(200);
    EXPECT_EQ(page->ivMask()->alpha(), 0);
    EXPECT_EQ(recorder.codes, QStringList{"1"});
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
