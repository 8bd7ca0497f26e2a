// The takeaway screen base against the commerce peer: the loading and failure view, the cart
// button's badge and place, the add-to-cart sequence on the test clock, the home button and the
// bottom message box.
#include "TakeawayFixture.h"
#include "kit/SideDrawerController.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/UserDefaults.h"
#include "takeaway/ZuzOraCommenController.h"
#include "takeaway/ZuzOraLoadingView.h"
#include "takeaway/shop/GoodsRecommendController.h"

#include <QGraphicsDropShadowEffect>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace takeaway_testing;

// A screen that counts the loads its base asks for.
class ProbeScreen final : public ZuzOraCommenController {
public:
    void loadData(bool fresh) override { loads << fresh; }
    QList<bool> loads;
};

class ZuzOraCommenControllerTest : public TakeawayFixture {
protected:
    // Sums quantities, not cart lines, because the badge counts pieces: lines of 2 and 1 give 3.
    // It reads the peer's own data, so the expected number does not depend on what the screen
    // shows.
    int cartCount() const {
        int count = 0;
        for (const auto& line : peer->data().cart) count += line.quantity;
        return count;
    }
    // Takes the first product with status 1. The 0 returned when there is none is no usable id, so
    // a caller has to check for it before adding.
    int64_t goodsOnSale() const {
        for (const auto& p : peer->data().products)
            if (p.status == 1) return p.id;
        return 0;
    }
};

TEST_F(ZuzOraCommenControllerTest, FrameUnderTheBarAndTheFailureViewRetriesOnlyWhenFailed) {
    auto* screen = push(new ProbeScreen());
    EXPECT_EQ(screen->navbar()->frame(), QRectF(0, 20, 320, 48));
    EXPECT_EQ(screen->vStatusBarBG()->frame(), QRectF(0, 0, 320, 20));
    // The bar ends at 68 (20 + 48) while the content starts at 63, so the two overlap by 5. The
    // height is what remains of the view below 63.
    EXPECT_EQ(screen->contentRect(), QRectF(0, 63, 320, screen->view()->frame().height() - 63));
    EXPECT_EQ(screen->loadingView()->frame().top(), 64);
    EXPECT_FALSE(screen->loadingView()->isHidden());
    EXPECT_TRUE(screen->cartView()->isHidden());
    // 223 + 97 = 320 puts the button flush with the right edge, and a top of height - 55 puts it
    // flush with the bottom.
    EXPECT_EQ(screen->cartView()->frame(), QRectF(223, screen->view()->frame().height() - 55, 97, 55));

    screen->reloadData();  // not failed: nothing
    EXPECT_TRUE(screen->loads.isEmpty());
    screen->showErrorView();
    EXPECT_TRUE(screen->loadingView()->isErrorState());
    pf::TapGestureRecognizer* retry = nullptr;
    // The loop has no break, so the last tap recognizer on the loading view is the one used.
    for (auto* g : screen->loadingView()->gestureRecognizers())
        if (auto* tap = qobject_cast<pf::TapGestureRecognizer*>(g)) retry = tap;
    ASSERT_NE(retry, nullptr);
    retry->fireForTesting();
    // The one entry is true: the retry asks for a fresh load.
    EXPECT_EQ(screen->loads, QList<bool>{true});
    screen->showLoadingView();
    EXPECT_FALSE(screen->loadingView()->isErrorState());
    retry->fireForTesting();
    // The same recognizer fires again, but the view is back in its loading state, so the list must
    // still hold just the first load.
    EXPECT_EQ(screen->loads, QList<bool>{true});
    screen->hideLoadingView();
    EXPECT_TRUE(screen->loadingView()->isHidden());
}

