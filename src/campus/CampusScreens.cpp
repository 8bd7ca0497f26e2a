#include "campus/CampusScreens.h"

#include "campus/GXHeraldController.h"
#include "campus/GradeNavigation.h"
#include "campus/UCABookController.h"
#include "campus/UCATimeTableController.h"
#include "grades/GradeAccount.h"
#include "platform/NavigationController.h"
#include "router/GXScreenRegistry.h"
#include "session/GXSessionHooks.h"

void registerCampusScreens() {
    // A logout forgets the grade account: it is the user's, not the device's.
    GXSessionHooks::registerLogoutHook(QStringLiteral("GradeAccount"), [] { GradeAccount::forget(); });
    GXScreenRegistry::registerScreens<GXHeraldController, UCATimeTableController, UCABookController>();
    // The grade query checks the campus binding and pushes its own screens. A "pushInfo" among the
    // values (even an empty one: the chat's grade card) asks for the new grades; without it (the
    // in-app link) all grades.
    GXScreenRegistry::registerAction(QStringLiteral("GradeManager::enterGradeQueryFromController"),
                                     [](pf::ViewController* from, const QVariantMap& values) {
                                         std::optional<QVariantMap> pushInfo;
                                         if (values.contains(QStringLiteral("pushInfo")))
                                             pushInfo = values.value(QStringLiteral("pushInfo")).toMap();
                                         GradeNavigation::enterGradeQueryFromController(from, pushInfo);
                                     });
    // The grade push: its payload is the pushInfo, so the new grades.
    GXScreenRegistry::registerAction(QStringLiteral("GradeManager::enterGradeQueryWithNavController"),
                                     [](pf::ViewController* from, const QVariantMap& values) {
                                         auto* nav = qobject_cast<pf::NavigationController*>(from);
                                         if (!nav && from) nav = from->navigationController();
                                         GradeNavigation::enterGradeQueryWithNavController(nav, values);
                                     });
}
