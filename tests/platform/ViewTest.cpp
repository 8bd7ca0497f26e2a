#include "platform/View.h"

#include "platform/ScrollView.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

#include <functional>
#include <vector>

namespace {

// The widgets' stacking order among the views of a parent, bottom to top.
QList<pf::View*> stacking(const pf::View& parent) {
    QList<pf::View*> out;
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
    EXPECT_EQ(root.subviews().size(), 6);
    EXPECT_EQ(stacking(other), other.subviews());
}

// What the window draws at the device's scale: Qt's own painting of the widget tree into pixels of
// ratio 2, as the window's backing store gets it.
QImage drawnAtScaleTwo(QWidget& root) {
    QImage image(root.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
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
            scroll->setContentOffset(c.contentOffset);
            holder = scroll;
        } else {
            holder = new pf::View(c.holder, &root);
        }
        if (!c.middle.isEmpty()) holder = new pf::View(c.middle, holder);
        auto* line = new pf::View(c.line, holder);
        line->setBackgroundColor(Qt::black);
        EXPECT_TRUE(holder->rect().contains(line->geometry()))
            << line->geometry().y() << " " << line->geometry().height() << " in " << holder->height();

        const QImage image = drawnAtScaleTwo(root);
        ASSERT_EQ(image.size(), QSize(200, 88));
        const auto at = [&](int p) { return c.vertical ? image.pixelColor(p, 40) : image.pixelColor(40, p); };
        EXPECT_EQ(at(c.pixel), QColor(Qt::black));
        if (c.pixel > 0) EXPECT_EQ(at(c.pixel - 1), QColor(Qt::white));
        if (c.pixel + 1 < (c.vertical ? 200 : 88)) EXPECT_EQ(at(c.pixel + 1), QColor(Qt::white));
    }
}

TEST(ViewTest, ABorderedBoxOnHalfPointsKeepsItsFourSides) {
    // A 20-point box at (10.5, 10.5) with a half-point border: its outermost pixels at scale 2.
    pf::View root(QRectF(0, 0, 44, 44));
    root.setBackgroundColor(Qt::white);
    auto* box = new pf::View(QRectF(10.5, 10.5, 20, 20), &root);
    box->setBorder(0.5, Qt::black);
    const QImage image = drawnAtScaleTwo(root);
    for (const QPoint& side : {QPoint(21, 40), QPoint(60, 40), QPoint(40, 21), QPoint(40, 60)}) {
        SCOPED_TRACE(QStringLiteral("%1, %2").arg(side.x()).arg(side.y()).toStdString());
        EXPECT_EQ(image.pixelColor(side), QColor(Qt::black));
    }
    for (const QPoint& outside : {QPoint(20, 40), QPoint(61, 40), QPoint(40, 20), QPoint(40, 61)}) {
        SCOPED_TRACE(QStringLiteral("%1, %2").arg(outside.x()).arg(outside.y()).toStdString());
        EXPECT_EQ(image.pixelColor(outside), QColor(Qt::white));
    }
}

}  // namespace
