#pragma once

namespace pf {
class ScrollView;
}

// Where a scroll view's content offset stands against the end of its content.
class UIScrollViewExtend final {
public:
    // Content taller than the frame and the offset beyond content height − frame height − deviation.
    static bool isAtBottomWithDeviation(const pf::ScrollView* view, double deviation);
    static bool isAtBottom(const pf::ScrollView* view) { return isAtBottomWithDeviation(view, 0); }
    static bool isAtRightWithDeviation(const pf::ScrollView* view, double deviation);
    static bool isAtRight(const pf::ScrollView* view) { return isAtRightWithDeviation(view, 0); }
    static bool exceedMaxContentHeight(const pf::ScrollView* view) { return isAtBottom(view); }
    static bool exceedMaxContentWidth(const pf::ScrollView* view) { return isAtRight(view); }
};
