/*
 * Chooses between two registered screens by comparing the code with the session's user code, and
 * passes each its start values by key.
 */
#include "userrows/UserPageOpener.h"

#include "router/GXScreenRegistry.h"
#include "services/GXSessionState.h"

#include <QVariantMap>

void openUserPage(pf::NavigationController* nav, const QString& code, const QString& source,
                  const QString& objectid) {
    if (!nav || code.isEmpty()) return;
    if (code == GXSessionState::userCode()) {
        GXScreenRegistry::pushScreen(nav, QStringLiteral("GXUserCenterRootViewController"),
                                     {{QStringLiteral("shouldShowBack"), true}});
        return;
    }
    // Source and objectid are added only when known, so the page can tell a missing key from a
    // value.
    QVariantMap values{{QStringLiteral("userCode"), code}};
    if (!source.isEmpty()) values.insert(QStringLiteral("source"), source);
    if (!objectid.isEmpty()) values.insert(QStringLiteral("objectid"), objectid);
    GXScreenRegistry::pushScreen(nav, QStringLiteral("GXUserDetailsViewController"), values);
}
