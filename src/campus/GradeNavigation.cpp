#include "campus/GradeNavigation.h"

#include "campus/GXGradeDetailController.h"
#include "campus/GXGradeLoginController.h"
#include "campus/GXNewGradeController.h"
#include "platform/NavigationController.h"

namespace {

bool isGradeList(pf::ViewController* vc) {
    return qobject_cast<GXGradeDetailController*>(vc) || qobject_cast<GXNewGradeController*>(vc);
}

bool isGradeScreen(pf::ViewController* vc) {
    return isGradeList(vc) || qobject_cast<GXGradeLoginController*>(vc);
}

// The controllers below the first screen that `stop` picks.
QList<pf::ViewController*> below(pf::NavigationController* nav, bool (*stop)(pf::ViewController*)) {
    QList<pf::ViewController*> kept;
    for (pf::ViewController* vc : nav->viewControllers()) {
        if (stop(vc)) break;
        kept.append(vc);
    }
    return kept;
}

void replaceGradeScreens(pf::ViewController* from, pf::ViewController* next) {
    pf::NavigationController* nav = from ? from->navigationController() : nullptr;
    if (!nav) {
        delete next;
        return;
    }
    QList<pf::ViewController*> stack = below(nav, &isGradeScreen);
    stack.append(next);
    nav->setViewControllers(stack, true);
}

void backToLogin(pf::ViewController* from, std::function<void()> block) {
    pf::NavigationController* nav = from ? from->navigationController() : nullptr;
    if (!nav) return;
    for (pf::ViewController* vc : nav->viewControllers()) {
        if (auto* login = qobject_cast<GXGradeLoginController*>(vc)) {
            login->clear();
            if (block) login->setBlock(std::move(block));
            nav->popToViewController(login, true);
            return;
        }
    }
    auto* login = new GXGradeLoginController();
    if (block) login->setBlock(std::move(block));
    QList<pf::ViewController*> stack = below(nav, &isGradeList);
    stack.append(login);
    nav->setViewControllers(stack, true);
}

}  // namespace

namespace GradeNavigation {

void navigateToGradeDetailWithScore(pf::ViewController* from, std::shared_ptr<ScoreTScores> scores) {
    auto* screen = new GXGradeDetailController();
    screen->setScores(std::move(scores));
    replaceGradeScreens(from, screen);
}

void navigateToNewGradeWithScore(pf::ViewController* from, std::shared_ptr<ScoreTScores> scores) {
    auto* screen = new GXNewGradeController();
    screen->setScores(std::move(scores));
    replaceGradeScreens(from, screen);
}

void navigateBackToGradeLogin(pf::ViewController* from) { backToLogin(from, {}); }

void navigateBackToGradeLoginWithBlock(pf::ViewController* from, std::function<void()> block) {
    backToLogin(from, std::move(block));
}

void exitGradeQuery(pf::ViewController* from) {
    pf::NavigationController* nav = from ? from->navigationController() : nullptr;
    if (!nav) return;
    nav->setViewControllers(below(nav, &isGradeScreen), true);
}

}  // namespace GradeNavigation
