// Clicking into a field on the real shell, through the window as a pointer would: the desktop's
// keyboard covers nothing, so nothing the student sees moves; a keyboard drawn on the screen (a
// phone's) still makes its room, and the emoji panel the chat draws keeps the bar above it.
#include "ShellTestSupport.h"

#include "account/GXCommunityLoginController.h"
#include "account/GXCompleteController.h"
#include "account/GXImproveController.h"
#include "account/GXRegisterController.h"
#include "account/PwdView.h"
#include "app/GXTabBarController.h"
#include "chat/ChatingViewController.h"
#include "chat/GXChatInputBar.h"
#include "chat/GXCircleChatroomController.h"
#include "chat/GXEditRoomNoticeController.h"
#include "circlemodels/GXCircleCodes.h"
#include "circlemodels/GXCircleDetailModel.h"
#include "circles/GXCircleCreateViewController.h"
#include "emoji/ExpressionInputView.h"
#include "kit/GXActivity.h"
#include "kit/GXProgressIndicator.h"
#include "kit/GXTipView.h"
#include "peers/BusinessData.h"
#include "peers/BusinessPeer.h"
#include "platform/Keyboard.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "posts/PostController.h"
#include "posts/sendCommentController.h"
#include "sharing/contentViewController.h"
#include "takeaway/ZuzOraLoadingView.h"
#include "takeaway/order/GoodsCommentController.h"
#include "takeaway/receiving/OrderAddAddressController.h"
#include "takeaway/receiving/OrderAddContactController.h"
#include "userrows/GXRemarkView.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <utility>

