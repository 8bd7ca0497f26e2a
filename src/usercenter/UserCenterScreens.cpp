#include "usercenter/UserCenterScreens.h"

#include "router/GXScreenRegistry.h"
#include "usercenter/GXAcademyController.h"
#include "usercenter/GXBlackListController.h"
#include "usercenter/GXDynamicCmtMerged.h"
#include "usercenter/GXGradeTipView.h"
#include "usercenter/GXUserCenterEditViewController.h"
#include "usercenter/GXUserCenterPersonsViewController.h"
#include "usercenter/GXUserCenterRootViewController.h"

void registerUserCenterScreens() {
    GXScreenRegistry::registerScreens<GXUserCenterRootViewController, GXUserCenterPersonsViewController>();
    GXScreenRegistry::registerScreens<GXUserCenterEditViewController, GXBlackListController,
                                      GXAcademyController>();
    GXDynamicCmtMerged::registerArchivedClass();
    // The points tip the messages tab shows after a login: "content" with "@" for the points,
    // "grade" the points (absent: the text as it came).
    GXScreenRegistry::registerAction(
        QStringLiteral("GXGradeTipView::show"), [](pf::ViewController*, const QVariantMap& values) {
            const QVariant grade = values.value(QStringLiteral("grade"));
            auto* tip = new GXGradeTipView();
            tip->setContent(values.value(QStringLiteral("content")).toString());
            tip->setGrade(grade.isValid() && !grade.isNull() ? grade.toString() : QString());
            tip->show();
        });
}
