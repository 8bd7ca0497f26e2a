#pragma once

#include "platform/Clock.h"
#include "platform/GestureRecognizer.h"

namespace pf {

// A press held still for the minimum duration (on pf::Clock); Began when the time is up, Changed
// while it moves, Ended on release.
class LongPressGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    explicit LongPressGestureRecognizer(Action action = {});
    ~LongPressGestureRecognizer() override;

    double minimumPressDuration() const { return _minimumDuration; }
    void setMinimumPressDuration(double seconds) { _minimumDuration = seconds; }
    double allowableMovement() const { return _allowableMovement; }
    void setAllowableMovement(double points) { _allowableMovement = points; }

protected:
    void began(const QPointF& point) override;
    void moved(const QPointF& point) override;
    void ended(const QPointF& point) override;
    void cancelled() override;
    void resetGesture() override;

private:
    double _minimumDuration = 0.5;
    double _allowableMovement = 10;
    QPointF _start;
    bool _pressing = false;
    bool _active = false;
};

}  // namespace pf
