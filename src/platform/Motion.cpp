/*
 * Passes motions to one responder and, as an event filter on the application, turns a key press
 * into a shake. The filter is installed when a responder registers and an application object
 * exists, and it stays after the responder resigns.
 */
#include "platform/Motion.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace pf {

Motion& Motion::shared() {
    static Motion* motion = new Motion();
    return *motion;
}

void Motion::becomeFirstResponder(MotionResponder* responder) {
    _responder = responder;
    if (!_keyInstalled && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        _keyInstalled = true;
    }
}

void Motion::resignFirstResponder(MotionResponder* responder) {
    if (_responder == responder) _responder = nullptr;
}

void Motion::motionEnded(MotionSubtype subtype) {
    if (_responder) _responder->motionEnded(subtype);
}

bool Motion::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must match exactly. Qt also sends key events to window objects; the widget
        // test passes over those, so one press is not two shakes.
        if (key->key() == kShakeKey && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
            !key->isAutoRepeat() && watched->isWidgetType()) {
            motionEnded(MotionSubtype::Shake);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace pf

#include "moc_Motion.cpp"
