#pragma once

#include <QObject>
#include <QPointF>

#include <functional>
#include <vector>

namespace pf {

class View;

// Turns the pointer moves over a view into a gesture: a tap, a swipe, a long press, a pan.
//
// Attached with View::addGestureRecognizer() (the view owns it). Mouse presses over the view and
// its subviews that do not take them drive it; tests drive the same logic with touchBegan(),
// touchMoved() and touchEnded() (points in the view's coordinates). Discrete gestures (tap,
// swipe) run their actions once in state Ended; continuous ones (long press, pan) run them at
// Began, each Changed and Ended or Cancelled. A shouldBegin hook that answers no makes the
// gesture fail.
class GestureRecognizer : public QObject {
    Q_OBJECT
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    using Action = std::function<void(GestureRecognizer*)>;
    using ShouldBegin = std::function<bool(GestureRecognizer*)>;

    explicit GestureRecognizer(Action action = {});
    ~GestureRecognizer() override;

    void addAction(Action action);
    void setShouldBegin(ShouldBegin hook) { _shouldBegin = std::move(hook); }
    State state() const { return _state; }
    View* view() const { return _view; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return _cancelsTouches; }
    void setCancelsTouchesInView(bool cancels) { _cancelsTouches = cancels; }
    // The last touch point in view's coordinates (nullptr: the window's).
    QPointF locationInView(const View* view) const;

    // The touch stream, in the attached view's coordinates.
    void touchBegan(const QPointF& point);
    void touchMoved(const QPointF& point);
    void touchEnded(const QPointF& point);
    void touchCancelled();

protected:
    virtual void began(const QPointF& point) = 0;
    virtual void moved(const QPointF& point) {}
    virtual void ended(const QPointF& point) = 0;
    virtual void cancelled() {}
    // Back to Possible after a gesture ended or failed.
    virtual void resetGesture() {}

    // Asks shouldBegin; on no the gesture fails. Call before the first Began/Ended.
    bool tryBegin();
    // Sets the state and runs the actions for Began, Changed, Ended and Cancelled; a final state
    // is followed by a reset to Possible.
    void setState(State state);
    void fail();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointF _location;

private:
    friend class View;
    void attach(View* view);
    void detach();

    std::vector<Action> _actions;
    ShouldBegin _shouldBegin;
    View* _view = nullptr;
    State _state = State::Possible;
    bool _enabled = true;
    bool _cancelsTouches = true;
    bool _touching = false;
};

}  // namespace pf
