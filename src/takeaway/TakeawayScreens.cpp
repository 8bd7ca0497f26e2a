#include "takeaway/TakeawayScreens.h"

#include "app/kit/GXScreenRegistry.h"
#include "takeaway/GoodsDetaillController.h"
#include "takeaway/GoodsRecommendController.h"
#include "takeaway/GoodsRecommendSideController.h"
#include "takeaway/ShopDetailController.h"

void registerTakeawayScreens() {
    GXScreenRegistry::registerScreen(ShopDetailController::staticMetaObject.className(),
                                     GXScreenRegistry::propertyFactory<ShopDetailController>());
    GXScreenRegistry::registerScreen(GoodsDetaillController::staticMetaObject.className(),
                                     GXScreenRegistry::propertyFactory<GoodsDetaillController>());
    // The takeaway home always comes with its category drawer.
    GXScreenRegistry::registerScreen(GoodsRecommendController::staticMetaObject.className(),
                                     [](const QVariantMap& values) -> pf::ViewController* {
                                         auto* home = new GoodsRecommendController();
                                         auto* drawer = new GoodsRecommendSideController();
                                         home->setDrawerController(drawer);
                                         drawer->setMainController(home);
                                         GXScreenRegistry::applyValues(home, values);
                                         return home;
                                     });
}
