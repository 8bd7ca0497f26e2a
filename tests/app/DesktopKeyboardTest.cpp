// Clicking into a field on the real shell, through the window as a pointer would: the desktop's
// keyboard covers nothing, so nothing the student sees moves; a keyboard drawn on the screen (a
// phone's) still makes its room, and the emoji panel the chat draws keeps the bar above it.
#include "ShellTestSupport.h"

#include "account/GXCommunityLoginController.h"
#include "account/GXImproveController.h"
#include "app/GXTabBarController.h"
#include "chat/ChatingViewController.h"
#include "chat/GXChatInputBar.h"
#include "chat/GXCircleChatroomController.h"
#include "emoji/ExpressionInputView.h"
#include "platform/Keyboard.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"

#include <QTest>

#include <algorithm>
#include <functional>

namespace {
namespace CAMPUS_TEST_FILE {

class DesktopKeyboardTest : public ShellTest {
protected:
    void TearDown() override {
        pf::Keyboard::shared().setHeight(pf::Keyboard::kDesktopHeight);
        ShellTest::TearDown();
    }

public:
    template <class Screen>
    Screen* push() {
        auto* screen = new Screen();
        auto* nav =
            qobject_cast<pf::NavigationController*>(delegate->tabBarCtrl()->presentedViewController());
        (nav ? nav : delegate->currentNavController())->pushViewController(screen, false);
        screen->view();
        clock.advance(500);
        flush();
        return screen;
    }
    // The top of a view in the window, in points.
    double topInWindow(pf::View* view) const { return view->mapTo(delegate->window(), QPointF(0, 0)).y(); }
    void click(pf::View* view) {
        const QPoint middle = view->mapTo(delegate->window(), QPoint(view->width() / 2, view->height() / 2));
        QTest::mouseClick(delegate->window()->windowHandle(), Qt::LeftButton, {}, middle);
        clock.advance(1000);
        flush();
    }
};

TEST_F(DesktopKeyboardTest, ClickingIntoAFieldMovesNothingUnlessAKeyboardIsDrawn) {
    struct Row {
        const char* name;
        // Opens the screen and answers the field to click into and the view the student aims at next.
        std::function<std::pair<pf::View*, pf::View*>(DesktopKeyboardTest&)> open;
    };
    const Row rows[] = {
        {"the chat's field, the input bar",
         [](DesktopKeyboardTest& t) -> std::pair<pf::View*, pf::View*> {
             auto* chat = t.push<ChatingViewController>();
             return {chat->inputBar()->tfdInputbox(), chat->inputBar()};
         }},
        {"完善账号资料's account field, the password field",
         [](DesktopKeyboardTest& t) -> std::pair<pf::View*, pf::View*> {
             auto* form = t.push<GXImproveController>();
             return {form->txdEmail(), form->txdPwd()};
         }},
        {"the community login's account field, the password field",
         [](DesktopKeyboardTest& t) -> std::pair<pf::View*, pf::View*> {
             auto* form = t.push<GXCommunityLoginController>();
             return {form->txdEmail(), form->txdPwd()};
         }},
    };
    launchToTabs();
    ASSERT_TRUE(delegate->currentNavController());
    delegate->window()->show();
    for (const double keyboard : {pf::Keyboard::kDesktopHeight, pf::Keyboard::kOnScreenHeight}) {
        pf::Keyboard::shared().setHeight(keyboard);
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.name << ", keyboard " << keyboard << " pt");
            const auto [field, next] = row.open(*this);
            ASSERT_TRUE(field && next);
            // Whatever took the focus as the screen came, the click starts from a closed keyboard.
            if (pf::View* responder = pf::Keyboard::shared().firstResponder())
                responder->resignFirstResponder();
            clock.advance(1000);
            flush();
            const double before = topInWindow(next);
            click(field);
            ASSERT_TRUE(field->isFirstResponder());
            const double after = topInWindow(next);
            if (keyboard > 0)
                EXPECT_LT(after, before) << "a drawn keyboard still makes its room";
            else
                EXPECT_EQ(after, before);
            field->resignFirstResponder();
            clock.advance(1000);
            flush();
            EXPECT_EQ(topInWindow(next), before);
            delegate->currentNavController()->popViewController(false);
            flush();
        }
    }
}

// The emoji panel is the chat's own drawing in the keyboard's place: the bar stands on it, with or
// without a keyboard, and comes down with it; in a conversation and in a circle's room.
TEST_F(DesktopKeyboardTest, TheChatBarStandsOnTheEmojiPanel) {
    struct Row {
        const char* name;
        std::function<std::pair<pf::ViewController*, GXChatInputBar*>(DesktopKeyboardTest&)> open;
    };
    const Row rows[] = {
        {"a conversation",
         [](DesktopKeyboardTest& t) -> std::pair<pf::ViewController*, GXChatInputBar*> {
             auto* chat = t.push<ChatingViewController>();
             return {chat, chat->inputBar()};
         }},
        {"a circle's room",
         [](DesktopKeyboardTest& t) -> std::pair<pf::ViewController*, GXChatInputBar*> {
             auto* room = t.push<GXCircleChatroomController>();
             return {room, room->inputBar()};
         }},
    };
    launchToTabs();
    ASSERT_TRUE(delegate->currentNavController());
    delegate->window()->show();
    for (const double keyboard : {pf::Keyboard::kDesktopHeight, pf::Keyboard::kOnScreenHeight}) {
        pf::Keyboard::shared().setHeight(keyboard);
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.name << ", keyboard " << keyboard << " pt");
            const auto [screen, bar] = row.open(*this);
            ASSERT_TRUE(screen && bar);
            const double bottom = screen->view()->bounds().height();
            // From the text field, as from a closed keyboard.
            for (const bool typing : {true, false}) {
                SCOPED_TRACE(typing ? "typing first" : "from a closed keyboard");
                if (typing) {
                    ASSERT_TRUE(bar->tfdInputbox()->becomeFirstResponder());
                    clock.advance(1000);
                    flush();
                    EXPECT_EQ(bar->frame().bottom(), bottom - keyboard);
                }
                bar->faceButtonClick();
                clock.advance(1000);
                flush();
                ASSERT_TRUE(bar->expressionView());
                EXPECT_EQ(bar->expressionView()->frame().top(), bottom - ExpressionInputView::kHeight);
                EXPECT_EQ(bar->frame().bottom(), bottom - std::max(keyboard, ExpressionInputView::kHeight));
                bar->dismissKeybord();
                clock.advance(1000);
                flush();
                EXPECT_EQ(bar->frame().bottom(), bottom);
            }
            delegate->currentNavController()->popViewController(false);
            flush();
        }
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
