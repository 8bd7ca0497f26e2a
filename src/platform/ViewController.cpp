/*
 * Gives a controller its view on demand, links controllers into a tree of parents and children,
 * and drives appearance and modal presentation over that tree. An appearance change has two
 * halves, begin and end, each passed down to the shown children. Presenting and dismissing run
 * both halves on the presenter's topmost ancestor and on the presented controller; the finish
 * methods run the second half, at once or when the animation ends. Until then _transitioning holds
 * off another presentation or dismissal. Links between controllers are guarded pointers, so a
 * deleted one reads as null.
 */
#include "platform/ViewController.h"

#include "platform/Application.h"
#include "platform/Keyboard.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TabBarController.h"
#include "platform/View.h"
#include "platform/Window.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcViewController, "campus.platform.controller")

namespace pf {

ViewController::ViewController(QObject* parent) : QObject(parent) {}

ViewController::~ViewController() {
    // Before the view goes: a field in it that has the keyboard hides it as it goes, so the
    // observers of this controller and of the ones it holds are dropped first.
    Keyboard::shared().forgetOwner(this);
    // This search goes down through nested controllers too, unlike the direct-children search
    // below that picks what to delete.
    for (ViewController* held : findChildren<ViewController*>()) Keyboard::shared().forgetOwner(held);
    if (_presenting && _presenting->_presented == this) _presenting->_presented = nullptr;
    if (_parentVC) _parentVC->_children.removeAll(QPointer<ViewController>(this));
    // The controllers this one holds (a stack's screens) go while their views still stand: their
    // destructors let go of delegates and observers on those views, which sit inside this one's.
    // Guarded: one of them may take another along as it goes.
    QList<QPointer<ViewController>> held;
    for (ViewController* child : findChildren<ViewController*>(Qt::FindDirectChildrenOnly))
        held.append(child);
    // A child's destructor deletes its own children in turn. An entry already gone reads as null,
    // and deleting null does nothing.
    for (const QPointer<ViewController>& child : std::as_const(held)) delete child.data();
    delete _view.data();
}

View* ViewController::view() {
    // While loadView() runs, _loading makes a nested view() return what is there so far, possibly
    // null, instead of entering loadView() again.
    if (!_view && !_loading) {
        _loading = true;
        loadView();
        if (!_view) setView(new View(Screen::mainScreen().bounds()));
        _loading = false;
        viewDidLoad();
    }
    return _view.data();
}

void ViewController::loadView() {
    auto* v = new View(Screen::mainScreen().bounds());
    v->setBackgroundColor(Qt::white);
    setView(v);
}

// Setting the same view again must change nothing, or the view in use would be scheduled for
// deletion. A view set before the first access keeps view() from running loadView() and
// viewDidLoad().
void ViewController::setView(View* view) {
    if (view == _view) return;
    if (_view) _view->deleteLater();
    _view = view;
}

void ViewController::setTitle(const QString& title) {
    if (title == _title) return;
    _title = title;
    emit titleChanged(title);
}

QList<ViewController*> ViewController::childViewControllers() const {
    QList<ViewController*> out;
    for (const auto& c : _children)
        if (c) out.append(c.data());
    return out;
}

// Keeps _parentVC and the parent's _children in step and makes the new parent the owner. A null
// parent cuts the links but leaves the QObject owner as it is.
void ViewController::setParentViewController(ViewController* parent) {
    if (parent == _parentVC) return;
    if (_parentVC) _parentVC->_children.removeAll(QPointer<ViewController>(this));
    _parentVC = parent;
    if (parent) {
        parent->_children.append(this);
        setParent(parent);
    }
}

void ViewController::addChildViewController(ViewController* child) {
    if (!child || child == this || child->_parentVC == this) return;
    // Leaving the old parent first gives the child its hooks in pairs: will and did with null,
    // then will and did with the new parent.
    child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    child->setParentViewController(this);
    child->didMoveToParentViewController(this);
}

void ViewController::removeFromParentViewController() {
    if (!_parentVC) return;
    willMoveToParentViewController(nullptr);
    setParentViewController(nullptr);
    didMoveToParentViewController(nullptr);
}

// The climb follows _parentVC alone, so from a presented controller it does not cross over to the
// presenter.
NavigationController* ViewController::navigationController() const {
    for (ViewController* p = _parentVC.data(); p; p = p->_parentVC.data())
        if (auto* nav = qobject_cast<NavigationController*>(p)) return nav;
    return nullptr;
}

TabBarController* ViewController::tabBarController() const {
    for (ViewController* p = _parentVC.data(); p; p = p->_parentVC.data())
        if (auto* tab = qobject_cast<TabBarController*>(p)) return tab;
    return nullptr;
}

Window* ViewController::window() const {
    if (!_view) return nullptr;
    return qobject_cast<Window*>(_view->window());
}

QList<ViewController*> ViewController::appearanceChildren() const {
    QList<ViewController*> out;
    for (const auto& c : _children)
        if (c && c->isViewLoaded() && _view && c->_view->isDescendantOf(_view.data()) &&
            !c->_view->isHidden())
            out.append(c.data());
    return out;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing) {
        // A change of direction halfway is let through: from Disappearing, appearing again calls
        // viewWillAppear() with no viewDidDisappear() in between.
        if (_appearState == AppearState::Appeared || _appearState == AppearState::Appearing) return;
        _appearState = AppearState::Appearing;
        _pendingAnimated = animated;
        // A container loads and sizes the view first; whoever drives the appearance directly
        // gets it loaded here, so viewDidLoad always comes before viewWillAppear.
        view();
        viewWillAppear(animated);
    } else {
        if (_appearState == AppearState::Disappeared || _appearState == AppearState::Disappearing) return;
        _appearState = AppearState::Disappearing;
        _pendingAnimated = animated;
        viewWillDisappear(animated);
    }
    // The children are collected after the hook, so one that the hook adds with its view is told
    // as well.
    for (ViewController* c : appearanceChildren()) c->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    if (_appearState == AppearState::Appearing) {
        _appearState = AppearState::Appeared;
        viewDidAppear(_pendingAnimated);
    } else if (_appearState == AppearState::Disappearing) {
        _appearState = AppearState::Disappeared;
        viewDidDisappear(_pendingAnimated);
    } else {
        // With no change begun, the children are not told either.
        return;
    }
    for (ViewController* c : appearanceChildren()) c->endAppearanceTransition();
}

