/*
 * Enters the account screens in the screen registry by their types, in groups for login, settings
 * and registration, and adds one named action, so that the router can reach them without including
 * their headers.
 */
#include "account/AccountScreens.h"

#include "account/GXCommunityLoginController.h"
#include "account/GXCompleteController.h"
#include "account/GXMyAcountController.h"
#include "account/GXNightModelController.h"
#include "account/GXNoticeSettingController.h"
#include "account/GXPlatformLoginController.h"
#include "account/GXPostLoginSequence.h"
#include "account/GXPrivacyController.h"
#include "account/GXProtocalController.h"
#include "account/GXRegisterController.h"
#include "account/GXRetrievePwdController.h"
#include "account/GXUserCenterAboutViewController.h"
#include "account/GXUserCenterNewsViewController.h"
#include "account/GXUserCenterSettingsViewController.h"
#include "account/loginViewController.h"
#include "router/GXScreenRegistry.h"

void registerAccountScreens() {
    GXScreenRegistry::registerScreens<loginViewController, GXCommunityLoginController,
                                      GXPlatformLoginController, GXRetrievePwdController,
                                      GXProtocalController>();
    GXScreenRegistry::registerScreens<GXUserCenterSettingsViewController, GXUserCenterNewsViewController,
                                      GXNoticeSettingController, GXPrivacyController, GXNightModelController,
                                      GXUserCenterAboutViewController, GXMyAcountController>();
    // The registration road: no control of the login screens opens it; it opens by name.
    GXScreenRegistry::registerScreens<GXRegisterController, GXCompleteController>();
    // The action ignores the screen and the parameters it is handed, so a link needs nothing but
    // the name. The text is the whole contract with its callers: changing it here without changing
    // them leaves the login unfinished.
    GXScreenRegistry::registerAction(
        QStringLiteral("finishLoginFromRecommended"),
        [](pf::ViewController*, const QVariantMap&) { GXPostLoginSequence::finishFromRecommended(); });
}
