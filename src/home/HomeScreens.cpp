/*
 * Registers the home screens with the screen registry in one call, which has to run before these
 * screens can be opened through it. Most are registered by type alone. The album gets a function
 * of its own, which builds the screen from the passed values and hands it a curated item first,
 * then whatever values are left.
 */
#include "home/HomeScreens.h"

#include "home/GXAnnounceController.h"
#include "home/GXAnnounceDetailController.h"
#include "home/GXAnnounceRSSController.h"
#include "home/GXCausalController.h"
#include "home/GXCullingAlbumController.h"
#include "home/GXCullingController.h"
#include "home/GXCullingSubjectController.h"
#include "home/GXNewsController.h"
#include "home/GXNewsDetailController.h"
#include "home/GXNewsRSSController.h"
#include "home/GXSelectedController.h"
#include "router/GXScreenRegistry.h"

void registerHomeScreens() {
    GXScreenRegistry::registerScreens<GXCullingSubjectController, GXNewsController, GXNewsDetailController,
                                      GXAnnounceController, GXAnnounceDetailController, GXNewsRSSController,
                                      GXAnnounceRSSController>();
    // The recommended posts and the curated selection screens.
    GXScreenRegistry::registerScreens<GXCausalController, GXSelectedController, GXCullingController>();
    // The album screen takes its id inside a curated item.
    GXScreenRegistry::registerScreen(GXCullingAlbumController::staticMetaObject.className(),
                                     [](const QVariantMap& values) -> pf::ViewController* {
                                         auto* album = new GXCullingAlbumController();
                                         // Without a "cullingid" value the item gets an empty id,
                                         // and the screen is still made.
                                         GXCullingItem item;
                                         item.setCullingid(values.value("cullingid").toString());
                                         album->setCullingItem(item);
                                         QVariantMap rest = values;
                                         // The id has been used in the item, so it is taken out of
                                         // a copy, values being const, and applyValues() sees only
                                         // the remaining ones.
                                         rest.remove("cullingid");
                                         GXScreenRegistry::applyValues(album, rest);
                                         return album;
                                     });
}
