/*
 * Shows account screens in a test window and judges the captured pictures by whether they vary,
 * without comparing them to stored images. The first test walks a table of screen factories; the
 * second opens the year popup of the registration form and compares captures from before and
 * after. Both also write their pictures to the folder named by CAMPUS_TEST_SHOTS when it is set.
 * The window, the clock and show() are inherited through AccountTest.
 */
#include "account/AccountTestSupport.h"
#include "account/GXCommunityLoginController.h"
#include "account/GXCompleteController.h"
#include "account/GXImproveController.h"
#include "account/GXPlatformLoginController.h"
#include "account/GXRegisterController.h"
#include "account/GXRetrievePwdController.h"
#include "account/PlatformUser.h"
#include "account/SingleRowView.h"
#include "account/loginViewController.h"
#include "kit/GXYearPickView.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Render.h"
#include "platform/WindowCapture.h"

#include <functional>

namespace {
namespace CAMPUS_TEST_FILE {

class AccountScreenshotsTest : public AccountTest {};

// Each account screen paints something (not one flat colour), on the whole and below its bar;
// with CAMPUS_TEST_SHOTS set the pictures are kept there.
TEST_F(AccountScreenshotsTest, EveryAccountScreenPaints) {
    struct Row {
        const char* name;
        // A factory instead of a finished screen, so that a screen is created only when its own
        // row runs.
        std::function<pf::ViewController*()> make;
    };
    const Row rows[] = {
        {"login-chooser", [] { return new loginViewController(); }},
        {"community-login", [] { return new GXCommunityLoginController(); }},
        {"campus-login", [] { return new GXPlatformLoginController(); }},
        {"community-account",
         [] {
             auto* screen = new GXImproveController();
             auto user = std::make_shared<PlatformUser>();
             user->nickname = "小刚";
             user->gender = 1;
             // The user is handed over before show() gets the screen, so its data is there from
             // the first display.
             screen->setPlatformUser(user);
             return screen;
         }},
        {"password-retrieval", [] { return new GXRetrievePwdController(); }},
        {"registration", [] { return new GXRegisterController(); }},
        {"registration-completion",
         [] {
             auto* screen = new GXCompleteController();
             screen->setUserid("10101");
             return screen;
         }},
    };
    const QString folder = qEnvironmentVariable("CAMPUS_TEST_SHOTS");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        show(row.make());
        const QImage shot = pf::WindowCapture::capture(window.get());
        // A null picture ends the test here, because the checks below need pixels to look at.
        ASSERT_FALSE(shot.isNull());
        EXPECT_FALSE(pf::Render::isBlank(shot));
        // A strip 300 high starting at y 160, below the bar: a painted bar alone could satisfy the
        // check of the whole picture, but not this one.
        EXPECT_FALSE(pf::Render::isBlank(shot.copy(0, 160, shot.width(), 300)));
        if (!folder.isEmpty()) shot.save(folder + "/" + row.name + ".png");
    }
}

// The registration form with its year popup open over the window.
TEST_F(AccountScreenshotsTest, TheYearPopupPaintsOverTheForm) {
    auto* form = show(new GXRegisterController());
    // Taken before the tap, as the reference for the comparison further down.
    const QImage before = pf::WindowCapture::capture(window.get());
    form->rowYear()->button()->sendActions(pf::Control::TouchUpInside);
    ASSERT_TRUE(form->yearPicker());
    // The second picture waits until the clock has moved and pending work is flushed, which gives
    // the popup time to appear.
    clock.advance(500);
    flush();
    const QImage shot = pf::WindowCapture::capture(window.get());
    ASSERT_FALSE(shot.isNull());
    EXPECT_FALSE(pf::Render::isBlank(shot.copy(0, 160, shot.width(), 300)));
    // The form alone would already pass the check for blankness; the difference from the earlier
    // picture is what shows that the tap changed the window.
    EXPECT_NE(shot, before);
    const QString folder = qEnvironmentVariable("CAMPUS_TEST_SHOTS");
    if (!folder.isEmpty()) shot.save(folder + "/registration-year-popup.png");
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
