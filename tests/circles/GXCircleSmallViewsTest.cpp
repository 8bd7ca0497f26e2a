// The floating join button (drag, snap, tap), the sticky-post row, and the base of the circle
// screens with their own bar and the participation notice.
#include "circlemodels/GXCircleStickModel.h"
#include "circles/CircleJoinView.h"
#include "circles/GXCircleCommonViewController.h"
#include "circles/GXCircleLevelIntroController.h"
#include "circles/GXCircleTopCell.h"
#include "circles/GXPopMenuView.h"
#include "kit/UINavigationControllerBackSwipe.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Window.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

// Each test gets its own application object and a clock it moves by hand, so animations finish
// when the test says so and no test waits in real time.
class CircleSmallViewsTest : public ::testing::Test {
protected:
    void SetUp() override { app = std::make_unique<pf::Application>(); }
    void TearDown() override {
        // The default centre outlives a single test, and the participation test registers a lambda
        // holding a reference to its local list. Dropping the observers here keeps a later post
        // from writing into that dead list.
        pf::NotificationCenter::defaultCenter().removeAllObservers();
        app.reset();
    }
    testing_support::ManualClock clock;
    std::unique_ptr<pf::Application> app;
};

TEST_F(CircleSmallViewsTest, JoinButtonDragsSnapsAndTaps) {
    struct Row {
        const char* name;
        QPointF start;        // centre of the view when the finger goes down
        QList<QPointF> path;  // finger positions after the start (superview coordinates)
        QPointF endOrigin;    // where the view rests after the snap
        bool tapped;
    };
    // Superview 320 x 480, button 55 x 55 starting at (265, 270): centre (292.5, 297.5).
    const QPointF c(292.5, 297.5);
    // The view's centre follows the finger, and the resting origin comes from that centre less
    // half the size, 27.5. A drop at (100, 200) gives y = 200 - 27.5 = 172.5, and x = 0 because
    // 100 is left of 160. A drop at y 22.5 would give -5 and is held at 20; one at 520 would give
    // 492.5 and is held at 480 - 55 = 425. The offsets (6, 8) and (9, 12) are exactly 10 and 15
    // points long, and in both rows y stays 270, so neither moves the view.
    const Row rows[] = {
        {"10-point wobble is a tap", c, {c + QPointF(6, 8)}, {265, 270}, true},
        {"exactly 15 points: neither drag nor tap", c, {c + QPointF(9, 12)}, {265, 270}, false},
        {"40-point drag only moves", c, {c + QPointF(-40, 0)}, {265, 270}, false},
        {"dropped left of the middle goes left", c, {QPointF(100, 200)}, {0, 172.5}, false},
        {"centre exactly at W/2 goes right", c, {QPointF(160, 200)}, {265, 172.5}, false},
        {"dropped near the top stops at 20", c, {QPointF(100, 22.5)}, {0, 20}, false},
        {"dropped below the bottom rests on it", c, {QPointF(250, 520)}, {265, 425}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new parent and button for every row, since the snap leaves the button somewhere else
        // and each row counts on the start at (265, 270).
        pf::View parent(QRectF(0, 0, 320, 480));
        auto* join = new CircleJoinView(QRectF(265, 270, 55, 55));
        parent.addSubview(join);
        int taps = 0;
        join->button()->addAction(pf::Control::TouchUpInside, [&taps](pf::Control*) { ++taps; });
        join->touchBegan(row.start);
        // The button looks pressed from the first touch, before it is known whether this becomes a
        // tap or a drag; the check after the snap wants that look gone again.
        EXPECT_TRUE(join->button()->isSelected());
        for (const QPointF& p : row.path) join->touchMoved(p);
        join->touchEnded();
        // The resting place is only checked after the clock has moved 400 on, which gives the snap
        // time to end.
        clock.advance(400);
        EXPECT_EQ(join->frame().topLeft(), row.endOrigin);
        EXPECT_EQ(taps, row.tapped ? 1 : 0);
        EXPECT_FALSE(join->button()->isSelected());
        // The largest deviation must be back at zero after each touch, or an earlier drag would
        // count against the next tap.
        EXPECT_EQ(join->deviationMax(), 0);
    }
}

// A cancelled touch has to leave the button at an edge just as a lifted finger does: centre (60,
// 300) is left of 160, so x = 0 and y = 300 - 27.5 = 272.5.
TEST_F(CircleSmallViewsTest, CancelledTouchSnapsWithoutTap) {
    pf::View parent(QRectF(0, 0, 320, 480));
    auto* join = new CircleJoinView(QRectF(265, 270, 55, 55));
    parent.addSubview(join);
    int taps = 0;
    join->button()->addAction(pf::Control::TouchUpInside, [&taps](pf::Control*) { ++taps; });
    join->touchBegan(QPointF(292.5, 297.5));
    join->touchMoved(QPointF(60, 300));
    join->touchCancelled();
    clock.advance(400);
    EXPECT_EQ(join->frame().topLeft(), QPointF(0, 272.5));
    EXPECT_EQ(taps, 0);
}

TEST_F(CircleSmallViewsTest, StickyRowFillsAndClearsItsSecondLine) {
    struct Row {
        const char* name;
        QString title, content;
        bool essence;
        const char* first;
        const char* second;
    };
    // The order matters: the first row fills the second line and shows the essence icon, so the
    // next one proves that both are reset. With neither title nor content, the first line is built
    // from the circle name set on the cell above.
    const Row rows[] = {
        {"title over content", "A", "B", true, "A", "B"},
        {"content only", {}, "只有内容", false, "只有内容", ""},
        {"neither", {}, {}, false, "<棋艺社>置顶帖子", ""},
    };
    // One reused row: the earlier row's second line never stays.
    GXCircleTopCell cell(QStringLiteral("topCell"));
    cell.setCircleName(QStringLiteral("棋艺社"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GXCircleStickModel model;
        model.title = row.title;
        model.content = row.content;
        model.isEssence = row.essence;
        cell.setStickModel(model);
        EXPECT_EQ(cell.titleLabel()->text(), QString::fromUtf8(row.first));
        EXPECT_EQ(cell.descLabel()->text(), QString::fromUtf8(row.second));
        EXPECT_EQ(cell.essenceIcon()->isHidden(), !row.essence);
        EXPECT_FALSE(cell.stickIcon()->isHidden());
    }
}

TEST_F(CircleSmallViewsTest, CommonScreenBarBackButtonAndSwipe) {
    auto* root = new GXCircleCommonViewController();
    pf::NavigationController nav(root);
    // Asking for the view loads it, and the bar is looked at only after that. The root has nothing
    // to go back to, so its bar carries no left view, while the pushed screen's bar does.
    root->view();
    ASSERT_TRUE(root->nvbNavigationBar());
    EXPECT_EQ(root->nvbNavigationBar()->frame(), QRectF(0, 0, 320, 50));
    EXPECT_FALSE(root->nvbNavigationBar()->leftView());

    auto* pushed = new GXCircleCommonViewController();
    nav.pushViewController(pushed, false);
    pushed->view();
    ASSERT_TRUE(pushed->nvbNavigationBar());
    EXPECT_TRUE(pushed->nvbNavigationBar()->leftView());

    EXPECT_TRUE(UINavigationControllerBackSwipe::gestureShouldBegin(&nav));
    // The same stack and the same top screen as in the line above, so the editing flag alone turns
    // the back swipe off.
    pushed->setIsTextFieldEditing(true);
    EXPECT_FALSE(UINavigationControllerBackSwipe::gestureShouldBegin(&nav));
}

TEST_F(CircleSmallViewsTest, ParticipationNoticeCarriesIdAndRelationText) {
    QList<QVariantMap> seen;
    pf::NotificationCenter::defaultCenter().addObserver(
        static_cast<const void*>(this), QStringLiteral("joinquitcircle"),
        [&seen](const pf::Notification& n) { seen << n.userInfo; });
    // An empty circle id posts nothing. This is checked before the real post, so the single entry
    // expected below can only come from the second call.
    GXCircleCommonViewController::postCircleParticipationNotification(QString(), 0);
    EXPECT_TRUE(seen.isEmpty());
    GXCircleCommonViewController::postCircleParticipationNotification(QStringLiteral("31"), 4);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].value("circleid").toString(), "31");
    // Observers may read the relation as text or as a number, so both readings have to give 4.
    EXPECT_EQ(seen[0].value("relation").toString(), "4");
    EXPECT_EQ(seen[0].value("relation").toInt(), 4);
}

