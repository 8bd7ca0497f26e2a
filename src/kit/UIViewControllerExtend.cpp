/*
 * Creates plain controllers and answers or changes where a controller stands in its navigation
 * stack.
 */
#include "kit/UIViewControllerExtend.h"

#include "platform/NavigationController.h"
#include "platform/View.h"

pf::ViewController* UIViewControllerExtend::controller() { return new pf::ViewController(); }

bool UIViewControllerExtend::isRootOfNavigation(const pf::ViewController* vc) {
    const pf::NavigationController* nav = vc->navigationController();
    if (!nav) return false;
    const QList<pf::ViewController*> stack = nav->viewControllers();
    return !stack.isEmpty() && stack.first() == vc;
}

void UIViewControllerExtend::navigateBackToControllerBeforePrevious(pf::ViewController* vc) {
    pf::NavigationController* nav = vc->navigationController();
    if (!nav) return;
    const QList<pf::ViewController*> stack = nav->viewControllers();
    // Counted from the top of the stack, wherever vc itself stands: with A, B, C, D the target is
    // index 1, B, and C and D go.
    if (stack.size() >= 3)
        nav->popToViewController(stack.at(stack.size() - 3), true);
    else
        nav->popViewController(true);
}