namespace {
namespace CAMPUS_TEST_FILE {

class DesktopKeyboardTest : public ShellTest {
protected:
    void TearDown() override {
        pf::Keyboard::shared().setHeight(pf::Keyboard::kDesktopHeight);
        ShellTest::TearDown();
    }

public:
    // Pushes a new screen (given what it is opened with) on the stack on show.
    template <class Screen>
    Screen* push(const std::function<void(Screen*)>& before = {}) {
        auto* screen = new Screen();
        if (before) before(screen);
        auto* nav =
            qobject_cast<pf::NavigationController*>(delegate->tabBarCtrl()->presentedViewController());
        (nav ? nav : delegate->currentNavController())->pushViewController(screen, false);
        screen->view();
        clock.advance(500);
        flush();
        return screen;
    }
    bool toastShown() const { return !delegate->window()->findChildren<GXTipView*>().isEmpty(); }
    // Until the requests of a screen are answered: its indicator, the takeaway's loading view and
    // the toasts gone.
    bool waitQuiet() {
        return testing_support::spinUntil([&] {
            passAnimations();
            const auto loading = delegate->window()->findChildren<ZuzOraLoadingView*>();
            return GXActivity::counter() == 0 && GXActivity::sharedActivity()->isHidden() && !toastShown() &&
                   std::none_of(loading.begin(), loading.end(), [](auto* v) { return v->isVisible(); });
        });
    }
    // The clock past every slide and fade.
    void passAnimations() {
        clock.advance(1000);
        flush();
    }
    // Where a view stands in the window, in points.
    QRectF inWindow(pf::View* view) const {
        return QRectF(view->mapTo(delegate->window(), QPointF(0, 0)), view->frame().size());
    }
    // A screen or popup opened: the field to click into and the view the student aims at next.
    struct Opened {
        Opened(pf::View* field, pf::View* next, std::function<void()> close = {},
               std::function<void()> closeKeyboard = {})
            : field(field), next(next), close(std::move(close)), closeKeyboard(std::move(closeKeyboard)) {}
        pf::View* field;
        pf::View* next;
        std::function<void()> close;  // a popup's; empty: the screen is popped
        // How the student closes the keyboard there; empty: the field resigns.
        std::function<void()> closeKeyboard;
    };
    struct Row {
        const char* name;
        bool makesRoom;  // whether a drawn keyboard moves or shortens what comes next
        std::function<Opened(DesktopKeyboardTest&)> open;
    };
    void click(pf::View* view) {
        const QPoint middle = view->mapTo(delegate->window(), QPoint(view->width() / 2, view->height() / 2));
        QTest::mouseClick(delegate->window()->windowHandle(), Qt::LeftButton, {}, middle);
        clock.advance(1000);
        flush();
    }
};

TEST_F(DesktopKeyboardTest, ClickingIntoAFieldMovesNothingUnlessAKeyboardIsDrawn) {
    // Every screen and popup that makes room for the keyboard.
    const Row rows[] = {
        {"the chat's field, the input bar", true,
         [](DesktopKeyboardTest& t) -> Opened {
             auto* chat = t.push<ChatingViewController>();
             return {chat->inputBar()->tfdInputbox(), chat->inputBar()};
         }},
        // A member's room: a watcher has no field, only the button to join.
        {"a circle room's field, the input bar", true,
         [](DesktopKeyboardTest& t) -> Opened {
             auto* room = t.push<GXCircleChatroomController>([](GXCircleChatroomController* r) {
                 auto member = std::make_shared<GXCircleDetailModel>();
                 member->mdlMemberState = int(GXCircleMemberState::Member);
                 r->setCircleId(QStringLiteral("7"));
                 r->setModelDetails(member);
             });
             return {room->inputBar()->tfdInputbox(), room->inputBar()};
         }},
        {"完善账号资料's account field, the password field", true,
         [](DesktopKeyboardTest& t) -> Opened {
             auto* form = t.push<GXImproveController>();
             return {form->txdEmail(), form->txdPwd()};
         }},
        {"the community login's account field, the password field", true,
         [](DesktopKeyboardTest& t) -> Opened {
             auto* form = t.push<GXCommunityLoginController>();
             return {form->txdEmail(), form->txdPwd()};
         }},
        {"the profile completion's nickname, the next button", true,
         [](DesktopKeyboardTest& t) -> Opened {
             auto* form = t.push<GXCompleteController>();
             return {form->txdNickname(), form->btnNext()};
         }},
        // The suggestions under the address are shortened over a drawn keyboard.
        {"the registration's address, its suggestions", true,
         [](DesktopKeyboardTest& t) -> Opened {
             auto* form = t.push<GXRegisterController>();
             return {form->txdEmail(), form->emailMatchView()};
         }},
        {"the password dialog's new password, its panel", true,
         [](DesktopKeyboardTest& t) -> Opened {
             auto* dialog = new PwdView();
             dialog->show();
             t.passAnimations();
             return {dialog->tfNew(), dialog->container(), [dialog] { dialog->hide(); }};
         }},
        {"the remark popup's field, its box", true,
         [](DesktopKeyboardTest& t) -> Opened {
             auto* popup = new GXRemarkView();
             popup->show();
             t.passAnimations();
             return {popup->tfRemark(), popup->container(), [popup] { popup->cancel(); }};
         }},
        {"the room notice's text, the end date", true,
         [](DesktopKeyboardTest& t) -> Opened {
             // Opened with the room's notice, as the room opens it.
             auto* editor = t.push<GXEditRoomNoticeController>([](GXEditRoomNoticeController* e) {
                 e->setCircleid(QStringLiteral("7"));
                 e->setNotice(GXChatRoomNotice::blank(QStringLiteral("7"), 0));
             });
             return {editor->tvNotice(), editor->btnDateEnd()};
         }},
        {"the circle creation's description, the category", true,
         [](DesktopKeyboardTest& t) -> Opened {
             auto* form = t.push<GXCircleCreateViewController>();
             return {form->descriptionView(), form->categoryLabel()};
         }},
        // The composer's own panel area stands where a phone's keyboard would, with or without one.
        {"the post composer's text, its toolbar", false,
         [](DesktopKeyboardTest& t) -> Opened {
             auto* composer = t.push<PostController>();
             // The place it looks for as it opens is answered (here, why there is none) before the
             // click.
             testing_support::spinUntil([&] {
                 t.passAnimations();
                 return composer->btnLocID()->title() == QStringLiteral("获取位置");
             });
             return {composer->tvContent(), composer->viewToolbar()};
         }},
        // Closed as the student closes it, by a tap beside the text.
        {"the comment composer's text, its tools", true,
         [](DesktopKeyboardTest& t) -> Opened {
             auto* composer = t.push<sendCommentController>();
             return {
                 composer->textView(), composer->panel(), {}, [composer] { composer->backgroundTouched(); }};
         }},
        {"the share editor's text, the send button", false,
         [](DesktopKeyboardTest& t) -> Opened {
             auto* editor = t.push<contentViewController>();
             return {editor->textView(), editor->sendButton()};
         }},
        // Its text stands clear of a phone's keyboard already: the form only moves for a taller one.
        {"a goods rating's text, the share choice under it", false,
         [](DesktopKeyboardTest& t) -> Opened {
             auto* rating = t.push<GoodsCommentController>();
             return {rating->textView(), rating->dynamicButton()};
         }},
        {"a new address's place, the save button", true,
         [](DesktopKeyboardTest& t) -> Opened {
             auto* form =
                 t.push<OrderAddAddressController>([](OrderAddAddressController* f) { f->setIsAdd(true); });
             return {form->addressField(), form->okButton()};
         }},
        {"a new receiving person's code, the save button", true,
         [](DesktopKeyboardTest& t) -> Opened {
             auto* form =
                 t.push<OrderAddContactController>([](OrderAddContactController* f) { f->setIsAdd(true); });
             return {form->cellCode() ? form->cellCode()->txd() : nullptr, form->okButton()};
         }},
    };
    // The takeaway's services, for its forms' schools.
    peers::BusinessPeer business(peers::businessDemoData(1700000000000LL, 10001));
    business.install(thrift);
    launchToTabs();
    ASSERT_TRUE(delegate->currentNavController());
    delegate->window()->show();
    for (const double keyboard : {pf::Keyboard::kDesktopHeight, pf::Keyboard::kOnScreenHeight}) {
        pf::Keyboard::shared().setHeight(keyboard);
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.name << ", keyboard " << keyboard << " pt");
            const Opened opened = row.open(*this);
            ASSERT_TRUE(opened.field && opened.next);
            const auto closeKeyboard = [&opened] {
                if (opened.closeKeyboard)
                    opened.closeKeyboard();
                else if (pf::View* responder = pf::Keyboard::shared().firstResponder())
                    responder->resignFirstResponder();
            };
            // What the screen asked for as it came is answered (no indicator over it, no toast) and
            // whatever took the focus meanwhile lets it go: the click starts from a closed keyboard.
            ASSERT_TRUE(waitQuiet());
            closeKeyboard();
            passAnimations();
            const QRectF before = inWindow(opened.next);
            click(opened.field);
            ASSERT_TRUE(opened.field->isFirstResponder());
            const QRectF after = inWindow(opened.next);
            if (keyboard <= 0) {
                EXPECT_EQ(after, before);
            } else if (row.makesRoom) {
                EXPECT_LT(after.bottom(), before.bottom()) << "a drawn keyboard still makes its room";
            }
            closeKeyboard();
            passAnimations();
            EXPECT_FALSE(opened.field->isFirstResponder());
            EXPECT_EQ(inWindow(opened.next), before);
            if (opened.close)
                opened.close();
            else
                delegate->currentNavController()->popViewController(false);
            passAnimations();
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
