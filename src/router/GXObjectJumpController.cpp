/*
 * Turns links, shortcuts and linked objects into pushed screens. A link is split into domain,
 * module and id, and the module picks a jump method; an object is routed by its type number
 * instead, and both routes meet in the same detail methods. Those methods name a screen class and
 * a map of values and hand them to pushScreen, while web pages are built directly and go through
 * pushController. Timetable and book screens first wait for an asynchronous account check. Modules
 * and types with no matching branch are reported to GXScreenRegistry and open nothing.
 */
#include "router/GXObjectJumpController.h"

#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "kit/KitService.h"
#include "platform/NSStringExtend.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "router/GXScreenRegistry.h"
#include "router/GXURLJump.h"
#include "router/GXURLJumpSub.h"
#include "router/GXWebviewController.h"
#include "services/GXSessionState.h"

#include <QPointer>

#include <limits>

namespace {

// Puts the id under the name the target screen uses for it and adds the two values the detail
// screens share. With idKey "initpostid" and a linked id of 42, the map holds initpostid = 42,
// source, and objectid = object.code().
QVariantMap objectValues(const char* idKey, const ObjectLink& object, const QString& source) {
    return {
        {QString::fromLatin1(idKey), object.linkedObjid()}, {"source", source}, {"objectid", object.code()}};
}

}  // namespace

GXObjectJumpController::GXObjectJumpController(QObject* parent) : GXStatisticController(parent) {}

// Looks for the scheme anywhere in the string, not just at the start, so an in-app link that
// carries a web address in a parameter also counts as a web link. The match is case-sensitive.
bool GXObjectJumpController::isWebLink(const QString& link) {
    // https addresses are web pages too, not in-app links.
    return link.contains(QLatin1String("http://")) || link.contains(QLatin1String("https://"));
}

// Passes a null name, which matters only for activity_product, the one module that uses it.
void GXObjectJumpController::jumpWithURL(const QString& link, const QString& source) {
    jumpWithURL(link, QString(), source);
}

void GXObjectJumpController::jumpWithURL(const QString& link, const QString& name, const QString& source) {
    // Runs before the link is split, so a web address is never read as a module and id. A null
    // link takes this way too. The type 0 given to ObjectLink has no effect, since the web method
    // is called directly and reads only the linked id, which here carries the whole address.
    if (link.isNull() || isWebLink(link)) {
        jumpToExternalLinkWith(ObjectLink(QString(), 0, link), source);
        return;
    }
    QStringList parts = GXURLJump::pathParts(link);
    // A domain and a module are the least a link needs; with fewer parts there is nothing to route
    // by.
    if (parts.size() < 2) {
        GXScreenRegistry::reportUnresolved(QStringLiteral("link ") + link);
        return;
    }
    // At least one part is left after this, so at(0) below is valid. Domain, "post", "42" gives
    // module "post" and id "42"; domain, "activity" gives a null id. Parts after the id are
    // ignored.
    parts.removeFirst();  // the domain
    const QString module = parts.at(0);
    const QString id = parts.size() > 1 ? parts.at(1) : QString();
    const ObjectLink object(QString(), 0, id);

    if (module == QLatin1String("ecom")) {
        jumpToZuzOra();
    } else if (module == QLatin1String("running")) {
        jumpToHerald();
    } else if (module == QLatin1String("circle")) {
        jumpToCircleDetailWithID(id);
    } else if (module == QLatin1String("topUser")) {
        jumpToDaRen();
    } else if (module == QLatin1String("hotCircle")) {
        jumpToHotCircles();
    } else if (module == QLatin1String("findPerson")) {
        jumpToSearchPerson();
    } else if (module == QLatin1String("activity")) {
        // The one module here whose target depends on the id: without one it opens the activity
        // list, with one the details.
        if (id.isEmpty()) {
            jumpToActivity();
        } else {
            jumpToActivityDetailWith(object, source);
        }
    } else if (module == QLatin1String("activity_product")) {
        jumpToActivityProduct(name);
    } else if (module == QLatin1String("album")) {
        jumpToAlbumDetailWith(object, source);
    } else if (module == QLatin1String("shop")) {
        // Shop and product screens take their id as a 64-bit number, while the object-based
        // screens get it as the string from the link.
        jumpToShopDetailWithID(NSStringExtend::longLongValue(id), source);
    } else if (module == QLatin1String("product")) {
        jumpToGoodsDetailWithID(NSStringExtend::longLongValue(id), source);
    } else if (module == QLatin1String("post")) {
        jumpToPostDetailWith(object, source);
    } else if (module == QLatin1String("live")) {
        jumpToDirectDetailWith(object, source);
    } else if (module == QLatin1String("subject")) {
        jumpToSubjectDetailWith(object, source);
    } else if (module == QLatin1String("kebiao")) {
        jumpToKeBiaoWith(link, source);
    } else if (module == QLatin1String("jieyue")) {
        jumpToJieYueWith(link, source);
    } else if (module == QLatin1String("score")) {
        jumpToGradeQueryWithURL(link, source);
    } else if (module == QLatin1String("news")) {
        jumpToNewsWithURL(link, source);
    } else {
        GXScreenRegistry::reportUnresolved(QStringLiteral("link ") + link);
    }
}

