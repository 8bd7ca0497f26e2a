// Every screen that watches the keyboard, destroyed while one of its fields is being edited, on the
// real shell: the field hides the keyboard as it goes, and that news never reaches the screen on its
// way out.
#include "ShellTestSupport.h"

#include "account/GXCommunityLoginController.h"
#include "account/GXImproveController.h"
#include "account/GXPlatformLoginController.h"
#include "account/PwdView.h"
#include "activities/GXActivityConfirmViewController.h"
#include "app/GXTabBarController.h"
#include "chat/ChatingViewController.h"
#include "chat/GXCircleChatroomController.h"
#include "chat/GXEditRoomNoticeController.h"
#include "circles/GXCircleApplyJoinViewController.h"
#include "circles/GXCircleCreateViewController.h"
#include "platform/Keyboard.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "posts/GXVoteEditController.h"
#include "posts/PostController.h"
#include "posts/sendCommentController.h"
#include "usercenter/GXSignatureController.h"
#include "usercenter/GXUserCenterEditViewController.h"

#include <QPointer>

#include <functional>

namespace {
namespace CAMPUS_TEST_FILE {

namespace keyboard_owners {
namespace {

struct Row {
    const char* name;
    // Makes the screen (a view controller pushed on the current tab, or a view shown in the window)
    // and answers the object to destroy.
    std::function<QObject*(AppDelegate&)> make;
};

template <class Screen>
Row pushed(const char* name, std::function<void(Screen&)> prepare = {}) {
    return {name, [prepare](AppDelegate& app) -> QObject* {
                auto* screen = new Screen();
                if (prepare) prepare(*screen);
                // On the stack in front: the login presentation's while it is up.
                auto* nav =
                    qobject_cast<pf::NavigationController*>(app.tabBarCtrl()->presentedViewController());
                (nav ? nav : app.currentNavController())->pushViewController(screen, false);
                screen->view();
                return screen;
            }};
}

// Starts editing the first field of the object's views that takes the keyboard.
bool editFirstField(QObject* screen) {
    QObject* root = screen;
    if (auto* controller = qobject_cast<pf::ViewController*>(screen)) root = controller->view();
    for (pf::TextField* field : root->findChildren<pf::TextField*>()) {
        if (field->isEnabled() && field->becomeFirstResponder()) return true;
    }
    for (pf::TextView* text : root->findChildren<pf::TextView*>()) {
        if (text->becomeFirstResponder()) return true;
    }
    return false;
}

}  // namespace

class KeyboardOwnersTest : public ShellTest {};

TEST_F(KeyboardOwnersTest, AScreenDestroyedWhileAFieldEditsHearsNothingOnItsWayOut) {
    const Row rows[] = {
        {"PwdView",
         [](AppDelegate&) -> QObject* {
             auto* dialog = new PwdView();
             dialog->show();
             return dialog;
         }},
        pushed<GXCommunityLoginController>("GXCommunityLoginController"),
        pushed<GXPlatformLoginController>("GXPlatformLoginController"),
        pushed<GXImproveController>("GXImproveController"),
        pushed<sendCommentController>("sendCommentController"),
        pushed<PostController>("PostController"),
        pushed<GXVoteEditController>("GXVoteEditController"),
        pushed<GXSignatureController>("GXSignatureController"),
        pushed<GXUserCenterEditViewController>("GXUserCenterEditViewController"),
        pushed<GXEditRoomNoticeController>("GXEditRoomNoticeController"),
        pushed<GXCircleChatroomController>("GXCircleChatroomController"),
        pushed<ChatingViewController>("ChatingViewController"),
        pushed<GXCircleApplyJoinViewController>("GXCircleApplyJoinViewController"),
        pushed<GXCircleCreateViewController>("GXCircleCreateViewController"),
        pushed<GXActivityConfirmViewController>("GXActivityConfirmViewController"),
    };
    launchToTabs();
    ASSERT_TRUE(delegate->currentNavController());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        pf::Keyboard& keyboard = pf::Keyboard::shared();
        const int observersBefore = keyboard.observerCount();
        QPointer<QObject> screen = row.make(*delegate);
        clock.advance(500);
        flush();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(editFirstField(screen));
        EXPECT_TRUE(keyboard.isVisible());
        EXPECT_GT(keyboard.observerCount(), observersBefore);
        // Under AddressSanitizer a screen reached on its way out is a heap-use-after-free report.
        delete screen.data();
        EXPECT_FALSE(keyboard.isVisible());
        EXPECT_EQ(keyboard.firstResponder(), nullptr);
        clock.advance(500);
        flush();
        EXPECT_EQ(keyboard.observerCount(), observersBefore);
    }
}

// A screen that notes, as it goes, whether its view still stands.
class ViewAtTheEndScreen : public pf::ViewController {
public:
    explicit ViewAtTheEndScreen(bool* viewStood) : _viewStood(viewStood) {}
    ~ViewAtTheEndScreen() override { *_viewStood = !_seen.isNull(); }
    void viewDidLoad() override { _seen = view(); }

private:
    bool* _viewStood;
    QPointer<pf::View> _seen;
};

// The application's end takes its screens down while their views still stand: their destructors
// let go of delegates on those views (the apply form's text view was reached after it went).
TEST_F(KeyboardOwnersTest, TheApplicationsEndTakesScreensDownBeforeTheirViews) {
    launchToTabs();
    ASSERT_TRUE(delegate->currentNavController());
    bool viewStood = false;
    auto* screen = new ViewAtTheEndScreen(&viewStood);
    delegate->currentNavController()->pushViewController(screen, false);
    screen->view();
    pushed<GXCircleApplyJoinViewController>("GXCircleApplyJoinViewController").make(*delegate);
    clock.advance(500);
    flush();
    application.reset();
    flush();
    EXPECT_TRUE(viewStood);
}

}  // namespace keyboard_owners

}  // namespace CAMPUS_TEST_FILE
}  // namespace
