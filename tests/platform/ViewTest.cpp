/*
 * Checks pf::View as a Qt widget: stacking order, drawing on half points, overhanging subviews,
 * touches and the timing of layout. Drawing is judged by pixels, from a widget tree painted into
 * an image at two pixels per point. Touches are mouse events sent to whichever widget Qt finds at
 * a point, and the buttons' actions record who got them. Layout is followed by a subclass that
 * counts its passes and notices being painted before the first.
 */
#include "platform/View.h"

#include "platform/Button.h"
#include "platform/Render.h"
#include "platform/ScrollView.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <functional>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

// The widgets' stacking order among the views of a parent, bottom to top.
QList<pf::View*> stacking(const pf::View& parent) {
    QList<pf::View*> out;
    // Qt keeps child widgets in this list bottom to top and reorders it on raise() and lower(), so
    // it shows the real stacking. Children that are not views are skipped.
    for (QObject* child : parent.children())
        if (auto* v = qobject_cast<pf::View*>(child)) out.append(v);
    return out;
}

TEST(ViewTest, WidgetStackingFollowsTheSubviewOrder) {
    pf::View root(QRectF(0, 0, 320, 480));
    pf::View other(QRectF(0, 0, 320, 480));
    auto* a = new pf::View();
    auto* b = new pf::View();
    auto* c = new pf::View();
    auto* d = new pf::View();
    auto* moved = new pf::View();
    other.addSubview(moved);
    other.addSubview(new pf::View());

    // The steps build on one another, so their order matters. Adding a, b and c and then putting d
    // at index 1 gives a, d, b, c; moved then goes to the bottom, leaving its old parent on the
    // way. Removing b must not destroy it, since the last step inserts it again.
    const std::vector<std::pair<const char*, std::function<void()>>> steps{
        {"add", [&] { root.addSubview(a), root.addSubview(b), root.addSubview(c); }},
        {"insert in the middle", [&] { root.insertSubview(d, 1); }},
        {"insert at the bottom", [&] { root.insertSubview(moved, 0); }},
        {"made with the parent", [&] { new pf::View(QRectF(), &root); }},
        {"to front", [&] { root.bringSubviewToFront(a); }},
        {"to back", [&] { root.sendSubviewToBack(c); }},
        {"front already", [&] { root.bringSubviewToFront(root.subviews().constLast()); }},
        {"below a sibling", [&] { root.insertSubviewBelow(a, d); }},
        {"above a sibling", [&] { root.insertSubviewAbove(c, b); }},
        {"removed", [&] { b->removeFromSuperview(); }},
        {"added again", [&] { root.insertSubview(b, 2); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        EXPECT_EQ(stacking(root), root.subviews());
    }
    // a, b, c, d, moved and the view constructed with root as its parent.
    EXPECT_EQ(root.subviews().size(), 6);
    EXPECT_EQ(stacking(other), other.subviews());
}

// What the window draws at the device's scale: Qt's own painting of the widget tree into pixels of
// ratio 2, as the window's backing store gets it.
QImage drawnAtScaleTwo(QWidget& root) {
    QImage image(root.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    // A new QImage holds uninitialised pixels. Starting from transparent also means that a spot
    // nobody painted matches neither black nor white in the checks.
    image.fill(Qt::transparent);
    root.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(ViewTest, HalfPointLinesLandInTheirViewsPixelsAtScaleTwo) {
    // A black line half a point thick on white, held by a view placed in a 100 × 44 point root
    // (through a middle view when given); the pixel row (or column) that turns black, the one
    // before and after it staying white, and the line's widget inside its superview's.
    const struct {
        const char* name;
        QRectF holder;
        QRectF middle;          // empty: none
        QPointF contentOffset;  // the holder scrolls when set
        QRectF line;
        bool vertical;
        // The offsets down to the line are summed and doubled. In a view half a point down, 10.5 +
        // 33 = 43.5 points gives row 87; through a middle view, 0.5 + 0.5 + 42.5 gives the same
        // row; scrolled by half a point, 10 - 0.5 = 9.5 gives row 19.
        int pixel;
    } cases[] = {
        {"at the bottom edge", {0, 0, 100, 44}, {}, {}, {0, 43.5, 100, 0.5}, false, 87},
        {"at the top edge", {0, 0, 100, 44}, {}, {}, {0, 0, 100, 0.5}, false, 0},
        {"at the right edge", {0, 0, 100, 44}, {}, {}, {99.5, 0, 0.5, 44}, true, 199},
        {"at the bottom of a view half a point down",
         {0, 10.5, 100, 33.5},
         {},
         {},
         {0, 33, 100, 0.5},
         false,
         87},
        {"at the bottom of a view in one half a point down",
         {0, 0.5, 100, 43.5},
         {0, 0.5, 100, 43},
         {},
         {0, 42.5, 100, 0.5},
         false,
         87},
        {"in content scrolled by half a point", {0, 0, 100, 44}, {}, {0, 0.5}, {0, 10, 100, 0.5}, false, 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pf::View root(QRectF(0, 0, 100, 44));
        root.setBackgroundColor(Qt::white);
        pf::View* holder = nullptr;
        if (!c.contentOffset.isNull()) {
            auto* scroll = new pf::ScrollView(c.holder, &root);
            scroll->setContentSize(QSizeF(100, 100));
            // The content is taller than the 44-point holder, so an offset of 0.5 lies within the
            // scrolling range.
            scroll->setContentOffset(c.contentOffset);
            holder = scroll;
        } else {
            holder = new pf::View(c.holder, &root);
        }
        if (!c.middle.isEmpty()) holder = new pf::View(c.middle, holder);
        auto* line = new pf::View(c.line, holder);
        line->setBackgroundColor(Qt::black);
        // Widget geometry is in whole points and Qt clips a child to its parent, so a line whose
        // rounded widget stuck out of the holder could vanish.
        EXPECT_TRUE(holder->rect().contains(line->geometry()))
            << line->geometry().y() << " " << line->geometry().height() << " in " << holder->height();

        const QImage image = drawnAtScaleTwo(root);
        ASSERT_EQ(image.size(), QSize(200, 88));
        const auto at = [&](int p) { return c.vertical ? image.pixelColor(p, 40) : image.pixelColor(40, p); };
        EXPECT_EQ(at(c.pixel), QColor(Qt::black));
        // Pixel 0 has nothing before it, and row 87 or column 199 nothing after it, so those
        // neighbours are not read.
        if (c.pixel > 0) {
            EXPECT_EQ(at(c.pixel - 1), QColor(Qt::white));
        }
        if (c.pixel + 1 < (c.vertical ? 200 : 88)) {
            EXPECT_EQ(at(c.pixel + 1), QColor(Qt::white));
        }
    }
}

TEST(ViewTest, ABorderedBoxOnHalfPointsKeepsItsFourSides) {
    // A 20-point box at (10.5, 10.5) with a half-point border: its outermost pixels at scale 2.
    pf::View root(QRectF(0, 0, 44, 44));
    root.setBackgroundColor(Qt::white);
    auto* box = new pf::View(QRectF(10.5, 10.5, 20, 20), &root);
    box->setBorder(0.5, Qt::black);
    const QImage image = drawnAtScaleTwo(root);
    // The box spans 10.5 to 30.5 points, which is pixels 21 to 60 with 61 already outside. Half a
    // point of border is one pixel, so 21 and 60 must be black and 20 and 61 white.
    for (const QPoint& side : {QPoint(21, 40), QPoint(60, 40), QPoint(40, 21), QPoint(40, 60)}) {
        SCOPED_TRACE(QStringLiteral("%1, %2").arg(side.x()).arg(side.y()).toStdString());
        EXPECT_EQ(image.pixelColor(side), QColor(Qt::black));
    }
    for (const QPoint& outside : {QPoint(20, 40), QPoint(61, 40), QPoint(40, 20), QPoint(40, 61)}) {
        SCOPED_TRACE(QStringLiteral("%1, %2").arg(outside.x()).arg(outside.y()).toStdString());
        EXPECT_EQ(image.pixelColor(outside), QColor(Qt::white));
    }
}

TEST(ViewTest, SubviewsOverhangingTheirSuperviewAreDrawnUnlessItClips) {
    // A black box overhanging a holder in a white 100 × 100 root; what the window draws at two
    // points (in root points): inside the holder and outside it, in the overhang.
    enum class Holder { Plain, Clipping, Scroll, Nested, ZeroSize };
    const struct {
        const char* name;
        Holder holder;
        // With the holder at (10, 10) and 50 points wide, a box at (30, 30) covers 40 to 80 in the
        // root: (45, 45) is within both, (75, 75) past the holder's edge at 60. At (-25, -25) the
        // box covers -15 to 15, so (2, 2) lies before the holder begins.
        QRectF box;  // in the holder
        QPointF inside;
        QPointF overhang;
        bool overhangDrawn;
    } cases[] = {
        {"below and right of a plain view", Holder::Plain, {30, 30, 40, 40}, {45, 45}, {75, 75}, true},
        {"above and left of a plain view", Holder::Plain, {-25, -25, 30, 30}, {12, 12}, {2, 2}, true},
        {"across a view that clips", Holder::Clipping, {30, 30, 40, 40}, {45, 45}, {75, 75}, false},
        {"across a scroll view", Holder::Scroll, {30, 30, 40, 40}, {45, 45}, {75, 75}, false},
        {"two views down, through a plain middle view",
         Holder::Nested,
         {30, 30, 40, 40},
         {45, 45},
         {75, 75},
         true},
        {"out of a view of no size", Holder::ZeroSize, {0, 0, 20, 20}, {}, {55, 55}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pf::View root(QRectF(0, 0, 100, 100));
        root.setBackgroundColor(Qt::white);
        pf::View* holder = nullptr;
        switch (c.holder) {
            case Holder::Scroll: {
                auto* scroll = new pf::ScrollView(QRectF(10, 10, 50, 50), &root);
                scroll->setContentSize(QSizeF(50, 50));
                holder = scroll;
                break;
            }
            case Holder::Nested:
                // Both views cover the same area, so the overhang has to get past two superviews
                // to be drawn.
                holder = new pf::View(QRectF(0, 0, 50, 50), new pf::View(QRectF(10, 10, 50, 50), &root));
                break;
            case Holder::ZeroSize:
                holder = new pf::View(QRectF(45, 45, 0, 0), &root);
                break;
            default:
                holder = new pf::View(QRectF(10, 10, 50, 50), &root);
                holder->setClipsToBounds(c.holder == Holder::Clipping);
                break;
        }
        auto* box = new pf::View(c.box, holder);
        box->setBackgroundColor(Qt::black);
        const QImage image = drawnAtScaleTwo(root);
        const auto at = [&](const QPointF& p) { return image.pixelColor((p * 2).toPoint()); };
        // A holder of no size has no inside to sample; its point is left null and skipped.
        if (!c.inside.isNull()) {
            EXPECT_EQ(at(c.inside), QColor(Qt::black));
        }
        EXPECT_EQ(at(c.overhang), QColor(c.overhangDrawn ? Qt::black : Qt::white));
    }
}

TEST(ViewTest, AnOverhangIsDrawnButTakesNoTouchesOutsideItsSuperview) {
    // A holder with a button hanging out of its lower right corner, over a button that fills the
    // root: as on the phone, a touch reaches the hanging button only within the holder's frame;
    // elsewhere it goes to the button beneath, even on the drawn overhang.
    pf::View root(QRectF(0, 0, 100, 100));
    auto* under = new pf::Button(QRectF(0, 0, 100, 100), &root);
    auto* holder = new pf::View(QRectF(10, 10, 40, 40), &root);
    // Covers 40 to 70 in the root while the holder ends at 50, so (45, 45) is in both and (65, 65)
    // in the box alone.
    auto* box = new pf::Button(QRectF(30, 30, 30, 30), holder);
    QStringList taps;
    under->addAction(pf::Control::TouchUpInside, [&](pf::Control*) { taps << "under"; });
    box->addAction(pf::Control::TouchUpInside, [&](pf::Control*) { taps << "box"; });
    const auto tap = [&](const QPoint& at) {
        taps.clear();
        QWidget* target = root.childAt(at);
        if (!target) target = &root;
        const QPoint local = target->mapFrom(&root, at);
        QMouseEvent press(QEvent::MouseButtonPress, local, target->mapToGlobal(local), Qt::LeftButton,
                          Qt::LeftButton, {});
        // The event goes straight to the widget Qt found. At (65, 65) that is box, yet the tap is
        // expected at under, so finding the widget does not settle who takes the touch.
        QCoreApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, target->mapToGlobal(local), Qt::LeftButton,
                            Qt::NoButton, {});
        QCoreApplication::sendEvent(target, &release);
        return taps;
    };
    const struct {
        const char* name;
        QPoint point;
        QStringList taps;
    } touches[] = {
        {"on the box inside the holder", {45, 45}, {"box"}},
        {"on the box outside the holder", {65, 65}, {"under"}},
        {"beside the box, right of the holder", {65, 20}, {"under"}},
        {"beside the box, below the holder", {20, 65}, {"under"}},
    };
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        for (const auto& t : touches) {
            SCOPED_TRACE(t.name);
            EXPECT_EQ(tap(t.point), t.taps);
        }
    };
    check("overhanging");
    // The overhang is the hanging button's in the window's widgets (it is drawn there)...
    EXPECT_EQ(root.childAt(QPoint(65, 65)), box);
    // A holder widget stretched to the box's corner at (70, 70) would span this point too.
    // childAt() respects masks, so under is found here as long as the holder's mask leaves the
    // empty corner out.
    EXPECT_EQ(root.childAt(QPoint(65, 20)), under);
    // ...until it moves inside or hides: the holder's widget is its frame again.
    box->setFrame(QRectF(5, 5, 10, 10));
    EXPECT_EQ(holder->geometry(), QRect(10, 10, 40, 40));
    EXPECT_TRUE(holder->mask().isEmpty());
    box->setFrame(QRectF(30, 30, 30, 30));
    check("overhanging again");
    // A hidden subview must not count as overhang, although its frame still reaches outside the
    // holder.
    box->setHidden(true);
    EXPECT_EQ(holder->geometry(), QRect(10, 10, 40, 40));
    EXPECT_EQ(root.childAt(QPoint(65, 65)), under);
    box->setHidden(false);
    check("shown again");
    // Deleted directly, without removeFromSuperview(), so the holder has to shrink back on losing
    // the child.
    delete box;
    EXPECT_EQ(holder->geometry(), QRect(10, 10, 40, 40));
    EXPECT_TRUE(holder->mask().isEmpty());
}

// A view whose part is placed by its layout alone (as an overlay places its buttons), made at its
// final size: it notes its layouts and whether it was drawn before the first.
class Placed : public pf::View {
public:
    using pf::View::View;
    // Built in a member initialiser because the constructors are inherited; the base is complete
    // by then, so this can serve as the parent. The frame stays empty until layoutSubviews() runs.
    pf::View* part = [this] {
        auto* view = new pf::View(QRectF(), this);
        view->setBackgroundColor(Qt::red);
        return view;
    }();
    int layouts = 0;
    bool drawnUnplaced = false;
    void layoutSubviews() override {
        ++layouts;
        part->setFrame(QRectF(10, 10, frame().width() - 20, frame().height() - 20));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (layouts == 0) drawnUnplaced = true;
        pf::View::paintEvent(event);
    }
};

QColor centreOf(QWidget* widget) {
    // A null image yields an invalid colour, which fails the comparison instead of reading a pixel
    // that does not exist. In a 100-point Placed the centre falls inside part, which covers 10 to
    // 90.
    const QImage image = pf::Render::toImage(widget, 2);
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST(ViewTest, AViewIsLaidOutBeforeItIsFirstDrawnAndOnceAfterMarks) {
    {
        SCOPED_TRACE("a window made at its size, shown");
        Placed window(QRectF(0, 0, 100, 100));
        window.show();
        EXPECT_EQ(window.layouts, 1);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        EXPECT_FALSE(window.drawnUnplaced);
        EXPECT_EQ(window.part->frame(), QRectF(10, 10, 80, 80));
    }
    {
        SCOPED_TRACE("a view made at its size, added to a shown window");
        pf::View window(QRectF(0, 0, 100, 100));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* overlay = new Placed(QRectF(0, 0, 100, 100));
        window.addSubview(overlay);
        window.update();
        QCoreApplication::processEvents();
        // A second pass handles events posted during the first; the count must still be one.
        QCoreApplication::processEvents();
        EXPECT_EQ(overlay->layouts, 1);
        EXPECT_FALSE(overlay->drawnUnplaced);
        EXPECT_EQ(overlay->part->frame(), QRectF(10, 10, 80, 80));
    }
    {
        SCOPED_TRACE("a picture of a view never shown");
        Placed view(QRectF(0, 0, 100, 100));
        // Red at the centre proves that taking the picture laid the view out, as part has no area
        // before that.
        EXPECT_EQ(centreOf(&view), QColor(Qt::red));
    }
    {
        SCOPED_TRACE("marks: one layout before the next drawing, or at once when asked");
        Placed view(QRectF(0, 0, 100, 100));
        view.layoutIfNeeded();
        EXPECT_EQ(view.layouts, 1);
        view.layoutIfNeeded();
        EXPECT_EQ(view.layouts, 1);
        // Marks only accumulate: the count stays at 1 until events are processed, and the three
        // together then cost a single layout.
        for (int i = 0; i < 3; ++i) view.setNeedsLayout();
        EXPECT_EQ(view.layouts, 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(view.layouts, 2);
        view.setNeedsLayout();
        // Performs the marked layout at once, from 2 to 3, and uses up the mark, so processing
        // events afterwards adds none.
        view.layoutIfNeeded();
        EXPECT_EQ(view.layouts, 3);
        QCoreApplication::processEvents();
        EXPECT_EQ(view.layouts, 3);
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
