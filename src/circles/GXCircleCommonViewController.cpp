/*
 * Gives circle screens their own navigation bar and a way to announce a changed participation.
 * viewDidLoad() runs configure(), which adds the bar last so that it lies over the views loaded
 * before it. The notice goes through the default notification center, so the sender need not know
 * who listens.
 */
#include "circles/GXCircleCommonViewController.h"

#include "circlemodels/GXCircleJoinRoad.h"
#include "circles/CircleMetrics.h"
#include "kit/GXThemeManager.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"

GXCircleCommonViewController::GXCircleCommonViewController(QObject* parent) : YouMengController(parent) {}

void GXCircleCommonViewController::viewDidLoad() {
    YouMengController::viewDidLoad();
    configure();
}

void GXCircleCommonViewController::configure() {
    using namespace CircleMetrics;
    auto* bar = new GXNavigationBar(QRectF(0, 0, kCommonBarWidth, kCommonBarHeight));
    bar->setBackgroundColor(GXThemeManager::themeColor());
    bar->imgView()->setBackgroundColor(GXThemeManager::themeColor());
    _nvbNavigationBar = bar;
    // Above everything the screen holds.
    view()->addSubview(bar);
    const pf::NavigationController* nav = navigationController();
    // The root of a stack has nothing to return to, so it gets no back button. The button calls
    // the virtual back(), which lets a subclass replace the plain pop.
    if (nav && nav->viewControllers().size() > 1) {
        QPointer<GXCircleCommonViewController> self(this);
        bar->setLeftView(GXNavigationBar::backButtonTarget([self](pf::Control* sender) {
            if (self) self->back(sender);
        }));
    }
}

void GXCircleCommonViewController::back(pf::Control*) {
    if (pf::NavigationController* nav = navigationController()) nav->popViewController(true);
}

void GXCircleCommonViewController::postCircleParticipationNotification(const QString& circleId,
                                                                       int relation) {
    const QVariantMap userInfo = GXCircleJoinRoad::participationUserInfo(circleId, relation);
    // An empty map means there is no circle to report, so nothing is posted.
    if (!userInfo.isEmpty()) postCircleParticipationNotification(userInfo);
}

void GXCircleCommonViewController::postCircleParticipationNotification(const QVariantMap& userInfo) {
    pf::NotificationCenter::defaultCenter().postNotificationName(GXCircleJoinRoad::kParticipationNotice,
                                                                 nullptr, userInfo);
}

#include "moc_GXCircleCommonViewController.cpp"
