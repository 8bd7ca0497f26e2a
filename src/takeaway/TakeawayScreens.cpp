#include "takeaway/TakeawayScreens.h"

#include "kit/SideDrawerController.h"
#include "router/GXScreenRegistry.h"
#include "takeaway/CartController.h"
#include "takeaway/GoodsCategoryController.h"
#include "takeaway/GoodsDescController.h"
#include "takeaway/GoodsDetaillController.h"
#include "takeaway/GoodsRecommendController.h"
#include "takeaway/GoodsRecommendSideController.h"
#include "takeaway/OrderAddAddressController.h"
#include "takeaway/OrderAddContactController.h"
#include "takeaway/OrderAddressController.h"
#include "takeaway/OrderContactController.h"
#include "takeaway/ShopCategoryController.h"
#include "takeaway/ShopDetailController.h"
#include "takeaway/ShopSearchController.h"
#include "takeaway/ZuzOraCommenController.h"
#include "takeaway/ZuzOraLoadingView.h"
#include "takeaway/ZuzOraWebController.h"
// Orders: confirmation, completion, order lists, order detail and rating.
#include "takeaway/CartComfirmController.h"
#include "takeaway/CartCompleteController.h"
#include "takeaway/CartPrepareController.h"
#include "takeaway/GoodsCommentController.h"
#include "takeaway/OrderDetailController.h"
#include "takeaway/OrderManageController.h"

void registerTakeawayScreens() {
    GXScreenRegistry::registerScreens<ShopDetailController, GoodsDetaillController>();
    GXScreenRegistry::registerScreens<ZuzOraWebController, ShopCategoryController>();
    // The cart, and the receiving persons and addresses (the user centre opens both lists).
    GXScreenRegistry::registerScreens<CartController, OrderContactController, OrderAddContactController,
                                      OrderAddressController, OrderAddAddressController>();
    // Orders: the chat's order cards open the detail with orderId, the user centre the lists with
    // openIndex, the goods page buy-now with product and the rating with productId.
    GXScreenRegistry::registerScreens<OrderDetailController, OrderManageController, CartPrepareController,
                                      CartComfirmController, CartCompleteController,
                                      GoodsCommentController>();
    // Goods lists, goods pages, descriptions and the search.
    GXScreenRegistry::registerScreens<GoodsCategoryController, GoodsDescController, ShopSearchController>();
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
