/*
 * Drives the pull-down header and the pull-up footer with simulated drags on a scroll view, and
 * checks their state, text, inset and refresh requests. An owner object stands on both sides: the
 * scroll view reports its movements to it, it passes them to the header or footer, and that view
 * in turn asks it whether a load is running and tells it to refresh. The owners only count the
 * requests, so a started load lasts until the test reports it finished. The header tests share a
 * fixture that the table-driven ones rebuild for each row, while the footer test builds its
 * objects inside its loop.
 */
#include "kit/GXController.h"
#include "kit/GXPullUpRefreshView.h"
#include "kit/RefreshTableHeaderDelegate.h"
#include "kit/RefreshTableHeaderView.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/ScrollViewDelegate.h"
#include "platform/SystemSound.h"
#include "services/GXSessionRelogin.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

// An owner that forwards its scroll view's events to the header, as the list view does.
class Owner final : public RefreshTableHeaderDelegate, public pf::ScrollViewDelegate {
public:
    // Used without a null check, so it must be set before the owner becomes the scroll view's
    // delegate; SetUp keeps that order.
    RefreshTableHeaderView* header = nullptr;
    // Set by the tests alone: a trigger does not turn it on. While it is true a pull of any tested
    // length neither changes the state nor triggers.
    bool loading = false;
    bool answersDate = false;
    int triggers = 0;

    void refreshTableHeaderDidTriggerRefresh(RefreshTableHeaderView*) override { ++triggers; }
    bool refreshTableHeaderDataSourceIsLoading(RefreshTableHeaderView*) override { return loading; }
    std::optional<QDateTime> refreshTableHeaderDataSourceLastUpdated(RefreshTableHeaderView*) override {
        if (!answersDate) return std::nullopt;
        return QDateTime(QDate(2023, 11, 4), QTime(9, 5));
    }
    void scrollViewDidScroll(pf::ScrollView* sv) override { header->refreshScrollViewDidScroll(sv); }
    void scrollViewDidEndDragging(pf::ScrollView* sv, bool) override {
        header->refreshScrollViewDidEndDragging(sv);
    }
};

class RefreshTableHeaderViewTest : public ::testing::Test {
protected:
    // Called by the test framework and again by the table-driven tests for each row, so it must
    // bring back everything a row can change: the recorded sounds, the owner's flags and count,
    // the scroll view and the header.
    void SetUp() override {
        pf::SystemSound::resetForTesting();
        owner = Owner();
        scroll = std::make_unique<pf::ScrollView>(QRectF(0, 0, 320, 400));
        scroll->setContentSize(QSizeF(320, 800));
        // The frame spans y -400 to 0, just above the content, so the header comes into sight when
        // the offset turns negative.
        header = new RefreshTableHeaderView(QRectF(0, -400, 320, 400));
        scroll->addSubview(header);
        owner.header = header;
        header->setDelegate(&owner);
        scroll->setDelegate(&owner);
    }
    // The owner is declared after the scroll view and so destroyed before it; detaching it here
    // keeps the scroll view from calling a dead delegate. A second call does no harm, which
    // matters because the loops call it before the framework does.
    void TearDown() override { scroll->setDelegate(nullptr); }

    // The offsets are content offsets, negative for a pull-down. Without release the finger stays
    // down, so the caller can look at the held state and end the drag itself.
    void drag(std::initializer_list<double> offsets, bool release) {
        scroll->beginDragForTesting();
        for (double y : offsets) scroll->dragToForTesting(QPointF(0, y));
        if (release) scroll->endDragForTesting(false);
    }
    int sounds() const { return int(pf::SystemSound::shared().requests().size()); }

    // Declared first and so destroyed last: the views go while the test clock is still in place.
    testing_support::ManualClock clock;
    std::unique_ptr<pf::ScrollView> scroll;
    RefreshTableHeaderView* header = nullptr;
    Owner owner;
};

