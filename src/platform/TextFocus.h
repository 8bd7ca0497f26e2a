#pragma once

#include <QFocusEvent>

namespace pf {

// Whether Qt focus arriving at a text field or text view should begin editing: a click or Tab
// does; focus the system hands out by itself (a window turning active gives it to its first
// field, a closing popup gives it back) does not, as on a phone nothing takes the keyboard
// unless tapped or asked to.
inline bool focusTakesKeyboard(const QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace pf
