#pragma once

#include "platform/GestureRecognizer.h"

namespace pf {

// A drag: Began once the pointer moved kHysteresis points, Changed on each move, Ended on
// release. Translation is measured from the press point; velocity in points per second.
class PanGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    static constexpr double kHysteresis = 10;

    explicit PanGestureRecognizer(Action action = {});

    // In view's coordinate system (translations are the same in every unrotated view).
    QPointF translationInView(const View* view = nullptr) const;
    void setTranslation(const QPointF& translation, const View* view = nullptr);
    QPointF velocityInView(const View* view = nullptr) const { return _velocity; }

protected:
    void began(const QPointF& point) override;
    void moved(const QPointF& point) override;
    void ended(const QPointF& point) override;
    void cancelled() override;
    void resetGesture() override;

private:
    QPointF _origin;
    QPointF _current;
    QPointF _velocity;
    qint64 _lastMs = 0;
    bool _active = false;
    bool _refused = false;
};

}  // namespace pf
