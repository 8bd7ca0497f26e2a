/*
 * Tests a pull-to-refresh table by dragging it through chosen offsets and counting what its
 * delegate is then asked to load. A drag goes to the inner table, its scrolling makes the list
 * call the delegate, and the delegate's bool answer decides whether a load-more counts as running.
 * That state lasts until pullRefreshTableViewDidFinishedLoading is called, so a test has to finish
 * one load before it can expect the next. Further tests cover the footer, the delegate's default
 * answers, row deletion and rendering. The sound log and the network status are shared objects,
 * reset before each test.
 */
#include "kit/GXManualLoadMoreView.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "kit/RefreshTableHeaderView.h"
#include "platform/Button.h"
#include "platform/NotificationCenter.h"
#include "platform/Reachability.h"
#include "platform/Render.h"
#include "platform/SystemSound.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

constexpr double kRowHeight = 44;
constexpr double kListHeight = 400;

// A paged screen: rows of 44 points, and it records what it is asked to load.
class Screen final : public GXPullRefreshTableViewDelegate {
public:
    // With 44-point rows, 20 of them give 880 points of content in a 400-point list, so there is
    // room to scroll. A changed count reaches the table at its next reload.
    int rows = 20;
    // The answer to both load-more calls: true means a load has started and the list stays in its
    // loading state, false leaves it idle.
    bool answersLoadMore = true;
    int downs = 0, ups = 0, manuals = 0;

    int numberOfRows(pf::TableView*, int) override { return rows; }
    double heightForRow(pf::TableView*, const pf::IndexPath&) override { return kRowHeight; }
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) override { ++downs; }
    bool pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) override {
        // Counted before answering, so a refused load-more still shows that the screen was asked.
        ++ups;
        return answersLoadMore;
    }
    bool pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView*) override {
        ++manuals;
        return answersLoadMore;
    }
};

// Holds one list with a Screen as its delegate, already reloaded, so a test can drag at once.
// Tests that need other answers put a delegate of their own in its place.
class GXPullRefreshTableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shared sound log and network status outlive a test; without these resets the sound
        // counts and a NotReachable status would carry over into the next one.
        pf::SystemSound::resetForTesting();
        pf::Reachability::resetForTesting();
        list = std::make_unique<GXPullRefreshTableView>(QRectF(0, 0, 320, kListHeight));
        list->setDelegate(&screen);
        list->reloadTableViewData();
    }
    // Runs after the test body, when a delegate local to that body is already destroyed. A test
    // that installs one must therefore replace or clear it itself before it returns.
    void TearDown() override { list->setDelegate(nullptr); }

    // A finger drag through the offsets, then a release.
    void drag(std::initializer_list<double> offsets) {
        auto* table = list->table();
        table->beginDragForTesting();
        // Each offset is a move of its own within one drag, so a single drag can cross a threshold
        // and go further, as {481, 520} does. Negative offsets pull the content down past its top.
        for (double y : offsets) table->dragToForTesting(QPointF(0, y));
        table->endDragForTesting(false);
    }
    int sounds() const { return int(pf::SystemSound::shared().requests().size()); }
    // The offset at which the last row touches the bottom edge: 20 * 44 - 400 = 480. It ignores a
    // footer inside the table and turns negative when the rows don't fill the list.
    double endOffset() const { return screen.rows * kRowHeight - kListHeight; }

    testing_support::ManualClock clock;
    Screen screen;
    // Declared after the clock and the screen, so it is destroyed before both of them.
    std::unique_ptr<GXPullRefreshTableView> list;
};

