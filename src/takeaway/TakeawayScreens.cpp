#include "takeaway/TakeawayScreens.h"

#include "kit/SideDrawerController.h"
#include "router/GXScreenRegistry.h"
#include "takeaway/CartController.h"
#include "takeaway/GoodsDetaillController.h"
#include "takeaway/GoodsRecommendController.h"
#include "takeaway/GoodsRecommendSideController.h"
#include "takeaway/OrderAddAddressController.h"
#include "takeaway/OrderAddContactController.h"
#include "takeaway/OrderAddressController.h"
#include "takeaway/OrderContactController.h"
#include "takeaway/ShopCategoryController.h"
#include "takeaway/ShopDetailController.h"
#include "takeaway/ZuzOraCommenController.h"
#include "takeaway/ZuzOraLoadingView.h"
#include "takeaway/ZuzOraWebController.h"

void registerTakeawayScreens() {
    GXScreenRegistry::registerScreens<ShopDetailController, GoodsDetaillController>();
    GXScreenRegistry::registerScreens<ZuzOraWebController, ShopCategoryController>();
    // The cart, and the receiving persons and addresses (the user centre opens both lists).
    GXScreenRegistry::registerScreens<CartController, OrderContactController, OrderAddContactController,
                                      OrderAddressController, OrderAddAddressController>();
    // The takeaway home opens as the centre of a side-drawer container with its categories on
    // the right; the router's values set the drawer's width and gesture masks.
    GXScreenRegistry::registerScreen(
        GoodsRecommendController::staticMetaObject.className(),
        [](const QVariantMap& values) -> pf::ViewController* {
            SideDrawerController* container = ZuzOraCommenController::newTakeawayHome();
            if (values.contains("maximumRightDrawerWidth"))
                container->setMaximumRightDrawerWidth(values.value("maximumRightDrawerWidth").toDouble());
            if (values.contains("openDrawerGestureMask"))
                container->setOpenDrawerGestureMask(SideDrawerController::GestureMask::fromInt(
                    values.value("openDrawerGestureMask").toInt()));
            if (values.contains("closeDrawerGestureMask"))
                container->setCloseDrawerGestureMask(SideDrawerController::GestureMask::fromInt(
                    values.value("closeDrawerGestureMask").toInt()));
            return container;
        });
}
