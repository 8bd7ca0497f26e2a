#pragma once

#include "platform/GestureRecognizer.h"

#include <QFlags>

namespace pf {

// A quick stroke of at least kMinimumDistance points in one of the allowed directions.
class SwipeGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    enum DirectionFlag { Right = 1 << 0, Left = 1 << 1, Up = 1 << 2, Down = 1 << 3 };
    Q_DECLARE_FLAGS(Direction, DirectionFlag)
    static constexpr double kMinimumDistance = 30;

    explicit SwipeGestureRecognizer(Action action = {});

    Direction direction() const { return _direction; }
    void setDirection(Direction direction) { _direction = direction; }

    // A stroke in the first allowed direction, from point.
    void fireForTesting(const QPointF& point = {});

protected:
    void began(const QPointF& point) override;
    void ended(const QPointF& point) override;

private:
    Direction _direction = Right;
    QPointF _start;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SwipeGestureRecognizer::Direction)

}  // namespace pf