TEST_F(GXPullRefreshTableViewTest, ScrollingBeyondTheEndLoadsMoreOnceUntilFinished) {
    // Exactly 480, the boundary itself; the next drag passes it at 481 and again at 520, and the
    // two moves together must count as one load.
    drag({endOffset()});
    EXPECT_EQ(screen.ups, 0) << "reaching the end is not beyond it";
    drag({endOffset() + 1, endOffset() + 40});
    EXPECT_EQ(screen.ups, 1);
    EXPECT_TRUE(list->isLoadingMore());
    EXPECT_EQ(list->viewLoadMore()->state(), GXManualLoadMoreView::Normal)
        << "automatic load keeps the footer";
    // The first load has not been finished yet, so going beyond the end again must not ask the
    // screen a second time.
    drag({endOffset() + 60});
    EXPECT_EQ(screen.ups, 1);

    list->pullRefreshTableViewDidFinishedLoading();
    EXPECT_FALSE(list->isLoadingMore());
    drag({endOffset() + 10});
    EXPECT_EQ(screen.ups, 2);
}

TEST_F(GXPullRefreshTableViewTest, LoadMoreNeverStartsWhenItShouldNot) {
    struct Case {
        const char* name;
        int rows;
        bool loadMoreEnabled;
        bool autoLoadMore;
    };
    // The first two cases have 220 and 396 points of content, 396 being the largest whole-row
    // height below 400. The last two scroll well past the end at 480, so there the switch alone
    // holds the load back.
    const Case cases[] = {
        {"content shorter than the table", 5, true, true},
        {"content just shorter than the table", 9, true, true},
        {"load-more switched off", 20, false, true},
        {"automatic load-more switched off", 20, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning in place clears the counters and keeps the object's address, so the list's
        // delegate pointer stays valid.
        screen = Screen();
        screen.rows = c.rows;
        // The reload has to come before the switches are set, because it turns automatic load-more
        // on again and would undo the last case.
        list->reloadTableViewData();
        list->setLoadMoreEnabled(c.loadMoreEnabled);
        list->setAutoLoadMoreEnabed(c.autoLoadMore);
        drag({100, 500, 2000});
        EXPECT_EQ(screen.ups, 0);
        EXPECT_FALSE(list->isLoadingMore());
    }
    // The next reload turns automatic load-more on again.
    list->reloadTableViewData();
    // The last case left the switch off, so true here can only come from the reload just above.
    EXPECT_TRUE(list->isAutoLoadingMore());
}

TEST_F(GXPullRefreshTableViewTest, ScreenThatDoesNotLoadMoreLeavesTheListIdle) {
    screen.answersLoadMore = false;
    drag({endOffset() + 10});
    EXPECT_EQ(screen.ups, 1);
    EXPECT_FALSE(list->isLoadingMore());
}

TEST_F(GXPullRefreshTableViewTest, PullDownRefreshesUntilTheScreenFinishes) {
    drag({-70});
    EXPECT_EQ(screen.downs, 1);
    EXPECT_TRUE(list->isLoadingLatest());
    EXPECT_EQ(list->viewPullDown()->state(), RefreshTableHeaderView::Loading);
    drag({-90});
    EXPECT_EQ(screen.downs, 1) << "a second pull while the first loads starts nothing";
    clock.advance(3000);
    list->pullRefreshTableViewDidFinishedLoading();
    EXPECT_FALSE(list->isLoadingLatest());
    EXPECT_EQ(list->viewPullDown()->state(), RefreshTableHeaderView::Normal);
    EXPECT_EQ(list->table()->contentInset().top, 0);
    EXPECT_EQ(sounds(), 1);
}

// The safety finish belongs to a running pull-down only: a drag that starts no refresh, or a
// refresh that the screen finished, must not reset the list or play the sound 10 s later.
TEST_F(GXPullRefreshTableViewTest, SafetyFinishOnlyEndsAPullDownThatNobodyFinished) {
    // A pull of 30 points is too short to start a refresh, while the 70 points used further down
    // are enough.
    drag({-30});
    drag({endOffset() + 10});
    ASSERT_TRUE(list->isLoadingMore());
    EXPECT_FALSE(list->isSafetyFinishScheduled());
    // Longer than the 10 s time-out, so a safety finish wrongly left over from either drag would
    // have fired by now.
    clock.advance(11000);
    EXPECT_EQ(sounds(), 0);
    EXPECT_TRUE(list->isLoadingMore()) << "a load-more has no time-out";
    list->pullRefreshTableViewDidFinishedLoading();

    drag({-70});
    EXPECT_TRUE(list->isSafetyFinishScheduled());
    clock.advance(2000);
    list->pullRefreshTableViewDidFinishedLoading();
    EXPECT_FALSE(list->isSafetyFinishScheduled());
    clock.advance(11000);
    // The one sound comes from the screen's own finish after 2 s. The clock now stands 13 s after
    // the pull, so a safety finish that had not been cancelled would have added a second.
    EXPECT_EQ(sounds(), 1);

    drag({-70});
    // The two advances pin the time-out to exactly 10000 ms: still loading at 9999, finished one
    // millisecond later.
    clock.advance(9999);
    EXPECT_TRUE(list->isLoadingLatest());
    clock.advance(1);
    EXPECT_FALSE(list->isLoadingLatest());
    EXPECT_EQ(list->viewPullDown()->state(), RefreshTableHeaderView::Normal);
    EXPECT_EQ(sounds(), 2);
    list->pullRefreshTableViewDidFinishedLoading();
    EXPECT_EQ(sounds(), 2) << "a late reply does not finish the pull-down twice";
}

TEST_F(GXPullRefreshTableViewTest, PullDownOffLeavesTheHeaderAlone) {
    list->setPullDownEnabled(false);
    drag({-100});
    EXPECT_EQ(screen.downs, 0);
    EXPECT_TRUE(list->viewPullDown()->isHidden());
}

TEST_F(GXPullRefreshTableViewTest, FooterTapLoadsOnlyWhenTheNetworkIsReachable) {
    pf::Reachability::shared().setStatusForTesting(pf::Reachability::NetworkStatus::NotReachable);
    // Without a network the tap ends before the screen is asked, which is why the manual count
    // stays at 0.
    list->loadMoreClicked();
    EXPECT_EQ(screen.manuals, 0);
    EXPECT_FALSE(list->isLoadingMore());

    pf::Reachability::shared().setStatusForTesting(pf::Reachability::NetworkStatus::ReachableViaWiFi);
    list->loadMoreClicked();
    EXPECT_EQ(screen.manuals, 1);
    EXPECT_TRUE(list->isLoadingMore());
    EXPECT_EQ(list->viewLoadMore()->state(), GXManualLoadMoreView::Loading);
    EXPECT_FALSE(list->viewLoadMore()->button()->isUserInteractionEnabled());
    list->pullRefreshTableViewDidFinishedLoading();
    EXPECT_EQ(list->viewLoadMore()->state(), GXManualLoadMoreView::Normal);

    // The screen is asked but declines, so the footer must return to Normal instead of staying in
    // Loading with its button disabled.
    screen.answersLoadMore = false;
    list->loadMoreClicked();
    EXPECT_FALSE(list->isLoadingMore());
    EXPECT_EQ(list->viewLoadMore()->state(), GXManualLoadMoreView::Normal);
}

TEST_F(GXPullRefreshTableViewTest, FooterPlacedByAScreenSitsBelowTheRowsUntilTheNextReload) {
    auto* footer = list->viewLoadMore();
    list->table()->addSubview(footer);
    list->relayViewLoadMore();
    // The footer starts where the rows end, at 880, and its 42 points are added to the content
    // size, giving 922.
    EXPECT_EQ(footer->frame().y(), screen.rows * kRowHeight);
    EXPECT_EQ(list->table()->contentSize().height(), screen.rows * kRowHeight + 42);
    // A layout pass must not shrink the content back to the height of the rows, or the footer
    // could not be scrolled into view.
    list->table()->layoutIfNeeded();
    EXPECT_EQ(list->table()->contentSize().height(), screen.rows * kRowHeight + 42);

    pf::NotificationCenter::defaultCenter().postNotificationName(
        QString::fromLatin1(pf::Reachability::kChangedNotification));
    EXPECT_EQ(footer->superview(), nullptr) << "a change of network takes the footer out";
    EXPECT_EQ(list->table()->contentSize().height(), screen.rows * kRowHeight);
}

TEST_F(GXPullRefreshTableViewTest, FooterTitlesAndIndentation) {
    // The values 3 and -1 stand for unknown states, which fall back to the title of state 0.
    for (auto [state, title] : std::vector<std::pair<int, const char*>>{{0, "点击查看更多"},
                                                                        {1, "正在加载"},
                                                                        {2, "没有更多了"},
                                                                        {3, "点击查看更多"},
                                                                        {-1, "点击查看更多"}}) {
        EXPECT_EQ(GXManualLoadMoreView::titleForState(state), QString::fromUtf8(title)) << state;
    }
    GXManualLoadMoreView footer(QRectF(0, 0, 320, 42));
    footer.setIndentationWidth(200);
    // A width of 200 is too large for this 320-point footer and is cut to 140.
    EXPECT_EQ(footer.indentationWidth(), 140);
    footer.setState(GXManualLoadMoreView::NoMore);
    EXPECT_FALSE(footer.button()->isUserInteractionEnabled());
}

TEST_F(GXPullRefreshTableViewTest, TheDelegateIsTheTablesOwnAndAnswersWithTheDefaults) {
    // Overrides a single method, so the other answers checked below are the base class's defaults.
    struct Mover final : GXPullRefreshTableViewDelegate {
        bool canMoveRow(pf::TableView*, const pf::IndexPath&) override { return true; }
    } mover;
    list->setDelegate(&mover);
    pf::TableView* t = list->table();
    EXPECT_EQ(t->dataSource(), &mover);
    EXPECT_EQ(t->delegate(), &mover);
    EXPECT_EQ(mover.numberOfRows(t, 0), 0);
    EXPECT_EQ(mover.heightForRow(t, {0, 0}), 0);
    EXPECT_TRUE(mover.canMoveRow(t, {0, 0}));
    // The caller owns the returned cell here, since no table has taken it; the smart pointer frees
    // it.
    std::unique_ptr<pf::TableViewCell> cell(mover.cellForRow(t, {0, 0}));
    EXPECT_EQ(cell->reuseIdentifier(), QStringLiteral("nilcell"));
    EXPECT_EQ(mover.sectionForSectionIndexTitle(t, "A", 3), 0);
    EXPECT_TRUE(mover.sectionIndexTitles(t).isEmpty());
    // By default a move goes to the proposed row, and the selection hooks likewise return the path
    // they were given.
    EXPECT_EQ(mover.targetIndexPathForMove(t, {0, 0}, {0, 4}), (pf::IndexPath{0, 4}));
    EXPECT_EQ(mover.willDeselectRow(t, {0, 2}), (pf::IndexPath{0, 2}));
    EXPECT_TRUE(mover.shouldIndentWhileEditingRow(t, {0, 0}));
    EXPECT_EQ(mover.indentationLevelForRow(t, {0, 0}), 0);
    EXPECT_FALSE(mover.shouldShowMenuForRow(t, {0, 0}));
    EXPECT_FALSE(mover.canPerformAction(t, "copy:", {0, 0}));
    EXPECT_TRUE(mover.canEditRow(t, {0, 0}));
    EXPECT_EQ(mover.editingStyleForRow(t, {0, 0}), pf::TableViewDataSource::EditingStyle::None);
    EXPECT_EQ(mover.willSelectRow(t, {0, 1}), (pf::IndexPath{0, 1}));
    EXPECT_EQ(mover.titleForDeleteConfirmationButton(t, {0, 0}), QStringLiteral("删除"));

    // What the table tells reaches the screen, and its scrolling the list view too.
    struct Listener final : GXPullRefreshTableViewDelegate {
        QStringList heard;
        int numberOfRows(pf::TableView*, int) override { return 30; }
        double heightForRow(pf::TableView*, const pf::IndexPath&) override { return 44; }
        void didHighlightRow(pf::TableView*, const pf::IndexPath&) override { heard << "highlight"; }
        void didUnhighlightRow(pf::TableView*, const pf::IndexPath&) override { heard << "unhighlight"; }
        void didSelectRow(pf::TableView*, const pf::IndexPath&) override { heard << "select"; }
        int indentationLevelForRow(pf::TableView*, const pf::IndexPath&) override { return 1; }
        void pullRefreshTableViewDidScroll(pf::TableView*) override { heard << "scroll"; }
    } listener;
    list->setDelegate(&listener);
    // Makes the table take its 30 rows from the new delegate, so that row 1 exists when it is
    // tapped.
    t->reloadData();
    t->tapRowForTesting({0, 1});
    EXPECT_EQ(listener.heard, (QStringList{"highlight", "unhighlight", "select"}));
    EXPECT_EQ(t->cellForRow({0, 1})->indentationLevel(), 1);
    // Drops what the tap recorded, so the next check sees only the effect of the offset change.
    listener.heard.clear();
    t->setContentOffset(QPointF(0, 100));
    EXPECT_EQ(listener.heard, QStringList{"scroll"});

    // Without a delegate the table has no rows and nobody to tell.
    list->setDelegate(nullptr);
    EXPECT_EQ(t->dataSource(), nullptr);
    list->reloadTableViewData();
    EXPECT_EQ(t->numberOfRows(0), 0);
}

TEST_F(GXPullRefreshTableViewTest, RowsOfferDeletionOnlyWithTheDeleteStyle) {
    struct Editor final : GXPullRefreshTableViewDelegate {
        std::optional<EditingStyle> style;  // none: the screen does not answer
        int commits = 0;
        int numberOfRows(pf::TableView*, int) override { return 3; }
        EditingStyle editingStyleForRow(pf::TableView* t, const pf::IndexPath& ip) override {
            // While style is empty the call goes to the base class, which answers None even though
            // canEditRow answers true.
            return style ? *style : GXPullRefreshTableViewDelegate::editingStyleForRow(t, ip);
        }
        void commitEditingStyle(pf::TableView*, EditingStyle, const pf::IndexPath&) override { ++commits; }
    } editor;
    list->setDelegate(&editor);
    list->table()->reloadData();
    EXPECT_TRUE(editor.canEditRow(list->table(), {0, 1}));
    list->table()->commitDeleteForTesting({0, 1});
    EXPECT_EQ(editor.commits, 0) << "editable, but no editing control by default";
    // No reload follows, so the delete must go by the style the delegate answers now, not by one
    // kept from the earlier reload.
    editor.style = pf::TableViewDataSource::EditingStyle::Delete;
    list->table()->commitDeleteForTesting({0, 1});
    EXPECT_EQ(editor.commits, 1);
    // The editor is local and is destroyed when the body ends, before TearDown runs, so the list
    // must let go of it here.
    list->setDelegate(nullptr);
}

TEST_F(GXPullRefreshTableViewTest, RendersTheListWithItsHeaderPulledDown) {
    auto* table = list->table();
    table->beginDragForTesting();
    // The drag is held at -90 while the picture is taken, because the header shows only while the
    // content is pulled down; the release comes afterwards.
    table->dragToForTesting(QPointF(0, -90));
    const QString dir = testing_support::temporaryHome() + "/shots";
    QDir().mkpath(dir);
    const QString path = dir + "/pull-list.png";
    ASSERT_TRUE(pf::Render::toPng(list.get(), path));
    // Loads the written file again, so the check covers the saved picture and not just the drawing
    // call.
    EXPECT_FALSE(pf::Render::isBlank(QImage(path)));
    table->endDragForTesting(false);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