void GXObjectJumpController::jumpWithShortcut(const GXShortcutLink& shortcut, const QString& source) {
    const GXURLJumpSub parsed(shortcut.url);
    // Announcements have to be caught here, because jumpWithURL has no branch for that module and
    // would only report the link.
    if (parsed.module() == QLatin1String("announcement")) {
        if (!parsed.code().isEmpty()) {
            jumpToAnnounceDetailWithID(NSStringExtend::longLongValue(parsed.code()), source);
        } else {
            // With no code in the link there is no single announcement to show, so the list opens
            // for the shortcut's app, under the shortcut's name as title.
            jumpToAnnounceWithURL(shortcut.url, source, shortcut.appid, shortcut.name);
        }
        return;
    }
    // The name travels along so that an activity_product shortcut can title its list.
    jumpWithURL(shortcut.url, shortcut.name, source);
}

void GXObjectJumpController::jumpToHerald() { pushScreen("GXHeraldController"); }

void GXObjectJumpController::jumpToZuzOra() {
    // The takeaway home opens inside a side-drawer container with these settings.
    pushScreen("GoodsRecommendController", {{"maximumRightDrawerWidth", kTakeawayDrawerWidth},
                                            {"openDrawerGestureMask", kTakeawayOpenDrawerGestureMask},
                                            {"closeDrawerGestureMask", kTakeawayCloseDrawerGestureMask}});
}

void GXObjectJumpController::jumpToActivity() { pushScreen("GXActivityListController"); }

// Opens the same list class as jumpToActivity, but preset to one activity type and titled with the
// given name.
void GXObjectJumpController::jumpToActivityProduct(const QString& name) {
    pushScreen("GXActivityListController",
               {{"currentAcType", QStringLiteral("00")}, {"currentAcTypeName", name}});
}

// Links reach a circle this way, with the id alone; jumpToCircleDetailWith opens the same screen
// and also passes source and objectid.
void GXObjectJumpController::jumpToCircleDetailWithID(const QString& circleId) {
    pushScreen("GXCircleDetailsViewController", {{"circleId", circleId}});
}

void GXObjectJumpController::jumpToDaRen() { pushScreen("GXDarenController"); }

void GXObjectJumpController::jumpToHotCircles() { pushScreen("GXHotCircleController"); }

void GXObjectJumpController::jumpToSearchPerson() { pushScreen("FriendSearch3Controller"); }

