#pragma once

#include <QObject>
#include <QPointer>

namespace pf {

// What the device's motion sensor reports: the end of a motion, with its kind.
enum class MotionSubtype { None = 0, Shake = 1 };

// Receives motion events while it is the motion first responder.
class MotionResponder {
public:
    virtual ~MotionResponder() = default;
    virtual void motionEnded(MotionSubtype subtype) {}
};

// Motion events of the device, delivered to the one first responder. The desktop has no motion
// sensor: Ctrl+Shift+K stands in for a shake, in any window of the application.
class Motion final : public QObject {
    Q_OBJECT
public:
    static constexpr int kShakeKey = Qt::Key_K;

    static Motion& shared();

    // The responder that hears motions from now on (not owned; it resigns before it goes).
    void becomeFirstResponder(MotionResponder* responder);
    // Only the current responder can resign.
    void resignFirstResponder(MotionResponder* responder);
    MotionResponder* firstResponder() const { return _responder; }

    // The end of a motion, to the first responder (nothing without one).
    void motionEnded(MotionSubtype subtype);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Motion() = default;
    MotionResponder* _responder = nullptr;
    bool _keyInstalled = false;
};

}  // namespace pf
