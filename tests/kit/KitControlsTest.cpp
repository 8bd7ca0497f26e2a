// The search bar, tab strip, date popup, two-colour line and switch.
#include "kit/GXLineView.h"
#include "kit/GXSearchBar.h"
#include "kit/GXSelectedTopBar.h"
#include "kit/GXSwitch.h"
#include "kit/WQDatePicker.h"
#include "kit/WQSegmentedControl.h"
#include "kit/WQSegmentedItem.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TextField.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace {
namespace CAMPUS_TEST_FILE {

// Drives the kit's small controls in-process, by calling their action, touch and typing methods,
// and compares the resulting frames, selection and delegate calls with worked-out values. The
// recorder classes stand in for the screens: each notes the callbacks it gets, so a test can check
// their number or order as well as that they came. Tests of controls that move or slide create a
// ManualClock before the control and advance it by hand, so no test waits in real time.
class TopBarRecorder : public GXSelectedTopDelegate {
public:
    void didSelectedTopBar(int index) override { calls.append(QString("select %1").arg(index)); }
    void refreshAtIndex(int index) override { calls.append(QString("refresh %1").arg(index)); }
    QStringList calls;
};

TEST(GXSelectedTopBarTest, SelectsTapsAndRefreshes) {
    testing_support::ManualClock clock;
    GXSelectedTopBar bar(QRectF(0, 0, 320, 40));
    TopBarRecorder recorder;
    bar.setDelegate(&recorder);
    bar.setTitleArray({"a", "b", "c", "d"});
    ASSERT_EQ(bar.buttonArray().size(), 4);
    // Four titles share the 320 points, 80 each, so the second button starts at 80.
    EXPECT_EQ(bar.buttonArray().at(1)->frame(), QRectF(80, 0, 80, 40));
    EXPECT_TRUE(bar.buttonArray().at(0)->isSelected());

    bar.setSelectedIndex(2);
    clock.advance(100);
    // The marker is a 2-point strip along the bottom of the 40-point bar (y = 40 - 2), under the
    // third button (x = 2 * 80).
    EXPECT_EQ(bar.selectedView()->frame(), QRectF(160, 38, 80, 2));
    bar.buttonArray().at(2)->sendActions(pf::Control::TouchUpInside);
    bar.buttonArray().at(3)->sendActions(pf::Control::TouchUpInside);
    // The refresh comes for index 2, which was already selected when tapped; moving on to 3 gives
    // a select alone. The list covers setSelectedIndex(2) and both taps, so an extra or reordered
    // call fails here.
    EXPECT_EQ(recorder.calls, (QStringList{"select 2", "refresh 2", "select 3"}));
    EXPECT_EQ(bar.selectedIndex(), 3);

    recorder.calls.clear();
    // An index past the last button is kept as given, not clamped: 5 with four buttons leaves none
    // of them selected, and the delegate hears nothing.
    bar.setSelectedIndex(5);
    EXPECT_EQ(bar.selectedIndex(), 5);
    for (pf::Button* b : bar.buttonArray()) EXPECT_FALSE(b->isSelected());
    EXPECT_TRUE(recorder.calls.isEmpty());

    GXSelectedTopBar single(QRectF(0, 0, 320, 40));
    single.setTitleArray({"only"});
    EXPECT_EQ(single.buttonArray().at(0)->frame().width(), 320);
}

// Overrides the two notifications only, so the bar's questions about its field get the delegate's
// default answers.
class SearchRecorder : public GXSearchBarDelegate {
public:
    void searchBarTextDidChange(GXSearchBar*) override { ++changes; }
    void searchBarSearchButtonClicked(GXSearchBar*) override { ++searches; }
    int changes = 0;
    int searches = 0;
};

TEST(GXSearchBarTest, HearsOnlyItsOwnFieldAndAnswersYesForItsDelegate) {
    // The factory returns a raw pointer, which the test takes over and deletes.
    std::unique_ptr<GXSearchBar> bar(GXSearchBar::searchBarWithFrame(QRectF(0, 0, 320, 44)));
    // Hidden button: just outside the right edge.
    EXPECT_EQ(bar->btnSearch()->frame(), QRectF(320, 5, 40, 34));
    EXPECT_EQ(bar->btnSearch()->alpha(), 0.3);
    bar->setSearchButtonHidden(false, false);
    // Shown, the 40-point button ends 10 short of the right edge: 320 - 10 - 40 = 270. The
    // background runs from 10 to 265, leaving a gap of 5, and the field is inset 15 more on both
    // sides: 25 to 250.
    EXPECT_EQ(bar->btnSearch()->frame(), QRectF(270, 5, 40, 34));
    EXPECT_EQ(bar->ivTxdBackground()->frame(), QRectF(10, 5, 255, 34));
    EXPECT_EQ(bar->txfield()->frame(), QRectF(25, 5, 225, 34));

    SearchRecorder recorder;
    bar->setDelegate(&recorder);
    // A field outside the bar: typing into it must not be reported as a change of the bar's text.
    pf::TextField other;
    other.typeForTesting("x");
    EXPECT_EQ(recorder.changes, 0);
    bar->txfield()->typeForTesting("abc");
    // Only that a change was reported is checked, as the number of reports for one typed string is
    // left open.
    EXPECT_GT(recorder.changes, 0);
    EXPECT_EQ(bar->txfield()->text(), "abc");  // the delegate's defaults let the change through
    bar->btnSearch()->sendActions(pf::Control::TouchUpInside);
    EXPECT_EQ(recorder.searches, 1);
}

// Return on the keyboard searches as the search button does; a screen that answers no to the
// field's Return keeps the key for itself and nothing is searched.
class ReturnRecorder : public SearchRecorder {
public:
    explicit ReturnRecorder(bool answer) : answer(answer) {}
    bool textFieldShouldReturn(pf::TextField*) override {
        ++asked;
        return answer;
    }
    bool answer;
    int asked = 0;
};

TEST(GXSearchBarTest, ReturnSearchesUnlessTheScreenKeepsIt) {
    // The answer column also gives the expected default: in the first row nobody returns it, yet
    // the check on endedOnReturn relies on it.
    const struct {
        const char* name;
        bool overrides;
        bool answer;
        int searches;
    } cases[] = {
        {"the delegate's default", false, true, 1},
        {"the screen answers yes", true, true, 1},
        {"the screen keeps Return", true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GXSearchBar> bar(GXSearchBar::searchBarWithFrame(QRectF(0, 0, 320, 44)));
        SearchRecorder plain;
        ReturnRecorder answering(c.answer);
        // Both branches are lvalues, so this binds to one of the two objects without copying, and
        // the override of textFieldShouldReturn still applies. Both exist in every row so that the
        // unused one can be checked for zero questions.
        SearchRecorder& recorder = c.overrides ? answering : plain;
        bar->setDelegate(&recorder);
        int endedOnReturn = 0;
        bar->txfield()->addAction(pf::Control::EditingDidEndOnExit, [&](pf::Control*) { ++endedOnReturn; });
        bar->txfield()->typeForTesting("麻辣");
        // The key as the keyboard sends it, into the field's editor.
        auto* editor = bar->txfield()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers before it returns and does not take ownership, so the event can live
        // on the stack and the results can be read at once.
        QCoreApplication::sendEvent(editor, &press);
        EXPECT_EQ(recorder.searches, c.searches);
        EXPECT_EQ(answering.asked, c.overrides ? 1 : 0);
        EXPECT_EQ(endedOnReturn, c.answer ? 1 : 0);
        EXPECT_EQ(bar->txfield()->text(), "麻辣");
        // The recorders are declared after the bar and so are destroyed before it; clearing the
        // pointer keeps the bar from holding a dead delegate while it is torn down.
        bar->setDelegate(nullptr);
    }
}

class PickRecorder : public WQDPDelegate {
public:
    void didFinishPicking(WQDatePicker*) override { calls.append("done"); }
    void didCancel(WQDatePicker*) override { calls.append("cancel"); }
    QStringList calls;
};

TEST(WQDatePickerTest, SlidesUpAndAwayAndObeysTouchToRemove) {
    testing_support::ManualClock clock;
    pf::View screen(QRectF(0, 0, 320, 460));
    PickRecorder recorder;
    // The QPointer turns null when the popup is destroyed, which is how the test tells deletion
    // from mere removal.
    QPointer<WQDatePicker> popup = new WQDatePicker(QRectF(0, 0, 320, 460));
    popup->setDelegate(&recorder);
    screen.addSubview(popup);
    clock.advance(300);
    // After the 300 ms slide the 260-point container rests on the bottom edge: 460 - 260 = 200.
    EXPECT_EQ(popup->container()->frame(), QRectF(0, 200, 320, 260));

    popup->touchOutside();  // touchToRemove is NO
    clock.advance(300);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->superview(), &screen);

    popup->setTouchToRemove(true);
    popup->touchOutside();
    clock.advance(300);
    // No event loop runs here to carry out deferred deletions, so they are delivered by hand
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(popup);
    // Closing by a touch outside counts as neither done nor cancel.
    EXPECT_TRUE(recorder.calls.isEmpty());

    popup = new WQDatePicker(QRectF(0, 0, 320, 460));
    popup->setDelegate(&recorder);
    screen.addSubview(popup);
    // The clock has not moved since the popup was added, so this tap comes before the slide-in has
    // had any time to run.
    popup->doneItem()->sendActions(pf::Control::TouchUpInside);
    clock.advance(300);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(popup);
    EXPECT_EQ(recorder.calls, QStringList{"done"});
}

TEST(GXLineViewTest, SplitsTheColoursByDirection) {
    // Without a second colour the first view fills the line. With one, direction 0 stacks them (1
    // / 2 = 0.5 high), 1 puts them side by side (320 / 2 = 160 wide), and 2 leaves both frames
    // empty.
    struct Case {
        bool second;
        int direction;
        QRectF one, two;
    } cases[] = {
        {false, 0, QRectF(0, 0, 320, 1), QRectF()},
        {true, 0, QRectF(0, 0, 320, 0.5), QRectF(0, 0.5, 320, 0.5)},
        {true, 1, QRectF(0, 0, 160, 1), QRectF(160, 0, 160, 1)},
        {true, 2, QRectF(), QRectF()},
    };
    for (const auto& c : cases) {
        GXLineView line(QRectF(0, 0, 320, 1));
        line.setColor1(Qt::red);
        if (c.second) line.setColor2(Qt::blue);
        line.setDirection(c.direction);
        EXPECT_EQ(line.firstView()->frame(), c.one) << c.direction;
        EXPECT_EQ(line.secondView()->frame(), c.two) << c.direction;
    }
}

TEST(GXSwitchTest, KeepsItsSizeAndToggles) {
    testing_support::ManualClock clock;
    GXSwitch sw(QRectF(10, 20, 200, 50));
    // Only the origin of a requested frame is used; the size stays 77 by 27, both in the
    // constructor and in setFrame.
    EXPECT_EQ(sw.frame(), QRectF(10, 20, 77, 27));
    sw.setFrame(QRectF(1, 2, 300, 300));
    EXPECT_EQ(sw.frame(), QRectF(1, 2, 77, 27));
    int fired = 0;
    QObject target;
    sw.addTarget(&target, [&] { ++fired; });
    sw.touchBegan();
    EXPECT_TRUE(sw.indicator()->isHighlighted());
    sw.touchEnded();
    EXPECT_TRUE(sw.isOn());
    EXPECT_TRUE(sw.onButton()->isSelected());
    EXPECT_FALSE(sw.offButton()->isSelected());
    // Switched on, the indicator starts at half the width, 77 / 2 = 38.5; the frame is read
    // without advancing the clock.
    EXPECT_EQ(sw.indicator()->frame().x(), 38.5);
    EXPECT_EQ(fired, 1);
    sw.touchBegan();
    // A cancelled touch neither toggles the switch nor calls the target, so the count stays at 1.
    sw.touchCancelled();
    EXPECT_TRUE(sw.isOn());
    EXPECT_EQ(fired, 1);
}

class SegmentRecorder : public WQSegmentedControlDelegate {
public:
    void didSegementedControlTouched(WQSegmentedControl*, WQSegmentedItem* item) override {
        touched.append(item);
    }
    QList<WQSegmentedItem*> touched;
};

TEST(WQSegmentedControlTest, SplitsEquallyReportsTouchesAndSelectsOnlyWhenTold) {
    testing_support::ManualClock clock;
    WQSegmentedControl control(QRectF(0, 0, 300, 30));
    QList<WQSegmentedItem*> items;
    for (const char* title : {"全部", "好友", "圈子"}) {
        // The items start with empty frames because the control lays them out: 300 / 3 gives each
        // 100 points.
        auto* item = new WQSegmentedItem(QRectF(), QString::fromUtf8(title), pf::Image(), pf::Image());
        item->setNormalTextColor(Qt::gray);
        item->setSelectedTextColor(Qt::blue);
        items.append(item);
    }
    control.segmentedWithItems(items);
    SegmentRecorder recorder;
    control.setSegDelegate(&recorder);

    ASSERT_EQ(control.itemsArray().size(), 3);
    EXPECT_EQ(items[1]->frame(), QRectF(100, 0, 100, 30));
    EXPECT_EQ(items[2]->index(), 2);
    // The first item is selected as soon as the items are set, without any touch.
    EXPECT_EQ(control.currentSelectItem(), items[0]);
    EXPECT_EQ(items[0]->lblText()->textColor(), QColor(Qt::blue));

    // A touch is only reported: the screen decides whether to select.
    control.touchBegan(QPointF(250, 10));
    // x = 250 falls in the third item, which spans 200 to 300.
    ASSERT_EQ(recorder.touched, QList<WQSegmentedItem*>{items[2]});
    EXPECT_EQ(control.currentSelectItem(), items[0]);

    control.setItemSelect(items[2]);
    EXPECT_EQ(control.currentSelectItem(), items[2]);
    EXPECT_EQ(items[2]->lblText()->textColor(), QColor(Qt::blue));
    // Selecting one item must also put the previous one back in its normal colour.
    EXPECT_EQ(items[0]->lblText()->textColor(), QColor(Qt::gray));

    // x = 150 is over the second item, but y = 40 is past the height of 30, so the horizontal
    // position alone must not count as a hit.
    control.touchBegan(QPointF(150, 40));  // below the control: nothing
    EXPECT_EQ(recorder.touched.size(), 1);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
