#pragma once

#include "kit/GXNavigationBar.h"
#include "kit/YouMengController.h"
#include "platform/Control.h"

#include <QPointer>

// The custom tab bar's item; the tab shell sets one on each tab's root screen for its badge.
class GXTabBarItem;

namespace pf {
class Button;
class Label;
class View;
}  // namespace pf

// The screen with the application's own navigation bar: a status strip, the bar below it, the
// content area under the bar, a reload button for failed loads and the back operations.
class GXController : public YouMengController {
    Q_OBJECT
public:
    explicit GXController(QObject* parent = nullptr);
    ~GXController() override;

    // The full-screen "点击屏幕 重新加载" button; action runs on touch-up inside.
    static pf::Button* reloadButtonWithFrame(const QRectF& frame, pf::Control::Action action);
    // The label that empty lists show.
    static pf::Label* blankLabelWithFrame(const QRectF& frame, const QString& title);
    // Whether the system version (read as a number) is at least 7: the view then covers the
    // status bar and the bar sits below a 20-point strip.
    static bool isIOS7();

    virtual void back(pf::Control* sender = nullptr);
    virtual void backToRoot(pf::Control* sender = nullptr);
    // With more than two screens on the stack, the home button goes into the bar's right slot.
    void showBackToRootButton();
    // The bar of a tab's root: the title, and no back button (there is nowhere to go back to).
    void setTabRootTitle(const QString& title, bool showBack = false);
    void showReloadButtonWithFrame(const QRectF& frame);
    virtual void showReloadButton();
    // Removes the tapped button; screens start their load again, then call this.
    virtual void reloadButtonClicked(pf::Button* button);

    // The area under the bar, 50 points shorter at the root of a tab's stack.
    QRectF contentRect();
    bool isRootOfNavigation() const;

    pf::View* vStatusBarBG() const { return _vStatusBarBG; }
    void setVStatusBarBG(pf::View* view) { _vStatusBarBG = view; }
    virtual GXNavigationBar* navbar() const { return _navbar; }
    // Not owned.
    GXTabBarItem* tabItem() const { return _tabItem; }
    void setTabItem(GXTabBarItem* item) { _tabItem = item; }
    // Screens with a one-line text entry answer yes while it edits (stops the back swipe).
    virtual bool isTextFieldEditing() const { return _isTextFieldEditing; }
    virtual void setIsTextFieldEditing(bool editing) { _isTextFieldEditing = editing; }

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    QPointer<GXNavigationBar> _navbar;
    QPointer<pf::View> _vStatusBarBG;
    GXTabBarItem* _tabItem = nullptr;
    bool _isTextFieldEditing = false;
};
