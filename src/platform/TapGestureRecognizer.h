#pragma once

#include "platform/Clock.h"
#include "platform/GestureRecognizer.h"

namespace pf {

// One or more taps in a row (each within kTapGapMs of the last), without moving more than
// kAllowableMovement points.
class TapGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    static constexpr double kAllowableMovement = 10;
    static constexpr qint64 kTapGapMs = 350;

    explicit TapGestureRecognizer(Action action = {});
    ~TapGestureRecognizer() override;

    int numberOfTapsRequired() const { return _tapsRequired; }
    void setNumberOfTapsRequired(int taps) { _tapsRequired = qMax(1, taps); }

    // Taps at point as many times as required.
    void fireForTesting(const QPointF& point = {});

protected:
    void began(const QPointF& point) override;
    void moved(const QPointF& point) override;
    void ended(const QPointF& point) override;
    void cancelled() override;
    void resetGesture() override;

private:
    int _tapsRequired = 1;
    int _taps = 0;
    QPointF _start;
    bool _moved = false;
};

}  // namespace pf
