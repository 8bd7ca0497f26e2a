#pragma once

#include <QString>

#include <functional>

// Text rules: trimming at one end of a text, reading the number a text starts with, and the display
// length the input screens limit.
class NSStringExtend final {
public:
    // A set of characters, as a membership test.
    using CharacterSet = std::function<bool(QChar)>;
    static CharacterSet whitespaceAndNewlineCharacterSet();

    // The text from the first character outside the set to the end; empty when all are inside.
    static QString stringByTrimmingLeadingCharactersInSet(const QString& text, const CharacterSet& set);
    // The text up to and including the last character outside the set; empty when all are inside.
    static QString stringByTrimmingTrailingCharactersInSet(const QString& text, const CharacterSet& set);
    static QString stringByTrimmingLeadingWhitespaceAndNewlineCharacters(const QString& text);
    static QString stringByTrimmingTrailingWhitespaceAndNewlineCharacters(const QString& text);

    // The leading integer of a text (blanks, then an optional sign and digits), 0 when there is
    // none; values beyond the type's range are clamped. "12人" reads 12.
    static qint32 intValue(const QString& text);
    static qint64 longLongValue(const QString& text);

    // Display length: a UTF-16 unit in U+0000..U+00FF counts 1, any other 2 (a character outside
    // the basic plane, two units, counts 4); 0 for an empty text.
    static qint32 countWithTheString(const QString& text);
};
