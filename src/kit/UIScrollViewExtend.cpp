/*
 * Tests whether scrolling has passed the end of the content, less a tolerance.
 */
#include "kit/UIScrollViewExtend.h"

#include "platform/ScrollView.h"

// Content 1000, frame 400 and deviation 50 give true above an offset of 550, not at 550 itself.
bool UIScrollViewExtend::isAtBottomWithDeviation(const pf::ScrollView* view, double deviation) {
    const double content = view->contentSize().height(), frame = view->frame().height();
    return content > frame && view->contentOffset().y() > content - frame - deviation;
}

bool UIScrollViewExtend::isAtRightWithDeviation(const pf::ScrollView* view, double deviation) {
    const double content = view->contentSize().width(), frame = view->frame().width();
    return content > frame && view->contentOffset().x() > content - frame - deviation;
}
