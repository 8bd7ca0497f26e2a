/*
 * Holds a row of child controllers and shows the view of one. Changes of list or index note the
 * controller selected before, update the state and hand both to show(), which swaps the views and
 * sends the appearance calls. User taps come through selectByUser(), the one path that asks and
 * tells the delegate.
 */
#include "platform/TabBarController.h"

#include "platform/ContainerView.h"
#include "platform/Screen.h"
#include "platform/TabBarControllerDelegate.h"

namespace pf {

TabBarController::TabBarController(QObject* parent) : ViewController(parent) {}

void TabBarController::loadView() {
    auto* container = new ContainerView(Screen::mainScreen().bounds());
    container->onLayout = [this] { layoutSelected(); };
    setView(container);
    // A selection made before the view existed had no container to go into, so it is put in place
    // here.
    if (auto* vc = selectedViewController()) {
        View* v = vc->view();
        v->setFrame(container->bounds());
        container->insertSubview(v, 0);
    }
}

// Uses viewIfLoaded() throughout, so a layout pass does not load a view.
void TabBarController::layoutSelected() {
    if (auto* vc = selectedViewController(); vc && vc->viewIfLoaded() && viewIfLoaded())
        vc->viewIfLoaded()->setFrame(viewIfLoaded()->bounds());
}

QList<ViewController*> TabBarController::viewControllers() const {
    QList<ViewController*> out;
    for (const auto& vc : _tabs)
        if (vc) out.append(vc.data());
    return out;
}

ViewController* TabBarController::selectedViewController() const {
    return _selected >= 0 && _selected < _tabs.size() ? _tabs.at(_selected).data() : nullptr;
}

QList<ViewController*> TabBarController::appearanceChildren() const {
    if (auto* vc = selectedViewController()) return {vc};
    return {};
}

void TabBarController::setViewControllers(const QList<ViewController*>& controllers) {
    QList<ViewController*> next;
    // Nulls, repeats and controllers now being presented are left out: A, null, A, B becomes A, B.
    for (ViewController* vc : controllers)
        if (vc && !next.contains(vc) && !vc->presentingViewController()) next.append(vc);
    // Both are read before _tabs is cleared, as they depend on it.
    const QList<ViewController*> old = viewControllers();
    ViewController* from = selectedViewController();

    for (ViewController* vc : next) {
        if (vc->parentViewController() != this) {
            vc->removeFromParentViewController();
            vc->setParentViewController(this);
        }
    }
    _tabs.clear();
    for (ViewController* vc : next) _tabs.append(vc);
    // The index is kept, not the controller: with index 1 the second tab of the new list is
    // selected, whichever it is; index 2 with two tabs falls back to 0.
    if (_tabs.isEmpty())
        _selected = -1;
    else if (_selected < 0 || _selected >= _tabs.size())
        _selected = 0;
    show(from, selectedViewController());

    // Runs after show(), which may still send the outgoing controller its disappearance calls. A
    // dropped controller is deleted once control returns to the event loop, so callers must not
    // keep it.
    for (ViewController* vc : old) {
        if (next.contains(vc)) continue;
        if (View* v = vc->viewIfLoaded()) v->removeFromSuperview();
        vc->setParentViewController(nullptr);
        vc->deleteLater();
    }
}

void TabBarController::setSelectedIndex(int index) {
    if (index < 0 || index >= _tabs.size() || index == _selected) return;
    ViewController* from = selectedViewController();
    _selected = index;
    show(from, selectedViewController());
}

void TabBarController::setSelectedViewController(ViewController* vc) {
    const int i = viewControllers().indexOf(vc);
    if (i >= 0) setSelectedIndex(i);
}

// False means a bad index or the delegate's refusal. Tapping the selected tab again changes
// nothing, yet the delegate still hears of it and the answer is true.
bool TabBarController::selectByUser(int index) {
    if (index < 0 || index >= _tabs.size()) return false;
    ViewController* vc = _tabs.at(index).data();
    if (_delegate && !_delegate->shouldSelectViewController(this, vc)) return false;
    setSelectedIndex(index);
    if (_delegate) _delegate->didSelectViewController(this, vc);
    return true;
}

// Without a loaded container no view moves, and loadView() inserts the selected one later. Off
// screen the views are swapped without appearance calls.
void TabBarController::show(ViewController* from, ViewController* to) {
    if (from == to) return;
    const bool onScreen = appearState() == AppearState::Appeared || appearState() == AppearState::Appearing;
    View* container = viewIfLoaded();
    // As on a phone: the tab's view is loaded and sized to the container before it hears that it
    // will appear.
    if (container && to) {
        View* v = to->view();
        v->setFrame(container->bounds());
        // Below whatever the application laid over the tabs (its own tab bar).
        container->insertSubview(v, 0);
    }
    // Both begin calls come before the old view leaves and both end calls after it, so each
    // controller's transition encloses the swap.
    if (onScreen) {
        if (from) from->beginAppearanceTransition(false, false);
        if (to) to->beginAppearanceTransition(true, false);
    }
    // The superview is compared so that a view since moved elsewhere is not pulled out of its new
    // place.
    if (container && from && from->viewIfLoaded() && from->viewIfLoaded()->superview() == container)
        from->viewIfLoaded()->removeFromSuperview();
    if (onScreen) {
        if (from) from->endAppearanceTransition();
        if (to) to->endAppearanceTransition();
    }
}

}  // namespace pf

#include "moc_TabBarController.cpp"
