#pragma once

#include "platform/View.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace pf {

class NavigationController;
class TabBarController;
class Window;

// A screen: owns one view, built on first access, and hears when that view appears and disappears.
//
// Containers (navigation, tab bar, window, modal presentation) call the appearance methods in
// order: viewWillAppear, viewDidAppear, viewWillDisappear, viewDidDisappear, never twice in a row
// for the same direction. As on a phone, a controller's view is loaded (loadView, viewDidLoad) and
// sized by its container before its first viewWillAppear: viewDidLoad runs before the view is on
// screen, so taking the keyboard or anything that needs the screen's observers waits for
// viewWillAppear or viewDidAppear. A controller is a QObject owned by its container (handing it to one
// transfers ownership), or by its creator while it stands alone.
class ViewController : public QObject {
    Q_OBJECT
public:
    enum class StatusBarStyle { Default = 0, LightContent = 1, BlackOpaque = 2 };
    enum class AppearState { Disappeared, Appearing, Appeared, Disappearing };
    using Completion = std::function<void()>;

    // Length of the modal slide (seconds).
    static constexpr double kModalTransitionDuration = 0.35;

    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    // The view, built by loadView() then viewDidLoad() on first access.
    View* view();
    bool isViewLoaded() const { return !_view.isNull(); }
    View* viewIfLoaded() const { return _view.data(); }
    void setView(View* view);

    QString title() const { return _title; }
    virtual void setTitle(const QString& title);

    // Containers.
    ViewController* parentViewController() const { return _parentVC.data(); }
    QList<ViewController*> childViewControllers() const;
    void addChildViewController(ViewController* child);
    void removeFromParentViewController();
    // The nearest navigation / tab bar controller above this one (itself excluded).
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;

    // How this controller comes and goes when presented: sliding up from the bottom, or fading.
    enum class ModalTransitionStyle { CoverVertical, CrossDissolve };
    ModalTransitionStyle modalTransitionStyle() const { return _modalTransitionStyle; }
    void setModalTransitionStyle(ModalTransitionStyle style) { _modalTransitionStyle = style; }

    // Modal presentation: the presented view covers the window of this controller's view.
    void presentViewController(ViewController* vc, bool animated, Completion completion = {});
    // Dismisses what this controller presents, or, when it presents nothing, itself.
    void dismissViewController(bool animated, Completion completion = {});
    ViewController* presentedViewController() const { return _presented.data(); }
    // A presentation or dismissal of this controller is on its way.
    bool isTransitioning() const { return _transitioning; }
    ViewController* presentingViewController() const { return _presenting.data(); }

    bool hidesBottomBarWhenPushed() const { return _hidesBottomBar; }
    void setHidesBottomBarWhenPushed(bool hides) { _hidesBottomBar = hides; }
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
    virtual bool shouldAutorotate() const { return false; }

    AppearState appearState() const { return _appearState; }
    bool isVisible() const { return _appearState == AppearState::Appeared; }

    // Appearance driving, for containers: calls the matching hook and forwards to the children
    // whose views are shown (appearanceChildren()). Out-of-order calls are ignored.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // The window of the view (nullptr when not in one).
    Window* window() const;

signals:
    void titleChanged(const QString& title);

protected:
    // Makes the view; the default is a plain view as large as the screen.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    virtual void willMoveToParentViewController(ViewController* parent) {}
    virtual void didMoveToParentViewController(ViewController* parent) {}
    // The children that appear and disappear with this controller; containers narrow it to the
    // one on screen.
    virtual QList<ViewController*> appearanceChildren() const;

private:
    friend class NavigationController;
    friend class TabBarController;
    friend class Window;
    void setParentViewController(ViewController* parent);
    void finishPresentation(bool animated, const Completion& completion);
    void finishDismissal(bool animated, const Completion& completion);
    ViewController* appearanceRoot();

    QPointer<View> _view;
    QString _title;
    QPointer<ViewController> _parentVC;
    QList<QPointer<ViewController>> _children;
    ModalTransitionStyle _modalTransitionStyle = ModalTransitionStyle::CoverVertical;
    QPointer<ViewController> _presented;
    QPointer<ViewController> _presenting;
    bool _hidesBottomBar = false;
    bool _loading = false;
    bool _transitioning = false;
    bool _pendingAnimated = false;
    AppearState _appearState = AppearState::Disappeared;
};

}  // namespace pf
