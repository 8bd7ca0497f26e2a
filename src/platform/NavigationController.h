#pragma once

#include "platform/Animation.h"
#include "platform/ViewController.h"

#include <QPointF>
#include <QPointer>

#include <functional>

class QMouseEvent;

namespace pf {

class NavigationControllerDelegate;

// A stack of screens, the top one shown. The system navigation bar is never shown: every screen
// draws its own.
//
// An animated push or pop takes kTransitionDuration on pf::Clock. Order of calls for a change from
// A to B: delegate willShow(B), B's view loaded (viewDidLoad, the first time) and sized to the
// container, A viewWillDisappear, B viewWillAppear, then (at once, or when the
// transition ends) A viewDidDisappear, B viewDidAppear, delegate didShow(B). Appearance calls are
// made only while the navigation controller itself is on screen. A change asked for during a
// transition first completes the running one. Controllers removed from the stack are deleted
// from the event loop once they have disappeared (unless they are back in the stack by then).
//
// Back swipe: a drag that starts within kBackSwipeEdge of the left edge pops the top screen,
// when the stack holds more than one controller and the begin test (gestureShouldBegin, or an
// override of backSwipeShouldBegin) allows it.
class NavigationController : public ViewController {
    Q_OBJECT
public:
    static constexpr double kTransitionDuration = 0.35;
    static constexpr double kBackSwipeEdge = 20;

    explicit NavigationController(ViewController* root = nullptr, QObject* parent = nullptr);
    ~NavigationController() override;

    void pushViewController(ViewController* vc, bool animated);
    ViewController* popViewController(bool animated);
    QList<ViewController*> popToRootViewController(bool animated);
    QList<ViewController*> popToViewController(ViewController* vc, bool animated);
    void setViewControllers(const QList<ViewController*>& controllers, bool animated = false);

    QList<ViewController*> viewControllers() const;
    ViewController* topViewController() const;
    // The top controller, or what it presents modally.
    ViewController* visibleViewController() const;

    NavigationControllerDelegate* delegate() const { return _delegate; }
    void setDelegate(NavigationControllerDelegate* delegate) { _delegate = delegate; }

    // The system bar is always hidden; the setter is accepted and ignored.
    bool isNavigationBarHidden() const { return true; }
    void setNavigationBarHidden(bool) {}

    bool isTransitioning() const { return _transitioning; }

    // The app's begin test for the back swipe (asked only with more than one controller).
    std::function<bool(NavigationController*)> gestureShouldBegin;
    // Runs a back swipe as a drag would: returns whether it began; a begun swipe that completes
    // pops animated, one that is cancelled leaves the stack as it was.
    bool backSwipeForTesting(bool complete = true);

protected:
    void loadView() override;
    QList<ViewController*> appearanceChildren() const override;
    virtual bool backSwipeShouldBegin();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changeStack(QList<ViewController*> next, bool animated, bool push);
    // Starts playing the transition set up in _from/_to on the container.
    void playTransition(Animation::Transition type);
    void finishTransition();
    void adopt(ViewController* vc);
    void layoutTop();
    bool isOnScreen() const;
    void swipeBegin();
    void swipeEnd(bool complete);

    QList<QPointer<ViewController>> _stack;
    NavigationControllerDelegate* _delegate = nullptr;

    // The running transition. Each one gets a new serial, so the completion of one that was
    // finished early (by a change asked for while it ran) cannot finish a later one.
    bool _transitioning = false;
    quint64 _transitionSerial = 0;
    // The running transition takes a cancelled back swipe back: the same top shows again.
    bool _swipeCancelled = false;
    QPointer<ViewController> _from;
    QPointer<ViewController> _to;
    QList<QPointer<ViewController>> _removed;
    bool _animated = false;
    bool _appearing = false;

    // The back swipe.
    enum class Swipe { Idle, Tracking, Dragging };
    Swipe _swipe = Swipe::Idle;
    QPointF _swipeStart;
    QPointer<QWidget> _pressWidget;
    bool _filterInstalled = false;
};

}  // namespace pf