// Holding and releasing use different comparisons around -65. At -65 the held state is still
// Normal, yet letting go loads; Pulling needs an offset beyond it, such as -66. The position at
// release counts, not the furthest one: -66 followed by -30 ends in Normal with no trigger.
TEST_F(RefreshTableHeaderViewTest, StatesFollowThePullAroundTheThreshold) {
    struct Case {
        const char* name;
        std::vector<double> offsets;
        bool ownerLoading;
        int stateWhileHeld;
        int stateAfterRelease;
        int triggers;
    };
    const Case cases[] = {
        {"just above the threshold",
         {-64},
         false,
         RefreshTableHeaderView::Normal,
         RefreshTableHeaderView::Normal,
         0},
        {"exactly at the threshold starts a refresh",
         {-65},
         false,
         RefreshTableHeaderView::Normal,
         RefreshTableHeaderView::Loading,
         1},
        {"past the threshold",
         {-30, -66},
         false,
         RefreshTableHeaderView::Pulling,
         RefreshTableHeaderView::Loading,
         1},
        {"pulled past and back above",
         {-66, -30},
         false,
         RefreshTableHeaderView::Normal,
         RefreshTableHeaderView::Normal,
         0},
        {"owner already loading",
         {-100},
         true,
         RefreshTableHeaderView::Normal,
         RefreshTableHeaderView::Normal,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        owner.loading = c.ownerLoading;
        scroll->beginDragForTesting();
        // The row's offsets are a vector, which drag() with its initializer_list cannot take, so
        // the drag is spelled out here.
        for (double y : c.offsets) scroll->dragToForTesting(QPointF(0, y));
        EXPECT_EQ(header->state(), c.stateWhileHeld);
        scroll->endDragForTesting(false);
        EXPECT_EQ(header->state(), c.stateAfterRelease);
        EXPECT_EQ(owner.triggers, c.triggers);
        const char* text =
            c.stateAfterRelease == RefreshTableHeaderView::Loading ? "正在加载..." : "下拉刷新";
        EXPECT_EQ(header->statusLabel()->text(), QString::fromUtf8(text));
        // While loading, a top inset of 60 keeps the header in view after the finger has gone;
        // otherwise no room is left for it.
        EXPECT_EQ(scroll->contentInset().top,
                  c.stateAfterRelease == RefreshTableHeaderView::Loading ? 60 : 0);
        TearDown();
    }
}

// A pull-down that starts a refresh and a tap on a screen's reload button are the student's own
// requests for fresh data: a paused automatic login may run one round. A pull that stops short is
// not.
TEST_F(RefreshTableHeaderViewTest, TheStudentsPullDownOrReloadTapLetsALoginRoundThroughThePause) {
    testing_support::ScopedApplicationContext context;
    GXController screen;
    // The actions reach the scroll view through the fixture when they run, not when the table is
    // built, so each works on the objects of its own row's SetUp.
    const struct {
        const char* name;
        std::function<void()> act;
        bool letsARoundThrough;
    } cases[] = {
        {"a pull that starts a refresh",
         [&] {
             // -66 is past the threshold of -65, so the release starts a refresh; the -30 of the
             // next row is not.
             drag({-30, -66}, true);
         },
         true},
        {"a pull that stops short", [&] { drag({-30}, true); }, false},
        {"a tap on reload",
         [&] {
             screen.showReloadButton();
             // Each button directly on the screen's view gets the tap, so the test depends on
             // neither the position nor the number of buttons.
             for (pf::View* v : screen.view()->subviews()) {
                 if (auto* button = qobject_cast<pf::Button*>(v))
                     button->sendActions(pf::Control::TouchUpInside);
             }
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The last round the student let through is 10 s old.
        clock.advance(GXSessionRelogin::kStudentRoundSpacingMs);
        // GXSessionRelogin is one shared object that SetUp does not reset, so each row brings
        // about the pause itself by reporting a failed round.
        GXSessionRelogin::shared().roundEnded(false);
        // Without a pause, a Lead below would say nothing about the student's action.
        ASSERT_TRUE(GXSessionRelogin::shared().isPaused());
        c.act();
        // Passing the current renewal count asks as a caller whose session has not been renewed
        // since. Lead then means that this caller may run the login round.
        const auto decision = GXSessionRelogin::shared().decide(GXSessionRelogin::shared().renewals());
        EXPECT_EQ(decision == GXSessionRelogin::Decision::Lead, c.letsARoundThrough);
        // The student's action lets one round through but does not lift the pause.
        EXPECT_TRUE(GXSessionRelogin::shared().isPaused());
        TearDown();
    }
}

TEST_F(RefreshTableHeaderViewTest, PullingStateShowsReleaseTextAndTurnsTheArrow) {
    drag({-80}, false);
    EXPECT_EQ(header->statusLabel()->text(), QStringLiteral("释放立即刷新"));
    // The held pull at -80 is past the threshold, so the release goes straight to Loading, which
    // the running spinner shows.
    scroll->endDragForTesting(false);
    EXPECT_TRUE(header->activityView()->isAnimating());
}

TEST_F(RefreshTableHeaderViewTest, LoadingKeepsTheInsetBetweenZeroAndSixty) {
    drag({-70}, true);
    ASSERT_EQ(header->state(), RefreshTableHeaderView::Loading);
    // While loading, the top inset is the pulled distance kept within 0 and 60: offset -100 gives
    // 60, -30 gives 30, and 10, where the list is scrolled up, gives 0.
    for (auto [y, inset] : std::vector<std::pair<double, double>>{{-100, 60}, {-30, 30}, {10, 0}}) {
        scroll->setContentOffset(QPointF(0, y));
        EXPECT_EQ(scroll->contentInset().top, inset) << "offset " << y;
    }
}

TEST_F(RefreshTableHeaderViewTest, FinishReturnsToNormalAndPromptsUnlessSilenced) {
    drag({-70}, true);
    // The owner never ends a load by itself, so the test reports the end as the data source would.
    header->refreshScrollViewDataSourceDidFinishedLoading(scroll.get());
    EXPECT_EQ(header->state(), RefreshTableHeaderView::Normal);
    EXPECT_EQ(scroll->contentInset().top, 0);
    // An ASSERT, because front() on an empty list of requests below would be undefined.
    ASSERT_EQ(sounds(), 1);
    EXPECT_EQ(pf::SystemSound::shared().requests().front().name, QStringLiteral("刷新"));
    EXPECT_EQ(pf::SystemSound::shared().requests().front().type, QStringLiteral("wav"));

    header->setNeedPrompt(false);
    // The header is already Normal here; this second report only shows that the sound count stays
    // at 1 once prompting is off.
    header->refreshScrollViewDataSourceDidFinishedLoading(scroll.get());
    EXPECT_EQ(sounds(), 1);
}

TEST_F(RefreshTableHeaderViewTest, LastUpdatedLineOnlyWhenTheOwnerGivesADate) {
    header->refreshLastUpdatedDate();
    EXPECT_TRUE(header->lastUpdatedLabel()->text().isEmpty());
    // The owner now answers 4 November 2023, 9:05, which the header writes month first and with
    // padded hours: 11/04/2023 09:05.
    owner.answersDate = true;
    header->refreshLastUpdatedDate();
    EXPECT_EQ(header->lastUpdatedLabel()->text(), QStringLiteral("最后刷新时间: 11/04/2023 09:05"));
}

TEST_F(RefreshTableHeaderViewTest, TextColorTypeSwitchesBetweenGreyAndWhite) {
    header->setTextColorType(1);
    EXPECT_EQ(header->statusLabel()->textColor(), QColor(Qt::white));
    // 7 gives white just as 1 does, so the type is not limited to 0 and 1. Going back to 0
    // afterwards shows that the grey returns.
    header->setTextColorType(7);
    EXPECT_EQ(header->statusLabel()->textColor(), QColor(Qt::white));
    header->setTextColorType(0);
    EXPECT_EQ(header->statusLabel()->textColor(), QColor(0xa4, 0xa4, 0xa4));
}

namespace {

// The footer's counterpart of Owner. Its view must likewise be set before the scroll view gets it
// as delegate.
class Footer final : public GXPullUpRefreshDelegate, public pf::ScrollViewDelegate {
public:
    GXPullUpRefreshView* view = nullptr;
    bool loading = false;
    int triggers = 0;
    void gxRefreshTableHeaderDidTriggerRefresh(GXPullUpRefreshView*) override { ++triggers; }
    bool gxRefreshTableHeaderDataSourceIsLoading(GXPullUpRefreshView*) override { return loading; }
    void scrollViewDidScroll(pf::ScrollView* sv) override { view->gxRefreshScrollViewDidScroll(sv); }
    void scrollViewDidEndDragging(pf::ScrollView* sv, bool) override {
        view->gxRefreshScrollViewDidEndDragging(sv);
    }
};

// The footer's threshold B is content height - frame height + 65: 800 - 400 + 65 = 465.
TEST(GXPullUpRefreshViewTest, PullUpPastTheEndLoadsMore) {
    struct Case {
        const char* name;
        double contentHeight;
        std::vector<double> offsets;
        bool ownerLoading;
        int stateWhileHeld;
        int stateAfterRelease;
    };
    // The rows stand around 465: 464 does nothing, 465 loads on release without having shown
    // Pulling, and 470 shows Pulling first. With a content height of 300 the threshold is 300 -
    // 400 + 65 = -35, so an offset of 70 counts as pulled, but the release neither loads nor
    // leaves Pulling.
    const Case cases[] = {
        {"short of the threshold",
         800,
         {300, 464},
         false,
         GXPullUpRefreshView::Normal,
         GXPullUpRefreshView::Normal},
        {"at the threshold", 800, {465}, false, GXPullUpRefreshView::Normal, GXPullUpRefreshView::Loading},
        {"past it", 800, {300, 470}, false, GXPullUpRefreshView::Pulling, GXPullUpRefreshView::Loading},
        {"past and back", 800, {470, 300}, false, GXPullUpRefreshView::Normal, GXPullUpRefreshView::Normal},
        {"owner loading", 800, {470}, true, GXPullUpRefreshView::Normal, GXPullUpRefreshView::Normal},
        {"content shorter than the list",
         300,
         {70},
         false,
         GXPullUpRefreshView::Pulling,
         GXPullUpRefreshView::Pulling},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ManualClock clock;
        pf::ScrollView scroll(QRectF(0, 0, 320, 400));
        scroll.setContentSize(QSizeF(320, c.contentHeight));
        // The footer starts where the content ends, so it comes into sight only when the list is
        // pulled beyond its last row.
        auto* footer = new GXPullUpRefreshView(QRectF(0, c.contentHeight, 320, 60));
        scroll.addSubview(footer);
        Footer owner;
        owner.view = footer;
        owner.loading = c.ownerLoading;
        footer->setDelegate(&owner);
        scroll.setDelegate(&owner);
        EXPECT_EQ(footer->statusLabel()->text(), QStringLiteral("上拉加载更多"));

        scroll.beginDragForTesting();
        for (double y : c.offsets) scroll.dragToForTesting(QPointF(0, y));
        EXPECT_EQ(footer->state(), c.stateWhileHeld);
        scroll.endDragForTesting(false);
        EXPECT_EQ(footer->state(), c.stateAfterRelease);
        const bool loads = c.stateAfterRelease == GXPullUpRefreshView::Loading;
        // The count must be exactly 1: neither the moves of the drag nor its end may ask a second
        // time.
        EXPECT_EQ(owner.triggers, loads ? 1 : 0);
        EXPECT_EQ(scroll.contentInset().bottom, loads ? 60 : 0);
        if (loads) {
            EXPECT_EQ(footer->statusLabel()->text(), QStringLiteral("正在加载..."));
            footer->gxRefreshScrollViewDataSourceDidFinishedLoading(&scroll);
            EXPECT_EQ(footer->state(), GXPullUpRefreshView::Normal);
            EXPECT_EQ(scroll.contentInset().bottom, 0);
        }
        // The owner is a later local than the scroll view and is destroyed first, so it has to be
        // detached before the row ends.
        scroll.setDelegate(nullptr);
    }
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
