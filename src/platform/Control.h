#pragma once

#include "platform/View.h"

#include <QFlags>

#include <functional>
#include <vector>

namespace pf {

// Something the user works: a button, a switch, a text field.
//
// Its state is the combination of enabled, selected and highlighted; actions are callbacks per
// control event. A mouse press highlights the control, a release inside sends touch-up-inside; a
// press that a scroll view around the control takes over (the finger moved) sends touch-cancel. A
// disabled control takes no touch: the touch goes through it to what lies beneath.
class Control : public View {
    Q_OBJECT
public:
    enum StateFlag { Normal = 0, Highlighted = 1 << 0, Disabled = 1 << 1, Selected = 1 << 2 };
    Q_DECLARE_FLAGS(State, StateFlag)

    enum Event {
        TouchDown = 1 << 0,
        TouchUpInside = 1 << 6,
        TouchUpOutside = 1 << 7,
        TouchCancel = 1 << 8,
        ValueChanged = 1 << 12,
        EditingDidBegin = 1 << 16,
        EditingChanged = 1 << 17,
        EditingDidEnd = 1 << 18,
        EditingDidEndOnExit = 1 << 19,
    };
    Q_DECLARE_FLAGS(Events, Event)

    using Action = std::function<void(Control* sender)>;
    using ActionId = int;

    explicit Control(const QRectF& frame = {}, QWidget* parent = nullptr);

    State state() const;
    bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return _selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return _highlighted; }
    virtual void setHighlighted(bool highlighted);

    // Runs action for each of the events; returns an id for removeAction().
    ActionId addAction(Events events, Action action);
    void removeAction(ActionId id);
    void removeAllActions();
    int actionCount(Event event) const;
    // Runs the actions of the event in the order they were added (what a finger's tap does).
    void sendActions(Event event);
    // A press being tracked lets go without a release: no highlight, TouchCancel.
    void touchesCancelled() override;

protected:
    // Called whenever enabled, selected or highlighted changes.
    virtual void stateChanged() { update(); }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Entry {
        ActionId id;
        Events events;
        Action action;
    };
    std::vector<Entry> _actions;
    ActionId _nextId = 1;
    bool _enabled = true;
    bool _selected = false;
    bool _highlighted = false;
    bool _tracking = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Control::State)
Q_DECLARE_OPERATORS_FOR_FLAGS(Control::Events)

}  // namespace pf
