#include "campus/CampusScreens.h"

#include "app/kit/GXScreenRegistry.h"
#include "campus/GXHeraldController.h"
#include "campus/UCABookController.h"
#include "campus/UCATimeTableController.h"

void registerCampusScreens() {
    GXScreenRegistry::registerScreen(GXHeraldController::staticMetaObject.className(),
                                     GXScreenRegistry::propertyFactory<GXHeraldController>());
    GXScreenRegistry::registerScreen(UCATimeTableController::staticMetaObject.className(),
                                     GXScreenRegistry::propertyFactory<UCATimeTableController>());
    GXScreenRegistry::registerScreen(UCABookController::staticMetaObject.className(),
                                     GXScreenRegistry::propertyFactory<UCABookController>());
    // The grade query checks the campus binding and pushes its own screens; until it exists the
    // link opens nothing.
    GXScreenRegistry::registerAction("GradeManager::enterGradeQueryFromController",
                                     [](pf::ViewController*, const QVariantMap&) {});
}
