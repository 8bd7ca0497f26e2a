#pragma once

#include "platform/Clock.h"
#include "platform/EdgeInsets.h"
#include "platform/View.h"

#include <QElapsedTimer>

namespace pf {

class ScrollViewDelegate;

// A view whose content (its subviews, placed in content coordinates) is larger than itself.
//
// The content offset is the bounds origin. Dragging past the edges rubber-bands when bouncing is
// on, and on release the content settles back within the range given by the content size and the
// content inset (over kSettleMs on pf::Clock); a paging view comes to rest at most one page from
// where the drag began. Desktop input: mouse drag and wheel. A touch that began on a subview (a
// button, a row, a poster) and moves past kDragThreshold becomes the drag of the innermost scroll
// view that scrolls that way: the subview's touch is cancelled (see TouchHandOver). Tests drive a
// finger with beginDragForTesting(), dragToForTesting() and endDragForTesting().
class ScrollView : public View {
    Q_OBJECT
public:
    static constexpr qint64 kAnimationMs = 300;
    static constexpr qint64 kSettleMs = 300;
    // How far (in points, along both axes together) a touch moves before it is a drag.
    static constexpr double kDragThreshold = 4;

    explicit ScrollView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~ScrollView() override;

    // Not owned; clear it before the delegate goes away.
    ScrollViewDelegate* delegate() const { return _delegate; }
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }

    QSizeF contentSize() const { return _contentSize; }
    virtual void setContentSize(const QSizeF& size);
    QPointF contentOffset() const { return bounds().topLeft(); }
    void setContentOffset(const QPointF& offset, bool animated = false);
    EdgeInsets contentInset() const { return _contentInset; }
    void setContentInset(const EdgeInsets& inset);
    // Scrolls the least distance that shows rect (content coordinates).
    void scrollRectToVisible(const QRectF& rect, bool animated);

    bool bounces() const { return _bounces; }
    void setBounces(bool bounces) { _bounces = bounces; }
    bool alwaysBounceVertical() const { return _alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool b) { _alwaysBounceVertical = b; }
    bool isPagingEnabled() const { return _paging; }
    void setPagingEnabled(bool paging) { _paging = paging; }
    bool isScrollEnabled() const { return _scrollEnabled; }
    void setScrollEnabled(bool enabled) { _scrollEnabled = enabled; }
    bool showsVerticalScrollIndicator() const { return _showsVertical; }
    void setShowsVerticalScrollIndicator(bool shows) { _showsVertical = shows; }
    bool showsHorizontalScrollIndicator() const { return _showsHorizontal; }
    void setShowsHorizontalScrollIndicator(bool shows) { _showsHorizontal = shows; }
    bool scrollsToTop() const { return _scrollsToTop; }
    void setScrollsToTop(bool b) { _scrollsToTop = b; }

    bool isDragging() const { return _dragging; }
    bool isTracking() const { return _tracking; }
    bool isDecelerating() const { return _decelerating; }

    // The smallest and largest offsets at rest.
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;

    // Whether a drag moves the content along an axis: its content is larger that way (or, for
    // vertical, it always bounces).
    bool scrollsHorizontally() const;
    bool scrollsVertically() const;

    // The touch it was tracking is taken by a scroll view around it: no tap, no drag.
    void touchesCancelled() override;

    // A finger, for tests: the same state changes and delegate calls in the same order.
    void beginDragForTesting();
    void dragToForTesting(const QPointF& offset);
    // A release out of range always decelerates (the content springs back).
    void endDragForTesting(bool decelerate);

protected:
    // Called after every change of the content offset, before the delegate hears of it.
    virtual void contentOffsetChanged() {}
    // A press and release without a drag, at a point in content coordinates.
    virtual void tapped(const QPointF& contentPoint) {}
    // A press began or was given up (highlight feedback for subclasses).
    virtual void touchBegan(const QPointF& contentPoint) {}
    virtual void touchEnded() {}

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    friend class TouchHandOver;
    // The finger, in global points.
    void pressAt(const QPointF& global);
    void moveTo(const QPointF& global);
    void releaseAt(const QPointF& global);
    // A touch that began on a subview at pressGlobal becomes this view's.
    void takeOverTouch(const QPointF& pressGlobal);
    bool hasTouch() const { return _pressed; }
    // The offset a paging view may come to rest at: within one page of where the drag began.
    QPointF withinOnePage(const QPointF& offset) const;

    void applyOffset(const QPointF& offset);
    QPointF clamped(const QPointF& offset) const;
    QPointF restingOffset(const QPointF& offset) const;
    bool isOutOfRange() const;
    void beginDrag();
    void endDrag(bool decelerate, QPointF velocity);
    void animateTo(const QPointF& target, qint64 durationMs, bool settle);
    void stopAnimation();

    ScrollViewDelegate* _delegate = nullptr;
    QSizeF _contentSize;
    EdgeInsets _contentInset;
    bool _bounces = true;
    bool _alwaysBounceVertical = false;
    bool _paging = false;
    bool _scrollEnabled = true;
    bool _showsVertical = true;
    bool _showsHorizontal = true;
    bool _scrollsToTop = true;
    bool _dragging = false;
    bool _tracking = false;
    bool _decelerating = false;
    Clock::TimerId _animation = 0;

    // Mouse tracking.
    bool _pressed = false;
    QPointF _pressGlobal;
    QPointF _pressOffset;
    QPointF _dragStartOffset;
    QPointF _lastGlobal;
    qint64 _lastMoveMs = 0;
    QPointF _velocity;
};

}  // namespace pf
