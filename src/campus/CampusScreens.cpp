#include "campus/CampusScreens.h"

#include "campus/GXHeraldController.h"
#include "campus/UCABookController.h"
#include "campus/UCATimeTableController.h"
#include "router/GXScreenRegistry.h"

void registerCampusScreens() {
    GXScreenRegistry::registerScreens<GXHeraldController, UCATimeTableController, UCABookController>();
    // The grade query checks the campus binding and pushes its own screens; until it exists the
    // link and the grade push open nothing.
    for (const char* action :
         {"GradeManager::enterGradeQueryFromController", "GradeManager::enterGradeQueryWithNavController"}) {
        GXScreenRegistry::registerAction(action, [](pf::ViewController*, const QVariantMap&) {});
    }
}
