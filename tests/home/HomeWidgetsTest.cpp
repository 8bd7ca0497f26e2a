// The widgets of the news and announcement screens.
#include "home/AnnounceSegment.h"
#include "home/IconTextView.h"
#include "home/RSSButton.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

// Drives the widgets without a window: the tests call the click handlers or send the control event
// themselves, then read back frames, colours and enabled states. Delegates written here record
// what they are told, which separates a user's tap from a change made by the program. Layout is
// asked for by hand where a test needs the frames, and a manual clock stands in for real time
// while the underline slides.
struct SegmentRecorder : AnnounceSegmentDelegate {
    QList<int> picks;
    void announceSegmentDidSelectItemAtIndex(AnnounceSegment*, int index) override { picks << index; }
};

TEST(AnnounceSegmentTest, SelectionArrowsAndUnderline) {
    testing_support::ManualClock clock;
    AnnounceSegment segment(QRectF(0, 0, 320, 40));
    SegmentRecorder recorder;
    segment.setDelegate(&recorder);
    EXPECT_EQ(segment.currentSelected(), nullptr);
    segment.setSelectedIndex(3);  // nothing to select
    EXPECT_EQ(segment.currentSelected(), nullptr);

    segment.setArrItems({"a", "b", "c", "d", "e", "f"});
    ASSERT_EQ(segment.buttons().size(), 6);
    // The first button starts 10 in, so the second is at 10 + 68.5 = 78.5. Six buttons and 10 at
    // both ends make 431, wider than the 320 of the view.
    EXPECT_EQ(segment.buttons()[1]->frame(), QRectF(78.5, 0, 68.5, 40));
    EXPECT_EQ(segment.scroll()->contentSize(), QSizeF(6 * 68.5 + 20, 40));
    EXPECT_EQ(segment.selectedIndex(), 0);
    EXPECT_TRUE(segment.buttons()[0]->isSelected());

    struct Step {
        std::function<void()> act;
        int selected;
        double slide;
        bool left;
        bool right;
        QList<int> picks;  // what the delegate heard so far
    };
    // The steps run in order, each from the selection the last one left, and the picks add up. The
    // slide takes 0.1 for each place moved: 1 to 5 is four places, 0.4, and 5 to 5 is 0. A click
    // on the selected item is still reported, and index 99 changes nothing.
    const Step steps[] = {
        {[&] { segment.itemButtonClicked(1); }, 1, 0.1, true, true, {1}},
        {[&] { segment.itemButtonClicked(5); }, 5, 0.4, true, false, {1, 5}},
        {[&] { segment.itemButtonClicked(5); }, 5, 0, true, false, {1, 5, 5}},
        {[&] { segment.setSelectedIndex(99); }, 5, 0, true, false, {1, 5, 5}},  // the program: not told
        {[&] { segment.leftButtonClicked(); }, 4, 0.1, true, true, {1, 5, 5, 4}},
        {[&] { segment.setSelectedIndex(0); }, 0, 0.4, false, true, {1, 5, 5, 4}},
    };
    for (const Step& s : steps) {
        s.act();
        // Lets the slide run out before the underline's frame is compared with the button's.
        clock.advance(1000);
        SCOPED_TRACE(s.selected);
        EXPECT_EQ(segment.selectedIndex(), s.selected);
        EXPECT_DOUBLE_EQ(segment.lastSlideDuration(), s.slide);
        EXPECT_EQ(segment.underline()->frame().x(), segment.buttons()[s.selected]->frame().x());
        EXPECT_EQ(segment.btnLeft()->isEnabled(), s.left);
        EXPECT_EQ(segment.btnRight()->isEnabled(), s.right);
        EXPECT_EQ(recorder.picks, s.picks);
    }
    // Three segments, the middle one: both arrows; one segment: none.
    segment.setArrItems({"x", "y", "z"});
    segment.setSelectedIndex(1);
    EXPECT_TRUE(segment.btnLeft()->isEnabled() && segment.btnRight()->isEnabled());
    segment.setArrItems({"x"});
    // A single item is both the first and the last, so there is nowhere to go in either direction.
    EXPECT_FALSE(segment.btnLeft()->isEnabled() || segment.btnRight()->isEnabled());
    segment.setArrItems({});
    EXPECT_EQ(segment.currentSelected(), nullptr);
}

TEST(RSSButtonTest, ATapFlipsTheLookBeforeTellingAnyone) {
    RSSButton button(QRectF(0, 0, 148, 40));
    button.layoutSubviews();
    EXPECT_FALSE(button.selected());
    EXPECT_EQ(button.labTitle()->textColor(), QColor("#858585"));
    EXPECT_EQ(button.labTitle()->frame(), QRectF(0, 0, 100, 40));
    EXPECT_EQ(button.ivIndicator()->frame(), QRectF(100, 0, 48, 40));
    // The look must change even when nobody listens.
    button.button()->sendActions(pf::Control::TouchUpInside);  // no delegate
    EXPECT_TRUE(button.selected());
    EXPECT_EQ(button.labTitle()->textColor(), QColor("#2a2a2a"));
    EXPECT_EQ(button.backgroundColor(), QColor("#daf0f3"));

    struct Undo : RSSButtonDelegate {
        QList<bool> heard;
        void rssButtonClicked(RSSButton* b) override {
            heard << b->selected();
            // Setting the state from the program does not call the delegate again; otherwise this
            // would recurse and record more than one value.
            b->setSelected(!b->selected());  // the change failed
        }
    } undo;
    button.setDelegate(&undo);
    button.button()->sendActions(pf::Control::TouchUpInside);
    // The button was selected by the first tap, so this tap turns it off, the delegate hears false
    // and then turns it on again.
    EXPECT_EQ(undo.heard, QList<bool>{false});
    EXPECT_TRUE(button.selected());
}

TEST(IconTextViewTest, TheTextStartsAfterTheIconIfAny) {
    IconTextView view(QRectF(0, 0, 100, 12));
    view.layoutSubviews();
    EXPECT_EQ(view.labText()->frame().x(), 0);
    QImage icon(14, 14, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    view.ivIcon()->setImage(pf::Image(icon, 1));
    view.layoutSubviews();
    // The 14 by 14 picture is fitted to the view's height of 12. The text follows after a gap of
    // 4, at 16, and gets the remaining 100 - 16 = 84.
    EXPECT_EQ(view.ivIcon()->frame(), QRectF(0, 0, 12, 12));
    EXPECT_EQ(view.labText()->frame(), QRectF(16, 0, 84, 12));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