TEST_F(ZuzOraCommenControllerTest, BadgeShowsTheCartCountAtOnceLaterAndKeepsItOnAFailedRead) {
    auto* screen = push(new ProbeScreen());
    const QString count = QString::number(cartCount());
    // With an empty cart the expected text would be "0", and a badge that was really read could
    // not be told from a default one.
    ASSERT_NE(count, QStringLiteral("0"));

    screen->showCartView(true);
    settle();
    EXPECT_FALSE(screen->cartView()->isHidden());
    EXPECT_EQ(screen->cartView()->cartNum(), count);

    // Blanking the badge first means that a number seen later can only come from the delayed read.
    screen->cartView()->setCartNum(QString());
    screen->showCartView(true, true);
    settle();
    EXPECT_EQ(screen->cartView()->cartNum(), QString());
    // 999 ms and then 1 ms pin the delay to exactly 1000 ms: still blank just before, filled at
    // the mark.
    clock.advance(999);
    EXPECT_EQ(screen->cartView()->cartNum(), QString());
    clock.advance(1);
    EXPECT_EQ(screen->cartView()->cartNum(), count);

    // A read that fails (the peers down) is no empty cart: the badge keeps the count last read, on
    // this screen and on one opened after, at once and after the delay.
    fail(QStringLiteral("oCartService"), "total");
    struct Read {
        const char* name;
        bool freshScreen;
        bool delay;
    };
    const Read reads[] = {{"this screen, at once", false, false},
                          {"this screen, delayed", false, true},
                          {"a screen opened after", true, false}};
    for (const Read& read : reads) {
        SCOPED_TRACE(read.name);
        // A new screen has no earlier badge text of its own, so a count shown there while "total"
        // fails must have been kept outside the screen that read it.
        ProbeScreen* shown = read.freshScreen ? push(new ProbeScreen()) : screen;
        shown->showCartView(true, read.delay);
        settle();
        // The delayed row needs this second to reach its read. For the other two it also shows
        // that nothing wipes the badge afterwards.
        clock.advance(1000);
        EXPECT_EQ(shown->cartView()->cartNum(), count);
        EXPECT_EQ(shown->cartView()->numLabel()->text(), count);
    }

    screen->showCartView(false);
    EXPECT_TRUE(screen->cartView()->isHidden());
}

// Before any read succeeded, a failed one leaves the badge as it was: never a made-up "0".
TEST_F(ZuzOraCommenControllerTest, BadgeShowsNoCountWhenNoReadEverSucceeded) {
    // The fault is set before the screen is pushed, so no read in this test can succeed first.
    fail(QStringLiteral("oCartService"), "total");
    auto* screen = push(new ProbeScreen());
    screen->showCartView(true);
    settle();
    EXPECT_FALSE(screen->cartView()->isHidden());
    EXPECT_EQ(screen->cartView()->numLabel()->text(), QString());
}

TEST_F(ZuzOraCommenControllerTest, CartButtonKeepsItsPlaceAcrossScreens) {
    auto* first = push(new ProbeScreen());
    first->cartView()->setFrame(QRectF(0, 200, 97, 55));
    auto* second = push(new ProbeScreen());
    // The frame is stored as text under one key shared by the screens, which is how a place set on
    // one reaches the next.
    EXPECT_EQ(pf::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("cartFrame")),
              QStringLiteral("{{0, 200}, {97, 55}}"));
    second->cartView()->setFrame(QRectF(223, 85, 97, 55));
    nav->popViewController(false);
    flush();
    // The first screen was already built when the button moved on the second, so it has to take up
    // the stored frame when it comes back, not just when it is created.
    EXPECT_EQ(first->cartView()->frame(), QRectF(223, 85, 97, 55));
    EXPECT_EQ(pf::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("cartFrame")),
              QStringLiteral("{{223, 85}, {97, 55}}"));
}

