#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

class QMouseEvent;
class QWidget;

namespace pf {

class ScrollView;

// Decides which view a touch is for, and hands it from the subview it began on to a scroll view
// around it, as a phone does.
//
// A press goes to the view under the finger (a button, a row, a poster). A view that declines the
// point (View::pointInside(), a label off its links) is passed over with its subviews: the whole
// touch goes to what lies behind it. Once the finger has moved kDragThreshold points, the innermost
// enabled scroll view around that view that scrolls in the direction of the move (else the
// innermost one at all) takes the touch: every view between them hears touchesCancelled() (a
// control sends TouchCancel, never TouchUpInside), and the rest of the touch drags the scroll view.
// A press and release without that move stays the view's tap. A touch the scroll view holds itself
// is left to it, and so is a touch that began on a widget that is not a View (a text field's
// editor), unless that widget lets drags go (letDragsGo(), a web page): then a page that scrolls
// the way of the move itself keeps the touch, and otherwise the scroll views around it take it.
//
// One filter on the application watches the mouse, which stands for the finger; views install it
// when the first one is made.
class TouchHandOver final : public QObject {
    Q_OBJECT
public:
    static void install();
    // The widget (not a View) and, when it is a scroll area, its viewport let a touch that moves go
    // to the scroll views around them.
    static void letDragsGo(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TouchHandOver() = default;
    // The scroll view that takes the touch moving by delta, or nullptr when the touch stays.
    ScrollView* takerFor(const QPointF& delta) const;
    void handOver(ScrollView* taker, const QPointF& global);
    // The widget behind the views that decline a press delivered to receiver (nullptr: none does).
    static QWidget* behindDecliningViews(QWidget* receiver, const QPointF& global);
    // Sends the mouse event to the widget the touch was passed on to; whether it was taken.
    bool passOn(QMouseEvent* mouse);

    enum class State { Idle, Watching, Handed, Left };
    State _state = State::Idle;
    QPointer<QWidget> _pressed;  // the widget the press was delivered to first
    QPointer<ScrollView> _taker;
    QPointF _pressGlobal;
    quint64 _pressTimestamp = 0;
    // A touch passed over a declining view: the widget the events arrive at, the one they go to.
    QPointer<QWidget> _passedFrom;
    QPointer<QWidget> _passedTo;
    bool _passing = false;
};

}  // namespace pf
