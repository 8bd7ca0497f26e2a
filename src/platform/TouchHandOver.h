#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

class QWidget;

namespace pf {

class ScrollView;

// Hands a touch from the subview it began on to a scroll view around it, as a phone does.
//
// A press goes to the view under the finger (a button, a row, a poster). Once the finger has moved
// kDragThreshold points, the innermost enabled scroll view around that view that scrolls in the
// direction of the move (else the innermost one at all) takes the touch: every view between them
// hears touchesCancelled() (a control sends TouchCancel, never TouchUpInside), and the rest of the
// touch drags the scroll view. A press and release without that move stays the view's tap. A
// touch the scroll view holds itself is left to it, and so is a touch that began on a widget that
// is not a View (a text field's editor, a web page).
//
// One filter on the application watches the mouse, which stands for the finger; scroll views
// install it when the first one is made.
class TouchHandOver final : public QObject {
    Q_OBJECT
public:
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TouchHandOver() = default;
    // The scroll view that takes the touch moving by delta, or nullptr when the touch stays.
    ScrollView* takerFor(const QPointF& delta) const;
    void handOver(ScrollView* taker, const QPointF& global);

    enum class State { Idle, Watching, Handed, Left };
    State _state = State::Idle;
    QPointer<QWidget> _pressed;  // the widget the press was delivered to first
    QPointer<ScrollView> _taker;
    QPointF _pressGlobal;
    quint64 _pressTimestamp = 0;
};

}  // namespace pf
