#pragma once

#include <QMarginsF>
#include <QRectF>

namespace pf {

// Insets from the four edges of a rectangle, in points (top, left, bottom, right).
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    constexpr EdgeInsets() = default;
    constexpr EdgeInsets(double t, double l, double b, double r) : top(t), left(l), bottom(b), right(r) {}

    bool isZero() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
    // The rectangle shrunk by the insets (grown for negative ones).
    QRectF inset(const QRectF& rect) const { return rect.adjusted(left, top, -right, -bottom); }
    friend bool operator==(const EdgeInsets& a, const EdgeInsets& b) {
        return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
    }
    friend bool operator!=(const EdgeInsets& a, const EdgeInsets& b) { return !(a == b); }
};

}  // namespace pf
