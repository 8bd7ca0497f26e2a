#include "account/AccountScreens.h"

#include "account/GXCommunityLoginController.h"
#include "account/GXPlatformLoginController.h"
#include "account/GXPostLoginSequence.h"
#include "account/GXProtocalController.h"
#include "account/GXRetrievePwdController.h"
#include "account/loginViewController.h"
#include "router/GXScreenRegistry.h"

void registerAccountScreens() {
    GXScreenRegistry::registerScreens<loginViewController, GXCommunityLoginController,
                                      GXPlatformLoginController, GXRetrievePwdController,
                                      GXProtocalController>();
    GXScreenRegistry::registerAction(
        QStringLiteral("finishLoginFromRecommended"),
        [](pf::ViewController*, const QVariantMap&) { GXPostLoginSequence::finishFromRecommended(); });
}
