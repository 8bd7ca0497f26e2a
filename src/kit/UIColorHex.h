#pragma once

#include <QColor>
#include <QString>

// Colours written as six hexadecimal digits ("00a0e9").
class UIColorHex final {
public:
    // The opaque colour of the first six characters, two each for red, green and blue; an invalid
    // colour (nil) for a text shorter than 6 characters. Characters after the sixth are ignored and
    // a pair that is not hexadecimal reads as 0 (so a leading "#" spoils the red pair).
    static QColor hexChangeFloat(const QString& hex);
};