// The link and source are unnamed because they are not used: whatever follows the module in the
// link, the same timetable opens. The book, grade and news jumps treat theirs the same way.
void GXObjectJumpController::jumpToKeBiaoWith(const QString&, const QString&) {
    checkBindingThenPush("UCATimeTableController", "TimeTable");
}

void GXObjectJumpController::jumpToJieYueWith(const QString&, const QString&) {
    checkBindingThenPush("UCABookController", "Book");
}

void GXObjectJumpController::jumpToGradeQueryWithURL(const QString&, const QString&) {
    // The grade manager checks the binding and pushes its screens itself.
    GXScreenRegistry::performAction("GradeManager::enterGradeQueryFromController", this);
}

void GXObjectJumpController::jumpToNewsWithURL(const QString&, const QString&) {
    pushScreen("GXNewsController");
}

void GXObjectJumpController::jumpToNewsDetailWithURL(const QString&, const QString&, qint64 newsid) {
    pushScreen("GXNewsDetailController", {{"newsid", newsid}});
}

// The screen depends on the app id and title only; the link and source are dropped.
void GXObjectJumpController::jumpToAnnounceWithURL(const QString&, const QString&, qint64 zulAppID,
                                                   const QString& navtitle) {
    pushScreen("GXAnnounceController", {{"appid", zulAppID}, {"navtitle", navtitle}});
}

void GXObjectJumpController::jumpToAnnounceDetailWithID(qint64 announceId, const QString&) {
    pushScreen("GXAnnounceDetailController", {{"announceid", announceId}});
}

// Unlike links, objects can also lead to a user. An unhandled type reports its number and leaves
// the current screen as it is.
void GXObjectJumpController::jumpWithObject(const ObjectLink& object, const QString& source) {
    switch (object.linkedObjtype()) {
        case ObjectLink::Post:
            jumpToPostDetailWith(object, source);
            break;
        case ObjectLink::Activity:
            jumpToActivityDetailWith(object, source);
            break;
        case ObjectLink::Subject:
            jumpToSubjectDetailWith(object, source);
            break;
        case ObjectLink::Album:
            jumpToAlbumDetailWith(object, source);
            break;
        case ObjectLink::Circle:
            jumpToCircleDetailWith(object, source);
            break;
        case ObjectLink::User:
            jumpToUserDetailWith(object, source);
            break;
        case ObjectLink::Live:
            jumpToDirectDetailWith(object, source);
            break;
        case ObjectLink::WebPage:
            jumpToExternalLinkWith(object, source);
            break;
        default:
            GXScreenRegistry::reportUnresolved(
                QStringLiteral("object of type %1").arg(object.linkedObjtype()));
            break;
    }
}

void GXObjectJumpController::jumpToPostDetailWith(const ObjectLink& object, const QString& source) {
    pushScreen("DynamicDetailController", objectValues("initpostid", object, source));
}

// The id key is spelled differently from screen to screen (activityId, subjectid, cullingid), and
// map keys are case-sensitive, so each has to match its target exactly.
void GXObjectJumpController::jumpToActivityDetailWith(const ObjectLink& object, const QString& source) {
    pushScreen("GXActivityDetailsViewController", objectValues("activityId", object, source));
}

void GXObjectJumpController::jumpToSubjectDetailWith(const ObjectLink& object, const QString& source) {
    pushScreen("GXCullingSubjectController", objectValues("subjectid", object, source));
}

void GXObjectJumpController::jumpToAlbumDetailWith(const ObjectLink& object, const QString& source) {
    // The home folder wraps the id into a curated item for the album screen.
    pushScreen("GXCullingAlbumController", objectValues("cullingid", object, source));
}

void GXObjectJumpController::jumpToCircleDetailWith(const ObjectLink& object, const QString& source) {
    pushScreen("GXCircleDetailsViewController", objectValues("circleId", object, source));
}

