#include "takeaway/TakeawayScreens.h"

#include "kit/SideDrawerController.h"
#include "router/GXScreenRegistry.h"
#include "takeaway/ZuzOraCommenController.h"
#include "takeaway/ZuzOraLoadingView.h"
#include "takeaway/ZuzOraWebController.h"
#include "takeaway/goods/GoodsCategoryController.h"
#include "takeaway/goods/GoodsDescController.h"
#include "takeaway/goods/GoodsDetaillController.h"
#include "takeaway/goods/ShopSearchController.h"
#include "takeaway/order/CartController.h"
#include "takeaway/receiving/OrderAddAddressController.h"
#include "takeaway/receiving/OrderAddContactController.h"
#include "takeaway/receiving/OrderAddressController.h"
#include "takeaway/receiving/OrderContactController.h"
#include "takeaway/shop/GoodsRecommendController.h"
#include "takeaway/shop/GoodsRecommendSideController.h"
#include "takeaway/shop/ShopCategoryController.h"
#include "takeaway/shop/ShopDetailController.h"
// Orders: confirmation, completion, order lists, order detail and rating.
#include "takeaway/order/CartComfirmController.h"
#include "takeaway/order/CartCompleteController.h"
#include "takeaway/order/CartPrepareController.h"
#include "takeaway/order/GoodsCommentController.h"
#include "takeaway/order/OrderDetailController.h"
#include "takeaway/order/OrderManageController.h"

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
