#include "platform/View.h"

#include <gtest/gtest.h>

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

}  // namespace
