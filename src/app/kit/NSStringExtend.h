#pragma once

#include <QString>

#include <functional>

// Trimming at one end of a text.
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
};
