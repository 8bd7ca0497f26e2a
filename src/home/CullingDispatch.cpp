/*
 * Chooses the screen for a tapped curated entry from its type code. Most types go through the
 * host's general object jump, a web page is built and pushed here, and takeaway entries use their
 * own jumps and then send a hit record. The entry's cullingid() serves as object id, page address
 * or number depending on the type.
 */
#include "home/CullingDispatch.h"

#include "home/HomeService.h"
#include "platform/NavigationController.h"
#include "router/GXObjectJumpController.h"
#include "router/GXWebviewController.h"
#include "router/ObjectLink.h"

namespace {

// These share one switch with the ObjectLink codes, so their values must stay distinct from the
// ones used there.
constexpr int kTakeawayGoods = 8;
constexpr int kTakeawayShop = 10;

void recordTakeawayHit(const GXCullingItem& item) {
    HomeService::hitTakeaway(item.statisticsObjectId(), item.source());
}

}  // namespace

void CullingDispatch::open(GXObjectJumpController& host, const GXCullingItem& item) {
    const int type = item.cullingType();
    const QString source = item.source();
    const QString objectId = item.statisticsObjectId();
    switch (type) {
        case ObjectLink::Post:
        case ObjectLink::Activity:
        case ObjectLink::Subject:
        case ObjectLink::Album:
        case ObjectLink::Circle:
        case ObjectLink::User:
        case ObjectLink::Live:
            host.jumpWithObject(ObjectLink(objectId, type, item.cullingid()), source);
            break;
        case ObjectLink::WebPage: {
            auto* web = new GXWebviewController();
            web->setSource(source);
            web->setObjectid(objectId);
            web->setUrl(item.cullingid());
            // Only a navigation controller takes the new screen over; without one it has to be
            // deleted here.
            if (pf::NavigationController* nav = host.navigationController())
                nav->pushViewController(web, true);
            else
                delete web;
            break;
        }
        case kTakeawayGoods:
            // toLongLong() yields 0 for text that is not a number, and the jump is still made with
            // it.
            host.jumpToGoodsDetailWithID(item.cullingid().toLongLong(), source);
            recordTakeawayHit(item);
            break;
        case kTakeawayShop:
            host.jumpToShopDetailWithID(item.cullingid().toLongLong(), source);
            recordTakeawayHit(item);
            break;
        default:
            break;
    }
}
