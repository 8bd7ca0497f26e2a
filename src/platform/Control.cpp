/*
 * Turns mouse events into a control's state and into calls of the actions registered for them. A
 * left press starts tracking, moves switch the highlight as the pointer leaves and re-enters the
 * widened bounds, and a release or cancellation ends tracking. The flags change before the actions
 * run, and the setters call stateChanged() only on a real change, so a subclass can update its
 * look there.
 */
#include "platform/Control.h"

#include <QMouseEvent>
#include <QPointer>

namespace pf {

namespace {
// A finger may wander this far outside before a release no longer counts as inside.
constexpr double kTouchSlop = 30;
}  // namespace

Control::Control(const QRectF& frame, QWidget* parent) : View(frame, parent) {}

Control::State Control::state() const {
    State s = Normal;
    if (_highlighted) s |= Highlighted;
    if (!_enabled) s |= Disabled;
    if (_selected) s |= Selected;
    return s;
}

void Control::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // A disabled control takes no touch: the touch goes to what lies beneath (the row it sits on).
    setTakesTouches(enabled);
    if (!enabled) {
        // Set directly and not through setHighlighted(), so stateChanged() runs once for the whole
        // change. With tracking off, later moves and the release of a touch under way do nothing.
        _highlighted = false;
        _tracking = false;
    }
    stateChanged();
}

void Control::setSelected(bool selected) {
    if (_selected == selected) return;
    _selected = selected;
    stateChanged();
}

void Control::setHighlighted(bool highlighted) {
    if (_highlighted == highlighted) return;
    _highlighted = highlighted;
    stateChanged();
}

Control::ActionId Control::addAction(Events events, Action action) {
    const ActionId id = _nextId++;
    _actions.push_back({id, events, std::move(action)});
    return id;
}

void Control::removeAction(ActionId id) {
    std::erase_if(_actions, [id](const Entry& e) { return e.id == id; });
}

void Control::removeAllActions() { _actions.clear(); }

int Control::actionCount(Event event) const {
    int n = 0;
    for (const Entry& e : _actions)
        if (e.events.testFlag(event)) ++n;
    return n;
}

void Control::sendActions(Event event) {
    // Copy first: an action may remove actions or delete the control.
    std::vector<Action> toRun;
    // Actions run from this copy, so one removed by an earlier action of the same round still
    // runs.
    for (const Entry& e : _actions)
        if (e.events.testFlag(event) && e.action) toRun.push_back(e.action);
    QPointer<Control> self(this);
    for (auto& action : toRun) {
        if (!self) return;
        action(this);
    }
}

void Control::touchesCancelled() {
    View::touchesCancelled();
    if (!_tracking) return;
    // Cleared before the actions run, so a repeated cancellation returns above without sending
    // TouchCancel again.
    _tracking = false;
    setHighlighted(false);
    sendActions(TouchCancel);
}

void Control::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !_enabled) {
        // Qt passes an ignored press on to the parent widget.
        event->ignore();
        return;
    }
    event->accept();
    _tracking = true;
    setHighlighted(true);
    sendActions(TouchDown);
}

void Control::mouseMoveEvent(QMouseEvent* event) {
    if (!_tracking) return;
    // A 100x40 control accepts points from -30 to 130 across and -30 to 70 down, counted from
    // drawingOffset().
    const QRectF slop =
        QRectF(drawingOffset(), frame().size()).adjusted(-kTouchSlop, -kTouchSlop, kTouchSlop, kTouchSlop);
    setHighlighted(slop.contains(event->position()));
}

void Control::mouseReleaseEvent(QMouseEvent* event) {
    if (!_tracking) return;
    _tracking = false;
    QPointer<Control> self(this);
    const QRectF slop =
        QRectF(drawingOffset(), frame().size()).adjusted(-kTouchSlop, -kTouchSlop, kTouchSlop, kTouchSlop);
    const bool inside = slop.contains(event->position());
    // The highlight ends first, so the actions already see the released state.
    setHighlighted(false);
    sendActions(inside ? TouchUpInside : TouchUpOutside);
    if (self) event->accept();
}

}  // namespace pf

#include "moc_Control.cpp"