TEST_F(ZuzOraCommenControllerTest, AddGoesOutOneSecondLaterEvenAfterTheScreenClosed) {
    const int64_t goods = goodsOnSale();
    ASSERT_NE(goods, 0);
    // One row per outcome. closeFirst pops the screen while the add is still waiting, refuse makes
    // the peer fail the add, and toasts lists the messages expected in either situation.
    struct Case {
        const char* what;
        bool closeFirst;
        bool refuse;
        QStringList toasts;
    } cases[] = {
        {"added on the screen", false, false, {"加入购物车成功"}},
        {"added after the screen closed", true, false, {"加入购物车成功"}},
        {"refused: told", false, true, {"加入购物车失败"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        peer->clearCalls();
        // Faults last from one case to the next, so they are cleared before the refusal of this
        // case is set; the other way round would remove it again. Clearing the calls keeps the
        // counts below per case.
        server.clearFaults();
        if (c.refuse) fail(QStringLiteral("oCartService"), "addItem");
        auto* screen = push(new ProbeScreen());
        screen->showCartView(true);
        settle();
        // Read anew in each case, because the successful adds before it have already made the cart
        // larger.
        const int before = cartCount();
        ZuzOraCommenController::storeCartButtonCenter(QPointF(100, 300));
        screen->addToCart(goods, 0);
        pf::View* flying = screen->view()->viewWithTag(666);
        ASSERT_NE(flying, nullptr);
        if (c.closeFirst) {
            nav->popViewController(false);
            flush();
        }
        clock.advance(999);
        // Settling here gives a request sent too early the time to reach the peer, so the empty
        // call list proves that none went out.
        settle();
        EXPECT_TRUE(calls("oCartService", "addItem").empty());
        clock.advance(1);
        settle();
        // A refused add is not among the recorded calls, so 0 is expected there although the
        // request was made; the failure toast below shows that it was tried.
        EXPECT_EQ(calls("oCartService", "addItem").size(), c.refuse ? 0u : 1u);
        EXPECT_EQ(cartCount(), before + (c.refuse ? 0 : 1));
        EXPECT_EQ(toasts(), c.toasts);
        // Popping and flushing may have deleted the screen, so its pointer is used again only in
        // the cases that left it open.
        if (!c.closeFirst) {
            // The flying picture is gone and the badge fetched again, the failed add included.
            EXPECT_EQ(screen->view()->viewWithTag(666), nullptr);
            EXPECT_EQ(screen->cartView()->cartNum(), QString::number(cartCount()));
            // One read comes from showCartView and one follows the add.
            EXPECT_EQ(calls("oCartService", "total").size(), 2u);
            // Leaves the navigation stack as the case found it; the closed case has popped its
            // screen already.
            nav->popViewController(false);
            flush();
        }
    }
}

TEST_F(ZuzOraCommenControllerTest, FlyingPictureStartsAtThePointAndLandsOnTheCart) {
    auto* screen = push(new ProbeScreen());
    screen->cartView()->setFrame(QRectF(223, 400, 97, 55));
    screen->addCartAnimation(QPointF(100, 300), pf::Image());
    auto* flying = qobject_cast<pf::ImageView*>(screen->view()->viewWithTag(666));
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->borderWidth(), 3);
    // The cart's centre is 223 + 97 / 2 = 271.5 across and 400 + 55 / 2 = 427.5 down.
    EXPECT_EQ(flying->cornerRadius(), 29.5);
    // The end state holds: scale 0.2 of 62, on the cart's centre moved 20 to the right.
    EXPECT_EQ(flying->center(), QPointF(271.5 + 20, 427.5));
    // 62 * 0.2 gives 12.4, compared with a tolerance because the scaled width is a floating-point
    // product.
    EXPECT_NEAR(flying->frame().width(), 62 * 0.2, 1e-9);
    EXPECT_NEAR(flying->alpha(), 0.1, 1e-9);
    clock.advance(1000);
    EXPECT_EQ(screen->view()->viewWithTag(666), nullptr);
}

TEST_F(ZuzOraCommenControllerTest, HomeButtonPopsToTheTakeawayHomeOrRebuildsIt) {
    // No takeaway home on the stack: [root, a, b] becomes [root, new home container].
    push(new ProbeScreen());
    auto* b = push(new ProbeScreen());
    b->homeButtonClick();
    flush();
    auto stack = nav->viewControllers();
    ASSERT_EQ(stack.size(), 2);
    EXPECT_EQ(stack[0], root);
    auto* container = qobject_cast<SideDrawerController*>(stack[1]);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->maximumRightDrawerWidth(), 117);
    EXPECT_EQ(container->openDrawerGestureMask().toInt(), 14);
    EXPECT_EQ(container->closeDrawerGestureMask().toInt(), 126);
    auto* home = qobject_cast<GoodsRecommendController*>(container->centerViewController());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->drawerController(), container);
    // Lets the work started by the new home finish before more screens are pushed over it.
    settle();

    // With the home on the stack, the button pops back to it.
    push(new ProbeScreen());
    auto* top = push(new ProbeScreen());
    top->homeButtonClick();
    flush();
    stack = nav->viewControllers();
    ASSERT_EQ(stack.size(), 2);
    // Comparing pointers shows that the same container was returned to; a rebuilt one would also
    // give a stack of two.
    EXPECT_EQ(stack[1], container);
}

TEST_F(ZuzOraCommenControllerTest, MessageBoxSitsAtTheBottomAndGoesAfterThreeSeconds) {
    const int before = int(window->subviews().size());
    ZuzOraCommenController::showAlertMessage(QStringLiteral("没有找到相关的餐厅"));
    // The box must be the one view added, since the next line takes the window's last subview for
    // it.
    ASSERT_EQ(int(window->subviews().size()), before + 1);
    pf::View* box = window->subviews().last();
    // 160 is the middle of the 320 wide window. The half point of tolerance allows for rounding of
    // the box's width.
    EXPECT_NEAR(box->center().x(), 160, 0.5);
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(box->graphicsEffect());
    ASSERT_NE(shadow, nullptr);
    // An alpha of 204 out of 255 is a shadow of 0.8 opacity.
    EXPECT_EQ(shadow->color(), QColor(0, 0, 0, 204));
    EXPECT_EQ(shadow->offset(), QPointF(0, 2));
    auto* label = qobject_cast<pf::Label*>(box->subviews().value(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("没有找到相关的餐厅"));
    clock.advance(2999);
    EXPECT_EQ(box->superview(), window.get());
    clock.advance(1);
    // The removal may still be pending when the timer fires, so the events are flushed before the
    // subviews are counted.
    flush();
    EXPECT_EQ(int(window->subviews().size()), before);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
