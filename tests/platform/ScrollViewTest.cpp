/*
 * These tests drive a pf::ScrollView through its drag hooks and a manually advanced clock, so
 * settling and animation finish without real waiting. A recording delegate turns each callback
 * into text such as "scroll@-30", the call and the vertical offset at that moment, which lets a
 * test compare the whole sequence. The view is 400 points high over 1000 points of content, so
 * offsets from 0 to 600 are in range.
 */
#include "platform/ScrollView.h"
#include "platform/ScrollViewDelegate.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {
namespace CAMPUS_TEST_FILE {

// Records every delegate call with the offset it saw.
struct ScrollRecorder : pf::ScrollViewDelegate {
    QStringList calls;
    void note(pf::ScrollView* sv, const QString& what) {
        calls << QStringLiteral("%1@%2").arg(what).arg(sv->contentOffset().y());
    }
    void scrollViewDidScroll(pf::ScrollView* sv) override { note(sv, "scroll"); }
    void scrollViewWillBeginDragging(pf::ScrollView* sv) override { note(sv, "willBegin"); }
    void scrollViewDidEndDragging(pf::ScrollView* sv, bool decelerate) override {
        note(sv, decelerate ? "endDrag+decel" : "endDrag");
        // Sampled inside the callback because the view must already have left the dragging state
        // by then. The field starts out true, so the test also fails if this callback never runs.
        draggingAtEnd = sv->isDragging();
    }
    void scrollViewWillBeginDecelerating(pf::ScrollView* sv) override { note(sv, "willDecel"); }
    void scrollViewDidEndDecelerating(pf::ScrollView* sv) override { note(sv, "endDecel"); }
    void scrollViewDidEndScrollingAnimation(pf::ScrollView* sv) override { note(sv, "endAnim"); }
    bool draggingAtEnd = true;
};

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.setContentSize(QSizeF(320, 1000));
        view.setDelegate(&recorder);
    }
    // The recorder is declared after the view and so is destroyed first. Clearing the delegate
    // keeps the view from holding a pointer to a dead object.
    void TearDown() override { view.setDelegate(nullptr); }
    testing_support::ManualClock clock;
    pf::ScrollView view{QRectF(0, 0, 320, 400)};
    ScrollRecorder recorder;
};

TEST_F(ScrollViewTest, PullDownPastTheTopSpringsBackAfterRelease) {
    view.beginDragForTesting();
    EXPECT_TRUE(view.isDragging());
    view.dragToForTesting(QPointF(0, -30));
    // Drag positions are absolute content offsets, not steps: this one lands on -70, not -100.
    view.dragToForTesting(QPointF(0, -70));
    view.endDragForTesting(false);  // out of range: decelerates anyway
    EXPECT_FALSE(recorder.draggingAtEnd);
    EXPECT_TRUE(view.isDecelerating());
    EXPECT_EQ(recorder.calls,
              (QStringList{"willBegin@0", "scroll@-30", "scroll@-70", "endDrag+decel@-70", "willDecel@-70"}));
    recorder.calls.clear();
    clock.advance(pf::ScrollView::kSettleMs + 20);
    EXPECT_FALSE(view.isDecelerating());
    EXPECT_EQ(view.contentOffset(), QPointF(0, 0));
    // Guards the size() - 2 index below. The last scroll to 0 must be reported before the end of
    // deceleration.
    ASSERT_GE(recorder.calls.size(), 2);
    EXPECT_EQ(recorder.calls.last(), "endDecel@0");
    EXPECT_EQ(recorder.calls[recorder.calls.size() - 2], "scroll@0");
}

TEST_F(ScrollViewTest, InsetSetAtReleaseBecomesTheRestingPlace) {
    // A refresh header keeps the list open by a top inset while it loads, then closes it.
    view.beginDragForTesting();
    view.dragToForTesting(QPointF(0, -80));
    view.endDragForTesting(true);
    // Set after the release, while the view is on its way back from -80. It then rests at -60, the
    // top inset above the content, instead of 0.
    view.setContentInset(pf::EdgeInsets(60, 0, 0, 0));
    clock.advance(pf::ScrollView::kSettleMs + 20);
    EXPECT_EQ(view.contentOffset(), QPointF(0, -60));
    view.setContentInset(pf::EdgeInsets());
    // No clock advance is needed here: removing the inset puts the offset back in range at once.
    EXPECT_EQ(view.contentOffset(), QPointF(0, 0));
}

TEST_F(ScrollViewTest, ReleaseInRangeWithoutMomentumEndsAtOnce) {
    view.beginDragForTesting();
    view.dragToForTesting(QPointF(0, 120));
    view.endDragForTesting(false);
    // An offset of 120 is in range and there is no momentum, so the delegate hears false and no
    // deceleration callback follows.
    EXPECT_EQ(recorder.calls.last(), "endDrag@120");
    EXPECT_FALSE(view.isDecelerating());
}

TEST_F(ScrollViewTest, AnimatedOffsetEndsWithScrollingAnimationAndClampsNothing) {
    view.setContentOffset(QPointF(0, 300), true);
    // An animated change leaves the offset alone until the clock moves.
    EXPECT_EQ(view.contentOffset(), QPointF(0, 0));
    clock.advance(pf::ScrollView::kAnimationMs + 20);
    EXPECT_EQ(view.contentOffset(), QPointF(0, 300));
    EXPECT_EQ(recorder.calls.last(), "endAnim@300");
    EXPECT_EQ(view.maximumContentOffset(), QPointF(0, 600));
}

TEST_F(ScrollViewTest, WithoutBouncingADragStaysInRange) {
    view.setBounces(false);
    view.beginDragForTesting();
    view.dragToForTesting(QPointF(0, -50));
    EXPECT_EQ(view.contentOffset(), QPointF(0, 0));
    // The limit applies at both ends: -50 was held at 0, and 900 is held at 1000 - 400 = 600.
    view.dragToForTesting(QPointF(0, 900));
    EXPECT_EQ(view.contentOffset(), QPointF(0, 600));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
