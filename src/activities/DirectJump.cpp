/*
 * Turns a link's type and value into a screen pushed on the navigation stack, and answers the
 * class name of what it pushed. For types 1 to 7, push has the registry build the screen from a
 * class name and a map of values. User links go there by way of openUser, which also hides the
 * bottom bar, while web pages are built directly.
 */
#include "activities/DirectJump.h"

#include "platform/NavigationController.h"
#include "platform/ViewController.h"
#include "router/GXScreenRegistry.h"
#include "router/GXWebviewController.h"
#include "services/GXSessionState.h"

namespace DirectJump {

namespace {

QString push(pf::NavigationController* nav, const QString& className, const QVariantMap& values,
             bool hideBottomBar = false) {
    pf::ViewController* screen = GXScreenRegistry::createScreen(className, values);
    if (!screen || !nav) {
        // Without a navigation controller nobody would take the screen over, so it is freed here;
        // deleting null does nothing.
        delete screen;
        return {};
    }
    if (hideBottomBar) screen->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(screen, true);
    return className;
}

}  // namespace

QString openUser(pf::NavigationController* nav, const QString& code) {
    // An empty code could equal an empty session code, so it is ruled out first and goes to the
    // details screen.
    if (!code.isEmpty() && code == GXSessionState::userCode())
        return push(nav, QStringLiteral("GXUserCenterRootViewController"), {{"shouldShowBack", true}}, true);
    return push(nav, QStringLiteral("GXUserDetailsViewController"), {{"userCode", code}}, true);
}

QString open(pf::NavigationController* nav, const QString& type, const QString& value) {
    // Text that is no whole number converts to 0 and so falls to the default, which opens nothing.
    switch (type.toInt()) {
        case 1:
            return push(nav, QStringLiteral("DynamicDetailController"), {{"initpostid", value}});
        case 2:
            return push(nav, QStringLiteral("GXActivityDetailsViewController"), {{"activityId", value}});
        case 3:
            return push(nav, QStringLiteral("GXCullingSubjectController"), {{"subjectid", value}});
        case 4:
            // The album loads by its curated id: the link value goes there too, else the page is empty.
            return push(nav, QStringLiteral("GXCullingAlbumController"),
                        {{"objectid", value}, {"cullingid", value}});
        case 5:
            return push(nav, QStringLiteral("GXCircleDetailsViewController"), {{"circleId", value}});
        case 6:
            return openUser(nav, value);
        case 7:
            return push(nav, QStringLiteral("GXDirectDetailController"), {{"idLive", value}});
        case 9: {
            if (!nav) return {};
            auto* web = new GXWebviewController();
            web->setUrl(value);
            nav->pushViewController(web, true);
            return QStringLiteral("GXWebviewController");
        }
        default:
            return {};
    }
}

}  // namespace DirectJump
