#pragma once

// The login screens of a launched application as the shell tests drive them: the screen on top of
// the login stack, and the registration form filled in as a student fills it.
#include "ShellTestSupport.h"

#include "account/GXRegisterController.h"
#include "account/SingleRowView.h"
#include "app/GXTabBarController.h"
#include "kit/GXYearPickView.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "router/GXScreenRegistry.h"
#include "userrows/GXAcademyController.h"

#include <QJsonArray>
#include <QJsonObject>

class LoginScreensTest : public ShellTest {
protected:
    pf::NavigationController* loginNav() const {
        return qobject_cast<pf::NavigationController*>(delegate->tabBarCtrl()->presentedViewController());
    }
    template <class T>
    T* top() {
        auto* nav = loginNav();
        auto* screen = nav ? qobject_cast<T*>(nav->topViewController()) : nullptr;
        if (screen) screen->view();
        flush();
        return screen;
    }

    // The registration form as gang@campus.local fills it: his password, the one department the
    // peers offer, the first year, then 注册. The form is left in `form`.
    void fillTheRegistration(GXRegisterController*& form) {
        server.reply("POST", "/sid/userCenterService/vid/schDepartmentList",
                     peers::HttpTestServer::Reply::ok(QJsonObject{
                         {"departmentList", QJsonArray{QJsonObject{{"codeDepartment", "03"},
                                                                   {"nameDepartment", "外国语学院"}}}}}));
        // No control opens the form: it opens by name on the login screens' stack.
        ASSERT_TRUE(GXScreenRegistry::pushScreen(loginNav(), "GXRegisterController"));
        clock.advance(500);
        form = top<GXRegisterController>();
        ASSERT_TRUE(form);
        form->txdEmail()->setText("gang@campus.local");
        form->txdPassword()->setText("abc123");
        form->rowSchool()->button()->sendActions(pf::Control::TouchUpInside);
        clock.advance(500);
        auto* departments = top<GXAcademyController>();
        ASSERT_TRUE(departments);
        ASSERT_TRUE(testing_support::spinUntil([&] { return departments->arrAcademy().size() == 1; }));
        departments->table()->tapRowForTesting({0, 0});
        clock.advance(500);
        ASSERT_EQ(top<GXRegisterController>(), form);
        form->rowYear()->button()->sendActions(pf::Control::TouchUpInside);
        ASSERT_TRUE(form->yearPicker());
        form->yearPicker()->table()->tapRowForTesting({0, 0});
        clock.advance(500);
        form->btnRegister()->sendActions(pf::Control::TouchUpInside);
    }
};
