#pragma once

// The steps many tours take the same way, written once: a screen or a toast awaited, back to the
// tabs, a dialog's or an action sheet's button pressed, 我的家 and the lists its tiles open, a
// circle's page from 我的圈子 and the circles a search finds.
#include "AccountRoads.h"
#include "support/TourFixture.h"

#include "circles/GXCircleDetailsViewController.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXSearchBar.h"
#include "platform/Label.h"
#include "userrows/CellUserHome.h"
#include "userrows/SocialInfoButton.h"

#include <QPushButton>
#include <QTest>

#include <string>

namespace tour_steps {

// From 消息, 好友动态 and its post 周末去紫金山, opened on its title: the post's page.
inline void openFriendsFeedPost(testing_support::TourDriver& driver) {
    ASSERT_TRUE(driver.tap(QStringLiteral("消息"))) << driver.describe().toStdString();
    ASSERT_TRUE(driver.tap(QStringLiteral("好友动态"))) << driver.describe().toStdString();
    ASSERT_TRUE(driver.waitFor([&] { return driver.screenClass() == "DynamicController"; }))
        << driver.describe().toStdString();
    ASSERT_TRUE(driver.scrollTo(QStringLiteral("周末去紫金山"), true)) << driver.describe().toStdString();
    ASSERT_TRUE(driver.tap(QStringLiteral("周末去紫金山"), true));
    ASSERT_TRUE(driver.waitFor([&] { return driver.screenClass() == "DynamicDetailController"; }))
        << driver.describe().toStdString();
}

class StepsTour : public testing_support::TourTest {
protected:
    // A tile of 我的家's header (its follows, fans, posts, …).
    using Tile = SocialInfoButton* (CellUserHome::*)() const;

    std::string describe() { return driver().describe().toStdString(); }
    bool waitForScreen(const char* name, int ms = 8000) {
        return driver().waitFor([&] { return driver().screenClass() == QLatin1String(name); }, ms);
    }
    bool toasted(const QString& text) {
        return driver().waitFor([&] { return driver().toasts().contains(text); });
    }
    // Back down every stack to the tabs.
    void toTheTabs() {
        while (driver().back()) driver().settle();
    }
    // 我, then its bar's settings button: the settings screen.
    void openSettings() {
        ASSERT_TRUE(driver().tap(QStringLiteral("我"))) << describe();
        ASSERT_TRUE(
            driver().waitFor([&] { return driver().screenClass() == "GXUserCenterRootViewController"; }));
        auto* bar = driver().find<GXNavigationBar>();
        ASSERT_TRUE(bar && bar->righView()) << describe();
        driver().tap(bar->righView());
        ASSERT_TRUE(driver().waitFor([&] {
            return driver().screenClass() == "GXUserCenterSettingsViewController";
        })) << describe();
    }
    // The text, once it shows, tapped.
    bool tapWhenShown(const QString& text, bool contains = false) {
        return driver().waitForText(text, contains) && driver().tap(text, contains);
    }
    // A dialog's button, pressed as a finger does once the dialog shows.
    bool pressAlert(const QString& title) {
        using account_roads::alertButton;
        if (!driver().waitFor([&] { return alertButton(driver(), title) != nullptr; })) return false;
        alertButton(driver(), title)->click();
        driver().settle();
        return true;
    }
    // A button of the action sheet on top (drawn by the toolkit itself), pressed as a finger does
    // once it shows.
    bool tapSheetButton(const QString& title) {
        QPushButton* found = nullptr;
        driver().waitFor([&] {
            for (QPushButton* button : driver().window()->findChildren<QPushButton*>())
                if (button->text() == title && button->isVisible()) found = button;
            return found != nullptr;
        });
        if (!found) return false;
        QTest::mouseClick(found, Qt::LeftButton);
        driver().settle();
        return true;
    }

    // 我的家 from the tabs, its header filled with this visit's counts; nullptr when it does not
    // show.
    CellUserHome* openHome() {
        toTheTabs();
        // The tabs may still be coming in (after a login) under the day's points tip.
        driver().waitFor([&] { return driver().find(QStringLiteral("我")) != nullptr; }, 15000);
        if (!driver().tap(QStringLiteral("我")) || !waitForScreen("GXUserCenterRootViewController"))
            return nullptr;
        account_roads::ignoreProfileAlert(driver(), 600);
        driver().waitFor([&] {
            CellUserHome* home = driver().find<CellUserHome>();
            return home && !home->btnFollow()->labNumber()->text().isEmpty();
        });
        driver().settle(1500);
        return driver().find<CellUserHome>();
    }
    // The number a tile of 我的家 shows (-1: no home).
    int homeCount(Tile tile) {
        CellUserHome* home = openHome();
        return home ? (home->*tile)()->labNumber()->text().toInt() : -1;
    }
    // The list a tile of 我的家 opens (the screen of that class), tapped once the tile shows;
    // nullptr when it does not open.
    pf::ViewController* openTile(Tile tile, const char* screen) {
        CellUserHome* home = openHome();
        if (!home || !driver().waitFor([&] { return driver().isVisible((home->*tile)()); })) return nullptr;
        driver().tap((home->*tile)()->button());
        if (!waitForScreen(screen)) return nullptr;
        driver().settle(1500);
        return driver().screen();
    }

    // 我的圈子 of the circle tab, from the tabs.
    bool openMyCirclesTab() {
        toTheTabs();
        return driver().tap(QStringLiteral("身边事")) && driver().tap(QStringLiteral("我的圈子"));
    }
    // The circle's page from its row of 我的圈子 (the row holding the name when contains).
    bool openCircleOfMine(const QString& name, bool contains = false) {
        return openMyCirclesTab() && driver().scrollTo(name, contains) && driver().tap(name, contains) &&
               waitForScreen("GXCircleDetailsViewController");
    }
    // The circle's page on show, or null.
    GXCircleDetailsViewController* circlePage() {
        return qobject_cast<GXCircleDetailsViewController*>(driver().screen());
    }
    // A circle of 我的圈子 from the circle tab, its page loaded: its details answered (the view is
    // there before).
    void openMyCircle(const QString& name) {
        ASSERT_TRUE(driver().tap(QStringLiteral("身边事"))) << describe();
        ASSERT_TRUE(driver().tap(QStringLiteral("我的圈子"))) << describe();
        ASSERT_TRUE(driver().tap(name, true)) << describe();
        ASSERT_TRUE(waitForScreen("GXCircleDetailsViewController")) << describe();
        ASSERT_TRUE(driver().waitFor([&] { return circlePage() && circlePage()->detailLoaded(); }))
            << describe();
        driver().settle(1500);
    }
    // 发现圈子 from the foot of 我的圈子.
    bool openFindCircles() {
        return openMyCirclesTab() && driver().tap(QStringLiteral("发现更多圈子")) &&
               waitForScreen("GXCircleFind3Controller");
    }
    // The circles 发现圈子's search finds for the keyword, their list shown.
    bool searchCircles(const QString& keyword) {
        if (!openFindCircles() || !driver().tap(QStringLiteral("请输入圈子关键字搜索")) ||
            !driver().type(keyword))
            return false;
        auto* bar = driver().find<GXSearchBar>();
        if (!bar) return false;
        driver().tap(bar->btnSearch());
        return waitForScreen("GXCircleFindResultController");
    }
};

}  // namespace tour_steps
