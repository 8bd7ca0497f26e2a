#pragma once

#include "platform/ViewController.h"

namespace pf {

class TabBarControllerDelegate;

// Tabs of screens, one shown at a time. The system tab bar is never shown: the application lays
// its own bar over the bottom of this controller's view (views it adds stay above the tabs).
//
// Switching from A to B: A viewWillDisappear, B viewWillAppear, A viewDidDisappear,
// B viewDidAppear (only while the tab bar controller is on screen).
class TabBarController : public ViewController {
    Q_OBJECT
public:
    explicit TabBarController(QObject* parent = nullptr);

    QList<ViewController*> viewControllers() const;
    // Replaces the tabs; controllers no longer among them are deleted. The selection stays on its
    // index when it still exists, else moves to the first tab.
    void setViewControllers(const QList<ViewController*>& controllers);

    int selectedIndex() const { return _selected; }
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;
    void setSelectedViewController(ViewController* vc);

    // A choice by the user: asks the delegate, selects, tells the delegate. Returns whether it
    // was accepted.
    bool selectByUser(int index);

    TabBarControllerDelegate* delegate() const { return _delegate; }
    void setDelegate(TabBarControllerDelegate* delegate) { _delegate = delegate; }

    bool isTabBarHidden() const { return true; }

protected:
    void loadView() override;
    QList<ViewController*> appearanceChildren() const override;

private:
    void show(ViewController* from, ViewController* to);
    void layoutSelected();

    QList<QPointer<ViewController>> _tabs;
    int _selected = -1;
    TabBarControllerDelegate* _delegate = nullptr;
};

}  // namespace pf
