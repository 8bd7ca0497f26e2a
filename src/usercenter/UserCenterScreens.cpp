#include "usercenter/UserCenterScreens.h"

#include "router/GXScreenRegistry.h"
#include "usercenter/GXBGImageController.h"
#include "usercenter/GXBlackListController.h"
#include "usercenter/GXGradeTipView.h"
#include "usercenter/GXMyCmtController.h"
#include "usercenter/GXMyCollectController.h"
#include "usercenter/GXMyPostController.h"
#include "usercenter/GXSignatureController.h"
#include "usercenter/GXUserCenterActivityViewController.h"
#include "usercenter/GXUserCenterEditViewController.h"
#include "usercenter/GXUserCenterPersonsViewController.h"
#include "usercenter/GXUserCenterProvinceController.h"
#include "usercenter/GXUserCenterRootViewController.h"
#include "usercomments/GXDynamicCmtMerged.h"
#include "userrows/GXAcademyController.h"
#include "userrows/HometownController.h"
// The level page and its description pages.
#include "usercenter/GXGradeDescController.h"
#include "usercenter/GXLevelController.h"
#include "usercenter/GXMedalDescController.h"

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
    GXScreenRegistry::registerScreens<GXSignatureController>();
    GXScreenRegistry::registerScreens<GXBGImageController>();
    GXScreenRegistry::registerScreens<GXMyCmtController>();
    GXScreenRegistry::registerScreens<GXMyPostController, GXMyCollectController,
                                      GXUserCenterActivityViewController, HometownController>();
    GXScreenRegistry::registerScreens<GXUserCenterProvinceController, GXUserCenterSchoolListViewController>();
    // The level page and the description pages it opens.
    GXScreenRegistry::registerScreens<GXLevelController, GXGradeDescController, GXMedalDescController,
                                      GXAuthDescController>();
}
