#include "usercenter/GXUserCenterRootViewController.h"

#include "kit/GXAppContext.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTabBarItem.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "router/GXScreenRegistry.h"
#include "usercenter/GXUserCenterPersonsViewController.h"

namespace {
// The stand-in entries of the header: two buttons under the bar.
constexpr double kEntryTop = 20;
constexpr double kEntryHeight = 44;
constexpr double kEntryInset = 10;
}  // namespace

GXUserCenterRootViewController::GXUserCenterRootViewController(QObject* parent) : GXController(parent) {}

void GXUserCenterRootViewController::viewDidLoad() {
    GXController::viewDidLoad();
    setTabRootTitle(QStringLiteral("我"), _shouldShowBack);
    if (navbar())
        navbar()->setRighView(
            GXNavigationBar::settingButton([this](pf::Control*) { settingsButtonClick(); }));
    const QRectF content = contentRect();
    const double width = (content.width() - 3 * kEntryInset) / 2;
    const struct {
        const char* title;
        void (GXUserCenterRootViewController::*open)();
    } entries[] = {{"粉丝", &GXUserCenterRootViewController::userHomeCellDidFanButtonClicked},
                   {"关注", &GXUserCenterRootViewController::userHomeCellDidFollowButtonClicked}};
    double x = content.x() + kEntryInset;
    for (const auto& entry : entries) {
        auto* button = new pf::Button(QRectF(x, content.y() + kEntryTop, width, kEntryHeight));
        button->setTitle(QString::fromUtf8(entry.title));
        button->setTitleColor(Qt::white);
        button->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_a1_normal")).stretchable(10, 11));
        button->addAction(pf::Control::TouchUpInside,
                          [this, open = entry.open](pf::Control*) { (this->*open)(); });
        view()->addSubview(button);
        x += width + kEntryInset;
    }
}

void GXUserCenterRootViewController::userHomeCellDidFanButtonClicked() {
    auto* list = new GXUserCenterPersonsViewController();
    list->setPersonType(0);
    if (pf::NavigationController* nav = navigationController())
        nav->pushViewController(list, true);
    else
        delete list;
}

void GXUserCenterRootViewController::userHomeCellDidFollowButtonClicked() {
    auto* list = new GXUserCenterPersonsViewController();
    list->setPersonType(1);
    if (pf::NavigationController* nav = navigationController())
        nav->pushViewController(list, true);
    else
        delete list;
}

void GXUserCenterRootViewController::settingsButtonClick() {
    if (pf::NavigationController* nav = navigationController())
        GXScreenRegistry::pushScreen(nav, QStringLiteral("GXUserCenterSettingsViewController"), {});
}

void GXUserCenterRootViewController::refreshBadge() {
    const GXAppContext* app = GXAppContext::shared();
    if (tabItem()) tabItem()->setBadgeString(app && app->hasNewFan() ? QStringLiteral(" ") : QString());
}

void GXUserCenterRootViewController::refresh() {
    if (GXAppContext* app = GXAppContext::shared()) app->acquireCurrentUser(true, true);
}