ViewController* ViewController::appearanceRoot() {
    ViewController* root = this;
    while (root->_parentVC) root = root->_parentVC.data();
    return root;
}

namespace {

Animation::Transition modalTransition(const ViewController* vc) {
    return vc->modalTransitionStyle() == ViewController::ModalTransitionStyle::CrossDissolve
               ? Animation::Transition::Fade
               : Animation::Transition::MoveInFromBottom;
}

}  // namespace

void ViewController::presentViewController(ViewController* vc, bool animated, Completion completion) {
    // A refused call does not run its completion. Here the controller belongs elsewhere, so it is
    // left untouched.
    if (!vc || vc == this || vc->_presenting || vc->_parentVC) {
        qCWarning(lcViewController) << "present: controller is already shown elsewhere";
        return;
    }
    if (_presented || _transitioning) {
        qCWarning(lcViewController) << "present: this controller already presents another one";
        // The presenter takes the controller it is handed: one it cannot show that nothing else
        // holds goes.
        if (!vc->parent()) vc->deleteLater();
        return;
    }
    // The presenter keeps the presented controller until it is dismissed.
    vc->setParent(this);
    _presented = vc;
    vc->_presenting = this;

    Window* w = window();
    if (!w && Application::shared()) w = Application::shared()->keyWindow();
    View* v = vc->view();
    if (w) {
        v->setFrame(w->bounds());
        w->addSubview(v);
        v->show();
    }
    // The whole container goes out of sight, not just the presenter: for a screen in a stack in a
    // tab bar, the tab bar controller gets the call and passes it down.
    ViewController* root = appearanceRoot();
    root->beginAppearanceTransition(false, animated);
    vc->beginAppearanceTransition(true, animated);
    if (!animated) {
        finishPresentation(false, completion);
        return;
    }
    _transitioning = true;
    QPointer<ViewController> self(this);
    Animation::transition(v, modalTransition(vc), kModalTransitionDuration, {}, [self, completion](bool) {
        if (self) self->finishPresentation(true, completion);
    });
}

// The flag drops first, so the hooks and the completion may present or dismiss again.
void ViewController::finishPresentation(bool, const Completion& completion) {
    _transitioning = false;
    appearanceRoot()->endAppearanceTransition();
    if (_presented) _presented->endAppearanceTransition();
    if (completion) completion();
}

// When A presents B, a call on B finds nothing presented and moves on to A, which takes B down.
// With no presenter either, nothing happens and the completion does not run.
void ViewController::dismissViewController(bool animated, Completion completion) {
    if (!_presented) {
        if (_presenting) _presenting->dismissViewController(animated, std::move(completion));
        return;
    }
    if (_transitioning) return;
    ViewController* vc = _presented.data();
    // Whatever the presented controller shows on top goes with it.
    if (vc->_presented) vc->dismissViewController(false);
    vc->beginAppearanceTransition(false, animated);
    appearanceRoot()->beginAppearanceTransition(true, animated);
    if (!animated) {
        finishDismissal(false, completion);
        return;
    }
    _transitioning = true;
    QPointer<ViewController> self(this);
    Animation::transition(vc->viewIfLoaded(), modalTransition(vc), kModalTransitionDuration, {},
                          [self, completion](bool) {
                              if (self) self->finishDismissal(true, completion);
                          });
}

void ViewController::finishDismissal(bool, const Completion& completion) {
    _transitioning = false;
    // The link is cleared before the hooks run, so they find this controller free to present
    // again; the local pointer keeps hold of the one leaving.
    QPointer<ViewController> vc = _presented;
    _presented = nullptr;
    if (vc) {
        vc->_presenting = nullptr;
        if (View* v = vc->viewIfLoaded()) v->removeFromSuperview();
        vc->endAppearanceTransition();
    }
    appearanceRoot()->endAppearanceTransition();
    // Deletion waits for the event loop because the call may have come through the presented
    // controller's own dismissViewController(). One that has been given another owner is kept.
    if (vc && vc->parent() == this) vc->deleteLater();
    if (completion) completion();
}

}  // namespace pf

#include "moc_ViewController.cpp"
