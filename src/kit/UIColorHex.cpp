/*
 * Turns three hexadecimal pairs into an opaque colour; in "55c7a4" the red pair 55 becomes 85 /
 * 255.
 */
#include "kit/UIColorHex.h"

QColor UIColorHex::hexChangeFloat(const QString& hex) {
    if (hex.size() < 6) return {};
    auto channel = [&hex](int at) {
        bool ok = false;
        const int value = hex.mid(at, 2).toInt(&ok, 16);
        return ok && value >= 0 ? value : 0;
    };
    return QColor::fromRgbF(channel(0) / 255.0, channel(2) / 255.0, channel(4) / 255.0, 1.0);
}
