/*
 * Checks the layout and ownership rules of the navigation bar. Views go into the left, right and
 * title slots, a layout pass is forced, and the resulting frames are compared with numbers for a
 * bar 320 wide. The title area gives way to whatever the slots hold. Later tests cover the title
 * view that replaces the text, the deletion of replaced views, the ready-made back bar and a
 * rendered picture.
 */
#include "kit/GXNavigationBar.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Render.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <memory>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

std::string barRectText(const QRectF& r) {
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

// Returns a view without an owner; the bar takes it over once it is set in a slot.
pf::View* slotView(double width, double height) { return new pf::View(QRectF(0, 0, width, height)); }

TEST(GXNavigationBarTest, SlotsAndTitleArea) {
    struct Case {
        const char* name;
        int barType;
        std::optional<QSizeF> left;
        std::optional<QSizeF> right;
        QRectF leftFrame;
        QRectF rightFrame;
        QRectF titleArea;
    };
    // Slot views sit 3 from the edge and are centred in height: (44 - 30) / 2 = 7. The title area
    // runs from 60 to 260 unless a slot needs room, and then stays 11 clear of it. A left view
    // ending at 63 moves its start to 74; a right view starting at 217 moves its end to 206, a
    // width of 146. The image bar ignores the size it is given and uses 43 by 37.
    const Case cases[] = {
        {"back button only", 1, QSizeF(44, 44), {}, QRectF(3, 0, 44, 44), {}, QRectF(60, 0, 200, 44)},
        {"nothing in the slots", 1, {}, {}, {}, {}, QRectF(60, 0, 200, 44)},
        {"wide left view pushes the title right",
         1,
         QSizeF(60, 30),
         {},
         QRectF(3, 7, 60, 30),
         {},
         QRectF(74, 0, 186, 44)},
        {"right view narrows the title", 1, QSizeF(44, 44), QSizeF(100, 30), QRectF(3, 0, 44, 44),
         QRectF(217, 7, 100, 30), QRectF(60, 0, 146, 44)},
        {"image bar fixes the left view",
         2,
         QSizeF(29, 25),
         {},
         QRectF(0, 3.5, 43, 37),
         {},
         QRectF(60, 0, 200, 44)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GXNavigationBar bar;
        bar.setBarType(c.barType);
        if (c.left) bar.setLeftView(slotView(c.left->width(), c.left->height()));
        if (c.right) bar.setRighView(slotView(c.right->width(), c.right->height()));
        bar.setTitle(QStringLiteral("标题"));
        // Frames are settled only by a layout pass, so it has to come before they are read.
        bar.layoutIfNeeded();
        if (c.left) {
            EXPECT_EQ(bar.leftView()->frame(), c.leftFrame) << barRectText(bar.leftView()->frame());
        }
        if (c.right) {
            EXPECT_EQ(bar.righView()->frame(), c.rightFrame) << barRectText(bar.righView()->frame());
        }
        EXPECT_EQ(bar.titleContainer()->frame(), c.titleArea) << barRectText(bar.titleContainer()->frame());
        // With a right view the label may leave the title area to stay centred on the bar, which
        // the next test covers.
        if (!c.right) {
            EXPECT_EQ(bar.titleLabel()->frame(), c.titleArea);
        }
    }
}

TEST(GXNavigationBarTest, TitleBesideARightButtonIsCentredUnlessItWouldReachTheButton) {
    struct Case {
        const char* title;
        bool centred;
    };
    for (const Case& c : {Case{"短", true}, Case{"一个非常非常非常长的标题一个非常非常长的标题", false}}) {
        SCOPED_TRACE(c.title);
        GXNavigationBar bar;
        bar.setRighView(slotView(100, 30));
        bar.setTitle(QString::fromUtf8(c.title));
        bar.layoutIfNeeded();
        const QRectF label = bar.titleLabel()->frame();
        if (c.centred) {
            EXPECT_DOUBLE_EQ(label.center().x(), 160);
        } else {
            // The long title keeps the area's width of 146 but is moved to end 2 points before the
            // button at 217, so it starts at 69 and not at 60.
            EXPECT_DOUBLE_EQ(label.width(), 146);
            EXPECT_DOUBLE_EQ(label.right(), 217 - 2);
        }
    }
}

TEST(GXNavigationBarTest, TitleViewHidesTheTextUntilItIsCleared) {
    GXNavigationBar bar;
    bar.setTitle(QStringLiteral("标题"));
    auto* custom = slotView(80, 30);
    bar.setTitleView(custom);
    bar.layoutIfNeeded();
    EXPECT_TRUE(bar.titleLabel()->isHidden());
    // Half of the title area's 200 gives 100 across; the height is 20, slightly above the middle
    // of the 44-point bar.
    EXPECT_EQ(custom->center(), QPointF(100, 20));
    bar.setTitle(QStringLiteral("再次"));
    EXPECT_TRUE(bar.titleLabel()->isHidden());
    bar.setTitleView(nullptr);
    // Removing the custom view does not bring the text back by itself; the next setTitle does.
    EXPECT_TRUE(bar.titleLabel()->isHidden());
    bar.setTitle(QStringLiteral("再次"));
    EXPECT_FALSE(bar.titleLabel()->isHidden());
}

TEST(GXNavigationBarTest, SettingTheSameSlotViewTwiceKeepsOneCopy) {
    GXNavigationBar bar;
    pf::View* button = slotView(44, 44);
    bar.setLeftView(button);
    bar.setLeftView(button);
    EXPECT_EQ(bar.subviews().count(button), 1);
    // A QPointer turns null when its object is destroyed, so it can be asked about the view after
    // the bar lets it go.
    QPointer<pf::View> old(button);
    bar.setLeftView(nullptr);
    // Lets the event loop run, as the deletion may be deferred until then.
    testing_support::spin();
    EXPECT_TRUE(old.isNull()) << "a view let go by the bar is deleted";
}

TEST(GXNavigationBarTest, BackBarWithoutActionHasAnEmptyLeftSlot) {
    std::unique_ptr<GXNavigationBar> bar(GXNavigationBar::navBarWithTitle(QStringLiteral("标题"), {}));
    // An empty action means there is nothing to go back to, so no button is made, while the bar
    // type stays Common.
    EXPECT_EQ(bar->leftView(), nullptr);
    EXPECT_EQ(bar->barType(), GXNavigationBar::Common);

    int taps = 0;
    bar.reset(GXNavigationBar::navBarWithTitle(QStringLiteral("标题"), [&](pf::Control*) { ++taps; }));
    bar->layoutIfNeeded();
    auto* back = qobject_cast<pf::Button*>(bar->leftView());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->frame(), QRectF(0, 0, 44, 44).translated(3, 0));
    back->sendActions(pf::Control::TouchUpInside);
    EXPECT_EQ(taps, 1);
}

TEST(GXNavigationBarTest, RendersWithTitleAndButtons) {
    GXNavigationBar bar;
    bar.setLeftView(GXNavigationBar::backButtonTarget({}));
    bar.setRighView(GXNavigationBar::backToRootButtonTarget({}));
    bar.setTitle(QStringLiteral("查看位置"));
    bar.layoutIfNeeded();
    const QString dir = testing_support::temporaryHome() + "/shots";
    QDir().mkpath(dir);
    const QString path = dir + "/navigation-bar.png";
    // The file must exist before it is loaded for the blank check, hence the assertion.
    ASSERT_TRUE(pf::Render::toPng(&bar, path));
    EXPECT_FALSE(pf::Render::isBlank(QImage(path)));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