void GXObjectJumpController::jumpToUserDetailWith(const ObjectLink& object, const QString& source) {
    const QString current = GXSessionState::userCode();
    // The user's own id opens the user centre, without values, instead of the public details. The
    // empty check matters when the session has no code either: two empty strings are equal, and an
    // object without an id would otherwise pass for the current user.
    if (!object.linkedObjid().isEmpty() && object.linkedObjid() == current) {
        pushScreen("GXUserCenterRootViewController");
        return;
    }
    pushScreen("GXUserDetailsViewController", objectValues("userCode", object, source));
}

void GXObjectJumpController::jumpToDirectDetailWith(const ObjectLink& object, const QString& source) {
    pushScreen("GXDirectDetailController", objectValues("idLive", object, source));
}

void GXObjectJumpController::jumpToExternalLinkWith(const ObjectLink& object, const QString&) {
    // Created without a parent, so until the push nothing else would free it; pushController
    // deletes it when there is no navigation controller.
    auto* web = new GXWebviewController();
    web->setUrl(object.linkedObjid());
    pushController(web);
}

void GXObjectJumpController::jumpToShopDetailWithID(qint64 shopId, const QString&) {
    pushScreen("ShopDetailController", {{"shopId", shopId}});
}

void GXObjectJumpController::jumpToGoodsDetailWithID(qint64 productId, const QString&) {
    pushScreen("GoodsDetaillController", {{"productId", productId}});
}

// Screens are chosen by a class name in a string, so a misspelt name still compiles and shows up
// only at run time. The odd spellings in this class have to stay in step with the names the
// registry knows.
void GXObjectJumpController::pushScreen(const QString& className, const QVariantMap& values) {
    GXScreenRegistry::pushScreen(navigationController(), className, values);
}

// Takes the screen over from the caller, who must not use the pointer afterwards, as it may
// already be deleted. Null is ignored.
void GXObjectJumpController::pushController(pf::ViewController* screen) {
    if (!screen) return;
    pf::NavigationController* nav = navigationController();
    if (!nav) {
        // The class name is read for the report before the delete below, while the object still
        // exists.
        GXScreenRegistry::reportUnresolved(QStringLiteral("screen ") +
                                           QString::fromLatin1(screen->metaObject()->className()) +
                                           QStringLiteral(" without a navigation controller"));
        delete screen;
        return;
    }
    nav->pushViewController(screen, true);
}

// Shows the busy indicator, asks whether the account is bound, and pushes the screen from the
// reply. The method returns before the outcome is known, so callers can't assume that a screen has
// opened.
void GXObjectJumpController::checkBindingThenPush(const QString& className, const QString& nibName) {
    GXActivity::show(true);
    // The reply may come after this controller is gone. The callback therefore holds a QPointer,
    // which turns null on deletion, rather than a bare this.
    QPointer<GXObjectJumpController> self(this);
    KitService::checkBinding([self, className, nibName](KitService::Binding binding,
                                                        const ServiceFailure& failure) {
        // Comes before every return below, so the indicator goes away however the check ended,
        // even if the controller no longer exists.
        GXActivity::hide(true);
        // Tested ahead of the general failure check, which returns without a word; in the other
        // order the user would never see the network tip.
        if (failure.layer() == ServiceFailure::Layer::Network) {
            GXTipView::tipNetworkFail();
            return;
        }
        if (failure) return;
        if (!binding.bound) {
            GXTipView::showWithTitle(QStringLiteral("您的账号没有绑定统一身份认证，暂时无法查询"));
            return;
        }
        // Stored before the push, so the number is in place when the new screen starts. If the
        // reply has none, an earlier stored value stays. This needs no controller, so it happens
        // even when the push below is skipped.
        if (binding.idsNo) {
            pf::UserDefaults::standardUserDefaults().setObject(*binding.idsNo, QStringLiteral("zulusername"));
        }
        if (self) self->pushScreen(className, {{"nibName", nibName}});
    });
}

#include "moc_GXObjectJumpController.cpp"
