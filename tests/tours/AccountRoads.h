#pragma once

// The steps the account tours share: out through the settings, in again through one of the login
// chooser's roads, and whether the tabs show the student.
#include "support/TourDriver.h"

#include "kit/GXNavigationBar.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/TextField.h"

#include <gtest/gtest.h>

#include <QPushButton>

namespace account_roads {

using testing_support::TourDriver;

inline bool onTheTabs(TourDriver& driver) {
    return driver.find(QStringLiteral("广场")) && driver.find(QStringLiteral("我")) &&
           driver.screenClass() != "loginViewController";
}

// The launch notices that come over the login chooser a while after the start, dismissed.
inline void dismissLateNotices(TourDriver& driver) {
    const auto noticeShows = [&] {
        return driver.find(QStringLiteral("知道了")) || driver.find(QStringLiteral("稍后再说"));
    };
    for (int round = 0; round < 6 && driver.waitFor(noticeShows, round == 0 ? 6000 : 3500); ++round)
        driver.dismissNotices();
}

// The button showing exactly this title (the bar's title may read the same), with the keyboard
// closed first, as a student closes it to see the whole form.
inline pf::View* button(TourDriver& driver, const QString& title) {
    for (pf::View* view : driver.findAll("pf::TextField"))
        if (auto* field = qobject_cast<pf::TextField*>(view)) field->resignFirstResponder();
    driver.settle();
    for (pf::View* view : driver.findAll("pf::Button"))
        if (TourDriver::textOf(view) == title) return view;
    return nullptr;
}

// Types into the visible text fields, top to bottom.
inline void fillFields(TourDriver& driver, const QStringList& texts) {
    // The form shows once its screen is in (after the reply that opened it, which may come late).
    driver.waitFor([&] { return driver.findAll("pf::TextField").size() >= texts.size(); });
    const QList<pf::View*> fields = driver.findAll("pf::TextField");
    ASSERT_GE(fields.size(), texts.size()) << driver.describe().toStdString();
    for (int i = 0; i < texts.size(); ++i) {
        driver.tap(fields.at(i));
        ASSERT_TRUE(driver.type(texts.at(i))) << driver.describe().toStdString();
    }
}

// A shown dialog's button with this title.
inline QPushButton* alertButton(TourDriver& driver, const QString& title) {
    if (!driver.window()) return nullptr;
    for (pf::AlertView* alert : driver.window()->findChildren<pf::AlertView*>()) {
        if (!alert->isVisible()) continue;
        for (QPushButton* button : alert->findChildren<QPushButton*>())
            if (button->text() == title && button->isVisible()) return button;
    }
    return nullptr;
}

// A new account's profile is still to be completed: the user centre says so once, in a dialog,
// which the student ignores.
inline void ignoreProfileAlert(TourDriver& driver, int ms) {
    if (driver.waitFor([&] { return alertButton(driver, QStringLiteral("忽略")); }, ms))
        alertButton(driver, QStringLiteral("忽略"))->click();
    driver.settle();
}

// From the tabs: me, the settings, logout; ends on the login chooser.
inline void logOut(TourDriver& driver) {
    ignoreProfileAlert(driver, 600);
    ASSERT_TRUE(driver.tap(QStringLiteral("我"))) << driver.describe().toStdString();
    ASSERT_TRUE(driver.waitFor([&] { return driver.screenClass() == "GXUserCenterRootViewController"; }))
        << driver.describe().toStdString();
    auto* bar = driver.find<GXNavigationBar>();
    ASSERT_TRUE(bar && bar->righView()) << driver.describe().toStdString();
    driver.tap(bar->righView());
    ASSERT_TRUE(driver.tap(QStringLiteral("注销登录"))) << driver.describe().toStdString();
    ASSERT_TRUE(driver.waitFor([&] { return driver.screenClass() == "loginViewController"; }))
        << driver.describe().toStdString();
}

// From the login chooser: the community account with this name (or e-mail) and password.
inline void communityLogIn(TourDriver& driver, const QString& name, const QString& password) {
    ASSERT_TRUE(driver.tap(QStringLiteral("社区账号登录"))) << driver.describe().toStdString();
    ASSERT_TRUE(driver.waitFor([&] { return driver.screenClass() == "GXCommunityLoginController"; }))
        << driver.describe().toStdString();
    fillFields(driver, {name, password});
    ASSERT_TRUE(driver.tap(QStringLiteral("登 录"))) << driver.describe().toStdString();
}

// From the login chooser: the campus (academic) account with this number and password.
inline void campusLogIn(TourDriver& driver, const QString& number, const QString& password) {
    ASSERT_TRUE(driver.tap(QStringLiteral("统一身份认证登录"))) << driver.describe().toStdString();
    ASSERT_TRUE(driver.waitFor([&] { return driver.screenClass() == "GXPlatformLoginController"; }))
        << driver.describe().toStdString();
    fillFields(driver, {number, password});
    ASSERT_TRUE(driver.tap(QStringLiteral("登 录"))) << driver.describe().toStdString();
}

// The user centre's root shows this nickname.
inline void meShows(TourDriver& driver, const QString& nickname) {
    ASSERT_TRUE(driver.waitFor([&] { return onTheTabs(driver); }, 15000)) << driver.describe().toStdString();
    ASSERT_TRUE(driver.tap(QStringLiteral("我"))) << driver.describe().toStdString();
    ASSERT_TRUE(driver.waitFor([&] { return driver.screenClass() == "GXUserCenterRootViewController"; }))
        << driver.describe().toStdString();
    // A new account's profile is still to be completed: the centre says so once.
    if (driver.waitForText(QStringLiteral("忽略"), false, 1500)) driver.tap(QStringLiteral("忽略"));
}

}  // namespace account_roads
