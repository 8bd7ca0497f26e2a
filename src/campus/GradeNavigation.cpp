/*
 * Opens the grade query and moves between its screens by changing the navigation stack. An entry
 * runs as a chain of callbacks: the binding check, the storing of the returned number, the grades
 * call, then the push of a list screen. The navigation controller travels through that chain as a
 * QPointer, because it may be destroyed while a reply is outstanding. The later moves start from a
 * screen, look up its navigation controller and build a stack from the controllers beneath the
 * grade screens; only the return to an existing login pops instead.
 */
#include "campus/GradeNavigation.h"

#include "campus/GXGradeDetailController.h"
#include "campus/GXGradeLoginController.h"
#include "campus/GXNewGradeController.h"
#include "campus/GradeScreenLook.h"
#include "campus/GradeService.h"
#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "kit/KitService.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "services/GXSessionState.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcGradeEntry, "campus.grade.entry")

namespace {

constexpr char kEntryNotBound[] = "您的账号没有绑定统一身份认证，暂时无法查询";

// The entry's grades call, asked again once after a re-login on 202.
void loadEntryScores(QPointer<pf::NavigationController> nav, bool newScores, bool retried);

// Sorts a failure in a fixed order: an expired session, which may repeat the call, then a network
// failure, then a login code, where a code without a text shows nothing. Only a success gets as
// far as the push.
void entryScoresAnswered(QPointer<pf::NavigationController> nav, bool newScores, bool retried,
                         const GradeReport::Ptr& report, const ServiceFailure& failure) {
    // Balances the show in loadEntryScores. It comes before the retry because a repeated call
    // shows the indicator anew.
    GXActivity::hide(true);
    if (failure) {
        qCInfo(lcGradeEntry).noquote() << "grades at the entry failed:" << failure.description();
        if (GradeScreenLook::retryOnExpiredSession(
                failure, retried, [nav, newScores] { loadEntryScores(nav, newScores, true); }))
            return;
        if (failure.layer() == ServiceFailure::Layer::Network) {
            GXTipView::tipNetworkFail();
            return;
        }
        GradeScreenLook::showWithGradeLoginErrorCode(failure.code());
        return;
    }
    // Null once the navigation controller is destroyed. Failures are told above without it; only
    // the push needs it.
    if (!nav) return;
    if (newScores && report && !report->years.isEmpty()) {
        auto* screen = new GXNewGradeController();
        screen->setScores(report);
        nav->pushViewController(screen, true);
        return;
    }
    auto* screen = new GXGradeDetailController();
    // New grades without any school year open all grades, which load themselves.
    if (!newScores) screen->setScores(report);
    nav->pushViewController(screen, true);
}

void loadEntryScores(QPointer<pf::NavigationController> nav, bool newScores, bool retried) {
    // Checked before the indicator is shown, so a repeat that runs after the controller is gone
    // starts no call and leaves no indicator behind.
    if (!nav) return;
    GXActivity::show(true);
    auto done = [nav, newScores, retried](GradeReport::Ptr report, const ServiceFailure& failure) {
        entryScoresAnswered(nav, newScores, retried, report, failure);
    };
    if (newScores)
        GradeService::shareInstance().listNewScores(nav, std::move(done));
    else
        GradeService::shareInstance().listAllScores(nav, std::move(done));
}

bool isGradeList(pf::ViewController* vc) {
    return qobject_cast<GXGradeDetailController*>(vc) || qobject_cast<GXNewGradeController*>(vc);
}

bool isGradeScreen(pf::ViewController* vc) {
    return isGradeList(vc) || qobject_cast<GXGradeLoginController*>(vc);
}

// The controllers below the first screen that `stop` picks.
QList<pf::ViewController*> below(pf::NavigationController* nav, bool (*stop)(pf::ViewController*)) {
    // The stack is read from the bottom. For [home, login, list], isGradeScreen keeps [home] and
    // isGradeList keeps [home, login]; without a match the entire stack is kept.
    QList<pf::ViewController*> kept;
    for (pf::ViewController* vc : nav->viewControllers()) {
        if (stop(vc)) break;
        kept.append(vc);
    }
    return kept;
}

// Takes over `next`: it joins the new stack, or is deleted here when `from` is null or in no
// navigation controller. `from` itself leaves the stack if it is the first grade screen or lies
// above it.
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

// An empty `block` is not set, so a reused login keeps whatever block it has after clear().
void backToLogin(pf::ViewController* from, std::function<void()> block) {
    pf::NavigationController* nav = from ? from->navigationController() : nullptr;
    if (!nav) return;
    for (pf::ViewController* vc : nav->viewControllers()) {
        if (auto* login = qobject_cast<GXGradeLoginController*>(vc)) {
            // Comes before setBlock, so that nothing clear() resets can touch the new block.
            login->clear();
            if (block) login->setBlock(std::move(block));
            nav->popToViewController(login, true);
            return;
        }
    }
    auto* login = new GXGradeLoginController();
    if (block) login->setBlock(std::move(block));
    // The loop found no login, so cutting at the first list keeps the same controllers as
    // isGradeScreen would.
    QList<pf::ViewController*> stack = below(nav, &isGradeList);
    stack.append(login);
    nav->setViewControllers(stack, true);
}

}  // namespace

namespace GradeNavigation {

void enterGradeQueryWithNavController(pf::NavigationController* navController,
                                      const std::optional<QVariantMap>& pushInfo) {
    // Stored in the shared service because the share object reads the user code from there later.
    GradeService::shareInstance().setUserCode(GXSessionState::userCode());
    QPointer<pf::NavigationController> nav(navController);
    const bool newScores = pushInfo.has_value();
    GXActivity::show(true);
    KitService::checkBinding([nav, newScores](KitService::Binding binding, const ServiceFailure& failure) {
        GXActivity::hide(true);
        // Taken out ahead of the general case, which would show the failure's own message if it
        // had one.
        if (failure.isTransport()) {
            GXTipView::tipNetworkFail();
            return;
        }
        // A reply that is no envelope says nothing of the binding: the network text; a refusal its
        // own message.
        if (failure) {
            if (failure.message().isEmpty())
                GXTipView::tipNetworkFail();
            else
                GXTipView::showWithTitle(failure.message());
            return;
        }
        if (!binding.bound) {
            GXTipView::showWithTitle(QString::fromUtf8(kEntryNotBound));
            return;
        }
        // A bound account may come without a number; the entry then goes on and the stored value
        // stays as it was.
        if (binding.idsNo) {
            auto& defaults = pf::UserDefaults::standardUserDefaults();
            defaults.setObject(*binding.idsNo, QStringLiteral("zulusername"));
            defaults.synchronize();
        }
        loadEntryScores(nav, newScores, false);
    });
}

void enterGradeQueryFromController(pf::ViewController* controller,
                                   const std::optional<QVariantMap>& pushInfo) {
    if (!controller) return;
    enterGradeQueryWithNavController(controller->navigationController(), pushInfo);
}

void navigateToGradeDetailWithScore(pf::ViewController* from, GradeReport::Ptr report) {
    auto* screen = new GXGradeDetailController();
    screen->setScores(std::move(report));
    replaceGradeScreens(from, screen);
}

void navigateToNewGradeWithScore(pf::ViewController* from, GradeReport::Ptr report) {
    auto* screen = new GXNewGradeController();
    screen->setScores(std::move(report));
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
