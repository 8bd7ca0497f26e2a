/*
 * Switches tabs on a tab bar controller and replaces its children, checking the selected index,
 * the appearance callbacks and which old children are deleted. The children write into one shared
 * string list, so a single comparison covers both the callbacks and their order across tabs. A
 * delegate that can turn down one index shows how a user's choice is asked about first and
 * reported afterwards.
 */
#include "platform/TabBarController.h"
#include "platform/TabBarControllerDelegate.h"
#include "platform/Window.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QStringList>

namespace {
namespace CAMPUS_TEST_FILE {

class TabLoggingController : public pf::ViewController {
public:
    // The log is borrowed and shared, so it must outlive the controllers that append to it.
    TabLoggingController(QString name, QStringList* log) : _name(std::move(name)), _log(log) {}

protected:
    void viewWillAppear(bool) override { _log->append(_name + " willAppear"); }
    void viewDidAppear(bool) override { _log->append(_name + " didAppear"); }
    void viewWillDisappear(bool) override { _log->append(_name + " willDisappear"); }
    void viewDidDisappear(bool) override { _log->append(_name + " didDisappear"); }

private:
    QString _name;
    QStringList* _log;
};

class RefusingDelegate : public pf::TabBarControllerDelegate {
public:
    // With -1 no tab in the controller's list is refused, since indexOf() gives 0 or more for
    // those.
    int refused = -1;
    QList<int> selected;
    bool shouldSelectViewController(pf::TabBarController* tabs, pf::ViewController* vc) override {
        return tabs->viewControllers().indexOf(vc) != refused;
    }
    void didSelectViewController(pf::TabBarController* tabs, pf::ViewController* vc) override {
        selected.append(tabs->viewControllers().indexOf(vc));
    }
};

TEST(TabBarControllerTest, SwitchingTabsCallsDisappearThenAppear) {
    QStringList log;
    pf::Window window;
    auto* tabs = new pf::TabBarController;
    QList<pf::ViewController*> vcs;
    for (const char* name : {"T0", "T1", "T2"}) vcs.append(new TabLoggingController(name, &log));
    tabs->setViewControllers(vcs);
    window.setRootViewController(tabs);
    auto* customBar = new pf::View(QRectF(0, 518, 320, 50));
    tabs->view()->addSubview(customBar);
    window.show();
    EXPECT_EQ(log, (QStringList{"T0 willAppear", "T0 didAppear"}));

    log.clear();
    tabs->setSelectedIndex(2);
    // The incoming tab's willAppear comes before the outgoing tab's didDisappear, and T1, which is
    // passed over, logs nothing.
    EXPECT_EQ(log, (QStringList{"T0 willDisappear", "T2 willAppear", "T0 didDisappear", "T2 didAppear"}));
    EXPECT_EQ(tabs->selectedViewController(), vcs[2]);
    EXPECT_EQ(vcs[2]->tabBarController(), tabs);
    EXPECT_EQ(tabs->view()->subviews().last(), customBar) << "the app's own bar stays on top";

    log.clear();
    tabs->setSelectedIndex(2);
    tabs->setSelectedIndex(7);
    EXPECT_TRUE(log.isEmpty()) << "same or unknown index changes nothing";

    RefusingDelegate delegate;
    delegate.refused = 1;
    tabs->setDelegate(&delegate);
    EXPECT_FALSE(tabs->selectByUser(1));
    EXPECT_TRUE(tabs->selectByUser(0));
    EXPECT_EQ(tabs->selectedIndex(), 0);
    // The refused choice of 1 is not reported, so 0 stands alone.
    EXPECT_EQ(delegate.selected, QList<int>{0});
}

TEST(TabBarControllerTest, ReplacedTabsAreDeletedAndSelectionKeptWhenPossible) {
    QStringList log;
    pf::TabBarController tabs;
    QPointer<pf::ViewController> old0 = new TabLoggingController("A", &log);
    QPointer<pf::ViewController> old1 = new TabLoggingController("B", &log);
    tabs.setViewControllers({old0, old1});
    tabs.setSelectedIndex(1);
    auto* n0 = new TabLoggingController("C", &log);
    auto* n1 = new TabLoggingController("D", &log);
    tabs.setViewControllers({n0, n1, old1});
    // Selection is kept by index, not by controller: B was selected at 1 and now sits at 2, yet 1
    // stays selected.
    EXPECT_EQ(tabs.selectedIndex(), 1);
    testing_support::spin();
    EXPECT_TRUE(old0.isNull());
    EXPECT_FALSE(old1.isNull());
    tabs.setViewControllers({n0});
    // Index 1 does not exist in a list of one, so the selection falls back to 0.
    EXPECT_EQ(tabs.selectedIndex(), 0);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