namespace {
struct PopChoices : GXPopMenuDelegate {
    QList<int> chosen;
    void popMenuViewDidSelectButtonAtIndex(GXPopMenuView*, int index) override { chosen << index; }
};
}  // namespace

TEST_F(CircleSmallViewsTest, PopMenuColumnHeldOnScreenAndReportsTitles) {
    pf::Window window;
    window.makeKeyAndVisible();
    struct Row {
        QStringList items;
        QRectF from;
        QRectF column;
    };
    // The column is 82 wide, centred on the source rectangle and standing on its top edge. For the
    // first row x = 100 + 20 - 41 = 79 and y = 300 - 95 = 205. In the second, 300 + 20 - 41 = 279
    // would end at 361, so x is held at 320 - 82 = 238. The last button is 35 high, which leaves
    // 60 of the 95 for the two above it.
    const Row rows[] = {
        {{"甲", "乙", "丙"}, QRectF(100, 300, 40, 20), QRectF(79, 205, 82, 95)},
        {{"甲"}, QRectF(300, 300, 40, 20), QRectF(238, 265, 82, 35)},
    };
    for (const Row& row : rows) {
        PopChoices choices;
        // The menu removes itself after a choice, so the test holds it through a QPointer, which
        // turns null on deletion. The delegate is declared first and so outlives the menu.
        QPointer<GXPopMenuView> menu = new GXPopMenuView(row.items, &choices);
        menu->showFromRect(row.from);
        EXPECT_EQ(menu->superview(), &window);
        EXPECT_EQ(menu->container()->frame(), row.column);
        EXPECT_EQ(menu->buttons().last()->frame().height(), 35);
        menu->buttons().last()->sendActions(pf::Control::TouchUpInside);
        EXPECT_EQ(choices.chosen, QList<int>{int(row.items.size()) - 1});
        clock.advance(300);
        // No event loop runs here, so the deferred deletion has to be delivered by hand once the
        // clock has passed the closing time.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(menu);
    }
}

TEST_F(CircleSmallViewsTest, LevelIntroShowsTheTextAndTheFixedHint) {
    // The second pass has no intro text: the page must still load with its hint and title. QString
    // treats null and empty as equal, so an empty label matches.
    for (const QString& intro : {QStringLiteral("LV2：活跃圈子"), QString()}) {
        GXCircleLevelIntroController page;
        page.setLevelIntro(intro);
        page.view();
        EXPECT_EQ(page.introLabel()->text(), intro);
        EXPECT_EQ(page.footerLabel()->text(), "圈子满员后请私信或@圈子管理员申请升级");
        EXPECT_EQ(page.navbar()->title(), "圈子等级介绍");
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
