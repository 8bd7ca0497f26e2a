// The points tip: how the server's text and the points are put together, and its life on the
// window (fade in, 3 s shown, 0.4 s fade out, then gone), driven by the test clock.
#include "usercenter/GXGradeTipView.h"

#include "platform/Application.h"
#include "platform/Label.h"
#include "platform/ViewController.h"  // completes Window.h
#include "platform/Window.h"
#include "router/GXScreenRegistry.h"
#include "support/TestSupport.h"
#include "usercenter/UserCenterScreens.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

namespace {
namespace CAMPUS_TEST_FILE {

// Checks the points tip in two parts: the composing of its text, which needs no window, and its
// life on a 320 by 568 window. In the second part the tip is raised through the screen registry,
// as an action with a content and a grade, and is then found among the window's subviews. Time
// moves only when the test advances the manual clock, so the moments of closing can be checked to
// the millisecond. A closed tip is deleted later by the event loop, which is why flush() comes
// before a check that it is gone.
TEST(GXGradeTipViewTextTest, TheFirstAtBecomesThePointsUnlessThereAreNone) {
    struct Row {
        const char* name;
        QString content;
        QString grade;
        QString text;
        int gradeStart;
    } rows[] = {
        {"points go in place of the first @", "本次登录获得@积分，@", "15", "本次登录获得15积分，@", 6},
        {"grade 0: the text as it came", "获得@积分", "0", "获得@积分", -1},
        {"no grade: the text as it came", "获得@积分", QString(), "获得@积分", -1},
        {"no @: the text alone", "欢迎回来", "15", "欢迎回来", -1},
        {"no text: nothing", QString(), "15", QString(), -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // -1 is a real answer, "no points inserted", so the start value is -2 to show up a call
        // that leaves it untouched.
        int start = -2;
        // In the first row six characters stand before the @, so the points start at 6; the second
        // @ stays as text.
        EXPECT_EQ(GXGradeTipView::textFor(row.content, row.grade, &start), row.text);
        EXPECT_EQ(start, row.gradeStart);
        GXGradeTipView tip;
        tip.setContent(row.content);
        tip.setGrade(row.grade);
        EXPECT_EQ(tip.labContent()->text(), row.text);
        // Only the inserted points are drawn as a link.
        const QList<pf::Label::Run> runs = tip.labContent()->runs();
        // A grade that is not inserted leaves no run at all. For "15" there is one run, from 6
        // with length 2.
        ASSERT_EQ(runs.size(), row.gradeStart >= 0 ? 1 : 0);
        if (!runs.isEmpty()) {
            EXPECT_EQ(runs[0].start, row.gradeStart);
            EXPECT_EQ(runs[0].length, row.grade.size());
            EXPECT_TRUE(runs[0].font.underline());
        }
    }
}

// The registry is reset before and after each test, so an action registered in one is not there
// for the next.
class GXGradeTipViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        GXScreenRegistry::resetForTesting();
        app = std::make_unique<pf::Application>();
        window = std::make_unique<pf::Window>(QRectF(0, 0, 320, 568));
        window->makeKeyAndVisible();
    }
    // Pending deletions run first, while the window and the application still exist; then the two
    // go in the reverse order of their making.
    void TearDown() override {
        flush();
        window.reset();
        app.reset();
        GXScreenRegistry::resetForTesting();
    }
    // Qt carries out deleteLater only when the DeferredDelete event is delivered, so those events
    // are asked for by type after the spin.
    static void flush() {
        testing_support::spin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Keeps the order of the window's subviews; the test relies on the older tip being at 0 and
    // the newer at 1.
    QList<GXGradeTipView*> tips() const {
        QList<GXGradeTipView*> found;
        for (pf::View* view : window->subviews())
            if (auto* tip = qobject_cast<GXGradeTipView*>(view)) found << tip;
        return found;
    }
    testing_support::ManualClock clock;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
};

TEST_F(GXGradeTipViewTest, TheRegisteredActionShowsATipThatClosesByItselfAfterThreeSeconds) {
    // SetUp emptied the registry, so the action has to be registered before it can be performed.
    registerUserCenterScreens();
    ASSERT_TRUE(GXScreenRegistry::performAction("GXGradeTipView::show", nullptr,
                                                {{"content", "登录奖励@分"}, {"grade", 5}}));
    ASSERT_EQ(tips().size(), 1);
    // A QPointer turns null when its object is deleted, so the test can tell a deleted tip from
    // one merely taken off the window.
    QPointer<GXGradeTipView> first = tips()[0];
    EXPECT_EQ(first->labContent()->text(), "登录奖励5分");
    // It covers the window with the white box in the middle.
    EXPECT_EQ(first->frame(), window->bounds());
    // The box of 250 by 156 lands at 35, 206.
    EXPECT_EQ(first->container()->frame(), QRectF((320 - 250) / 2.0, (568 - 156) / 2.0, 250, 156));
    EXPECT_EQ(first->labComeon()->text(), "继续努力吧!");

    // A second tip a second later closes on its own clock.
    clock.advance(1000);
    GXScreenRegistry::performAction("GXGradeTipView::show", nullptr, {{"content", "又一条"}});
    ASSERT_EQ(tips().size(), 2);
    QPointer<GXGradeTipView> second = tips()[1];
    EXPECT_EQ(second->labContent()->text(), "又一条");

    // The first tip came at 0 ms and the second at 1000, so this stops at 2999, one millisecond
    // before the first begins to fade.
    clock.advance(1999);
    EXPECT_EQ(tips().size(), 2);
    clock.advance(1);  // 3 s after the first appeared: its fade starts
    clock.advance(399);
    // At 3399 ms the fade has one millisecond left, and the tip still has to be on the window.
    EXPECT_TRUE(first && first->superview());
    clock.advance(1);
    flush();
    EXPECT_FALSE(first);
    EXPECT_EQ(tips(), QList<GXGradeTipView*>{second.data()});
    // Brings the clock to 4400 ms: the second tip came at 1000, was shown until 4000 and faded for
    // 400.
    clock.advance(1000);
    flush();
    EXPECT_FALSE(second);
    EXPECT_TRUE(tips().isEmpty());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
