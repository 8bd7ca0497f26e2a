#pragma once

#include <QPointF>

namespace pf {

class ScrollView;

// What a scroll view tells its delegate while it moves. Every operation is optional.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* scrollView) {}
    virtual void scrollViewWillBeginDragging(ScrollView* scrollView) {}
    // The finger lifts; the delegate may change where the content comes to rest.
    virtual void scrollViewWillEndDragging(ScrollView* scrollView, QPointF velocity,
                                           QPointF* targetContentOffset) {}
    virtual void scrollViewDidEndDragging(ScrollView* scrollView, bool willDecelerate) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView* scrollView) {}
    virtual void scrollViewDidEndDecelerating(ScrollView* scrollView) {}
    // An animated setContentOffset() or scroll-to has finished.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView* scrollView) {}
};

}  // namespace pf
