/*
 * Checks what a control shows in each state and which callbacks its events run. Titles are set per
 * state and read back through the button and its label; events are sent by hand with
 * sendActions(), so no window or touch input is needed. The switch test uses the same route to
 * stand for a tap.
 */
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Switch.h"

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

using ControlState = pf::Control::State;

TEST(ButtonTest, TitlesAndColoursFallBackToNormalPerState) {
    pf::Button button(QRectF(0, 0, 100, 40));
    button.setTitle("普通");
    button.setTitle("按下", pf::Control::Highlighted);
    button.setTitle("选中", pf::Control::Selected);
    button.setTitleColor(Qt::red);

    // Highlighted and selected together have no title of their own, and the selected one wins. The
    // disabled state has none either and falls back to the normal title.
    struct Case {
        bool highlighted, selected, enabled;
        QString title;
    };
    const Case cases[] = {
        {false, false, true, "普通"}, {true, false, true, "按下"},   {false, true, true, "选中"},
        {true, true, true, "选中"},   {false, false, false, "普通"},
    };
    for (const Case& c : cases) {
        button.setEnabled(c.enabled);
        button.setSelected(c.selected);
        button.setHighlighted(c.highlighted);
        EXPECT_EQ(button.currentTitle(), c.title) << c.highlighted << c.selected << c.enabled;
        // The label must follow every change of state, not just the getter.
        EXPECT_EQ(button.titleLabel()->text(), c.title);
        EXPECT_EQ(button.currentTitleColor(), QColor(Qt::red));
    }
}

TEST(ButtonTest, SendActionsRunsTheEventsCallbacksInOrder) {
    pf::Button button;
    std::vector<int> calls;
    button.addAction(pf::Control::TouchUpInside, [&](pf::Control*) { calls.push_back(1); });
    // One registration covers two events and gives back one id, so removeAction() takes it off
    // both.
    const auto second = button.addAction(pf::Control::TouchUpInside | pf::Control::TouchDown,
                                         [&](pf::Control*) { calls.push_back(2); });
    button.sendActions(pf::Control::TouchUpInside);
    button.removeAction(second);
    button.sendActions(pf::Control::TouchUpInside);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
}

TEST(ButtonTest, SwitchTogglesOnTapAndKeepsItsSize) {
    pf::Switch toggle(QRectF(10, 10, 200, 50));
    // The requested 200 x 50 is ignored in favour of the fixed size; only the origin is kept.
    EXPECT_EQ(toggle.frame(), QRectF(10, 10, pf::Switch::kWidth, pf::Switch::kHeight));
    int changes = 0;
    toggle.addAction(pf::Control::ValueChanged, [&](pf::Control*) { ++changes; });
    toggle.sendActions(pf::Control::TouchUpInside);
    EXPECT_TRUE(toggle.isOn());
    toggle.setOn(false);  // by the program: no action
    EXPECT_EQ(changes, 1);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
