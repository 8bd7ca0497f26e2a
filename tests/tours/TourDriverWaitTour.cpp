// The driver's waits as a student sees the screens: a screen pushed on the last step of a wait is
// on top of its stack at once, but there for a student only once it has slid in.
#include "support/TourFixture.h"

#include "platform/NavigationController.h"
#include "platform/TabBarController.h"
#include "platform/Window.h"

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

class TourDriverWaitTour : public TourTest {};

TEST_F(TourDriverWaitTour, AWaitForAPushedScreenEndsOnceItHasSlidIn) {
    ASSERT_TRUE(driver().waitFor([&] { return driver().find(QStringLiteral("广场")) != nullptr; }))
        << driver().describe().toStdString();
    pf::Window* window = driver().window();
    ASSERT_TRUE(window);
    auto* tabs = qobject_cast<pf::TabBarController*>(window->rootViewController());
    ASSERT_TRUE(tabs);
    auto* stack = qobject_cast<pf::NavigationController*>(tabs->selectedViewController());
    ASSERT_TRUE(stack);
    auto* pushed = new pf::ViewController;
    stack->pushViewController(pushed, true);
    // The push is on top at once: the wait's condition holds on its first look.
    ASSERT_TRUE(driver().waitFor([&] { return driver().screen() == pushed; }));
    EXPECT_FALSE(stack->isTransitioning());
    stack->popViewController(false);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
