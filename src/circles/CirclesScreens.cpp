/*
 * Enters the circle screens and two named actions into GXScreenRegistry from a single function. An
 * action receives a screen as a base pointer plus a map of values, casts the pointer to the
 * concrete page and does nothing when the cast fails. One action reloads the hot circles, the
 * other adjusts the post counts in a page's model and can then reload its posts. Nothing is stored
 * here: the registry holds the entries and the pages own what the actions change.
 */
#include "circles/CirclesScreens.h"

#include "circles/GXCircleApplyJoinViewController.h"
#include "circles/GXCircleApplyListViewController.h"
#include "circles/GXCircleClassficationListController.h"
#include "circles/GXCircleClassifyController.h"
#include "circles/GXCircleCreateViewController.h"
#include "circles/GXCircleDetailsViewController.h"
#include "circles/GXCircleFind3Controller.h"
#include "circles/GXCircleFindController.h"
#include "circles/GXCircleFindResultController.h"
#include "circles/GXCircleLevelIntroController.h"
#include "circles/GXCircleListController.h"
#include "circles/GXCircleMemberListViewController.h"
#include "circles/GXCircleMemberManageController.h"
#include "circles/GXCircleMineViewController.h"
#include "circles/GXCircleRoot2Controller.h"
#include "circles/GXHotCircleController.h"
#include "router/GXScreenRegistry.h"

#include <algorithm>

void registerCirclesScreens() {
    GXScreenRegistry::registerScreens<GXCircleDetailsViewController, GXHotCircleController>();
    // The selection page hosts the hot circles as one of its pages: showing it again reloads them.
    GXScreenRegistry::registerAction(QStringLiteral("GXHotCircleController::loadData"),
                                     [](pf::ViewController* from, const QVariantMap&) {
                                         // The cast gives null both for a null pointer and for a
                                         // screen of another class. The view is checked too, so a
                                         // page without one skips the reload.
                                         auto* page = qobject_cast<GXHotCircleController*>(from);
                                         if (page && page->hotRoomView()) page->hotRoomView()->loadData();
                                     });
    // A post of the circle page changed elsewhere (the post detail): "posts" and "essence" move
    // the page's counts (never below 0), "refresh" reloads its posts.
    GXScreenRegistry::registerAction(
        QStringLiteral("GXCircleDetailsViewController::postChanged"),
        [](pf::ViewController* from, const QVariantMap& values) {
            auto* page = qobject_cast<GXCircleDetailsViewController*>(from);
            if (!page) return;
            if (const auto& model = page->modelDetails()) {
                // With a count of 3 and a change of -5 the sum is -2 and 0 is stored. A missing
                // key means a change of 0, and an empty count is read as 0.
                const auto moved = [](const QVariant& count, int change) {
                    return QVariant(std::max(0, count.toInt() + change));
                };
                model->mdlNumberPost =
                    moved(model->mdlNumberPost, values.value(QStringLiteral("posts")).toInt());
                model->mdlNumberEssence =
                    moved(model->mdlNumberEssence, values.value(QStringLiteral("essence")).toInt());
            }
            // Outside the model check, so a page that has no model yet still reloads.
            if (values.value(QStringLiteral("refresh")).toBool()) page->refreshData();
        });
    GXScreenRegistry::registerScreens<GXCircleMemberListViewController, GXCircleApplyListViewController,
                                      GXCircleMemberManageController, GXCircleCreateViewController,
                                      GXCircleLevelIntroController>();
    // The circle tab's screens: finding, listing and picking circles.
    GXScreenRegistry::registerScreens<
        GXCircleListController, GXCircleFind3Controller, GXCircleFindResultController,
        GXCircleClassifyController, GXCircleClassficationListController, GXCircleApplyJoinViewController,
        GXCircleMineViewController, GXCircleFindController, GXCircleRoot2Controller>();
}
