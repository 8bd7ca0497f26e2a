#pragma once

#include "platform/Animation.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QWidget>

namespace pf {

class GestureRecognizer;

// A rectangle of the screen with a frame in points, the base of every visible element.
//
// One point is one Qt logical pixel; the device draws at scale 2 (the window and pictures), so a
// half point is a whole pixel. Subviews are child widgets kept in their own order (last is
// frontmost). Frames are kept as given (fractional values allowed): the widget stands on the whole
// points around the frame, and a view paints through a ViewPainter, which moves by the fraction of
// a point the widget leaves (drawingOffset()) and clips to the frame, so what a view draws lands
// exactly where its frame says (a line at height - 0.5 stays inside its superview).
//
// A view draws its subviews where they overhang it unless it clips to its bounds (scroll views do):
// the widget of a view that does not clip also holds the whole points its shown subviews stand on,
// masked to them, so what lies outside its frame and theirs stays with the views underneath.
class View : public QWidget {
    Q_OBJECT
public:
    explicit View(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~View() override;

    QRectF frame() const { return _frame; }
    virtual void setFrame(const QRectF& frame);
    // Bounds: origin is the offset of the content (non-zero only in scroll views), size is the frame's.
    QRectF bounds() const { return QRectF(_boundsOrigin, _frame.size()); }
    QPointF center() const { return _frame.center(); }
    // Where the frame's origin stands in the widget: the fraction of a point its whole-point
    // geometry leaves (zero for a frame on whole points).
    QPointF drawingOffset() const { return _drawingOffset; }
    void setCenter(const QPointF& center);

    // Hierarchy.
    void addSubview(View* view);
    void insertSubview(View* view, int index);
    void insertSubviewBelow(View* view, View* sibling);
    void insertSubviewAbove(View* view, View* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(View* view);
    void sendSubviewToBack(View* view);
    View* superview() const;
    QList<View*> subviews() const { return _subviews; }
    bool isDescendantOf(const View* view) const;
    // Depth-first search of this view and its subviews.
    View* viewWithTag(int tag);

    // Appearance and behaviour.
    int tag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    bool isHidden() const { return _hidden; }
    void setHidden(bool hidden);
    double alpha() const { return _alpha; }
    void setAlpha(double alpha);
    QColor backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(const QColor& color);
    bool isUserInteractionEnabled() const { return _userInteraction; }
    void setUserInteractionEnabled(bool enabled);
    bool clipsToBounds() const { return _clips; }
    void setClipsToBounds(bool clips);
    double cornerRadius() const { return _cornerRadius; }
    void setCornerRadius(double radius);
    void setBorder(double width, const QColor& color);
    double borderWidth() const { return _borderWidth; }
    QColor borderColor() const { return _borderColor; }

    // Layout, as on the phone: a new view needs its layout, and setNeedsLayout() marks a view again;
    // a view that needs it is laid out once before it is next drawn (its window's first showing,
    // every repaint of the window, and a picture taken of it), or from the event loop after the
    // mark, whichever comes first; layoutIfNeeded() lays it out at once. A change of size lays the
    // view out at once too. Views are laid out outermost first, so a superview places its
    // subviews before they lay out their own.
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    void layoutIfNeeded();
    bool needsLayout() const { return _layoutPending; }
    // Lays out every view that needs it now (what happens before a drawing).
    static void layoutPendingViews();

    // Point conversion between views of one window.
    QPointF convertPointTo(const QPointF& point, const View* view) const;
    QRectF convertRectTo(const QRectF& rect, const View* view) const;

    // The smallest size that fits the content (labels and buttons answer their text size).
    virtual QSizeF sizeThatFits(const QSizeF& size) const { return _frame.size(); }
    void sizeToFit();

    // Effective opacity, multiplying the alphas of this view and its superviews.
    double effectiveAlpha() const;

    // Text input: only text fields and text views take the keyboard.
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder() { return false; }
    virtual bool resignFirstResponder() { return true; }
    // Resigns without asking the delegate (endEditing(true)).
    virtual void forceResignFirstResponder() {}
    bool isFirstResponder() const;
    // Makes the first responder among this view and its subviews resign (force: even when its
    // delegate would keep editing). Returns whether none is left editing.
    bool endEditing(bool force);

    // Whether a touch at point (in the view's own coordinates) is for this view or its subviews. A
    // view that answers no is passed over together with its subviews, and the touch goes to what
    // lies behind it (a label with links takes touches only on its links). Yes by default.
    virtual bool pointInside(const QPointF& point) const { return true; }

    // A touch this view took was taken from it (a scroll view around it turned the touch into a
    // drag): the view drops the touch without acting on it. The base cancels the view's gesture
    // recognizers; controls send TouchCancel.
    virtual void touchesCancelled();

    // Gesture recognizers: the view owns them.
    void addGestureRecognizer(GestureRecognizer* recognizer);
    void removeGestureRecognizer(GestureRecognizer* recognizer);
    QList<GestureRecognizer*> gestureRecognizers() const;

    // Block animations: the final values apply at once and completion(true) follows after the
    // duration on pf::Clock (see Animation for the driver that may interpolate instead).
    static Clock::TimerId animate(double duration, Animation::Block animations,
                                  Animation::Completion completion = {}) {
        return Animation::animate(duration, std::move(animations), std::move(completion));
    }
    static Clock::TimerId animate(double duration, double delay, Animation::Options options,
                                  Animation::Block animations, Animation::Completion completion = {}) {
        return Animation::animate(duration, delay, options, std::move(animations), std::move(completion));
    }

protected:
    // For scroll views: the view clips its content from now on, whatever it is told later.
    void setAlwaysClips() {
        _scrolls = true;
        setClipsToBounds(true);
    }
    void setBoundsOrigin(const QPointF& origin);
    // For controls: a disabled control takes no touch; with its subviews it lets the touch through
    // to what lies beneath, as a view without user interaction does.
    void setTakesTouches(bool takes);
    // Paints background, corner radius and border; subclasses paint their content after it.
    void paintEvent(QPaintEvent* event) override;
    // A view about to be shown or drawn for the first time, and a window about to be drawn, lay
    // out what needs it first.
    bool event(QEvent* event) override;

    // Called when the view is added to or removed from a superview (nullptr).
    virtual void didMoveToSuperview() {}

private:
    friend class OverhangTouches;
    void applyGeometry();
    // The rectangle this view and the subviews it lets overhang it cover, in its own points.
    QRectF coverOfSubviews() const;
    // Places the subviews' widgets again (after the drawing offset or bounds origin moved).
    void placeSubviews();
    // A subview moved, changed size, showed or hid: the cover and mask follow when they may change.
    void subviewMoved(const View* view);
    void refreshCover();
    // Masks the widget to the frame and the subviews' widgets when it holds more than the frame;
    // returns whether the mask changed.
    bool updateMask();
    // Puts the widget of a subview in its place in the stacking order.
    void restack(View* view);
    void applyVisibility();
    void applyTouchTransparency();

    QRectF _frame;
    QPointF _boundsOrigin;
    QPointF _drawingOffset;
    QList<View*> _subviews;
    int _tag = 0;
    bool _hidden = false;
    double _alpha = 1.0;
    QColor _backgroundColor;  // invalid = clear
    bool _userInteraction = true;
    bool _takesTouches = true;
    bool _clips = false;
    bool _scrolls = false;  // a scroll view clips its content whatever it is told
    double _cornerRadius = 0;
    double _borderWidth = 0;
    QColor _borderColor;
    // A new view has never been laid out.
    bool _layoutPending = true;
    // Waits among the views to lay out before the next drawing.
    bool _layoutQueued = false;
    void queueLayout();
    QRectF _cover;  // frame and overhanging subviews, in the view's own points
    bool _placingSubviews = false;
};

}  // namespace pf
